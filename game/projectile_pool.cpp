/*
 * Hands out projectiles by kind, waking a parked copy when one waits and otherwise instantiating a
 * new one, with a batch of spares if asked. Park returns a copy to its rack. Each change between
 * flying and parked also raises the flight number, which is how flight handles notice that their
 * flight is over. The racks and the lists of made copies are both indexed by kind and grow when a
 * new kind appears.
 */
#include "game/projectile_pool.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"

namespace dunmarch {

// Looks for a pooled projectile on the target or above it. If that projectile is already parked,
// shot_ stays null while pooled_ is true, so get() returns null from the start.
TargetRef::TargetRef(dm::GameObject* target) : object_(target) {
  if (target == nullptr) return;
  PooledProjectile* shot = target->GetComponentInParent<PooledProjectile>();
  if (shot == nullptr) return;
  pooled_ = true;
  shot_ = shot;
}

dm::GameObject* TargetRef::get() const {
  dm::GameObject* target = object_.get();
  if (target == nullptr) return nullptr;
  // shot_ is also null for a target that never belonged to a projectile; pooled_ tells that case
  // from a flight that has ended.
  if (pooled_ && !shot_) return nullptr;
  return target;
}

dm::GameObject& ProjectilePool::Take(dm::Engine& engine, const dm::Template& tmpl, size_t kind,
                                     const glm::vec3& position, const glm::quat& rotation,
                                     StowSpare stow) {
  if (kind < parked_.size()) {
    std::vector<dm::Ref<PooledProjectile>>& rack = parked_[kind];
    while (!rack.empty()) {
      PooledProjectile* shot = rack.back().get();
      // Popped before the test, so a removed copy leaves the rack for good and the loop tries the
      // next one.
      rack.pop_back();
      if (shot == nullptr || shot->gameObject().removalPending()) continue;
      shot->parked_ = false;
      // A new copy flies as number 1, parks as 2 and wakes as 3, so a handle from the first flight
      // no longer matches.
      ++shot->flight_;
      dm::GameObject& copy = shot->gameObject();
      // Its body follows to the new place before the next physics step.
      copy.transform().setPosition(position);
      copy.transform().setRotation(rotation);
      shot->Woken();
      return copy;
    }
  }
  // A new copy: its rack gets room for it now, so parking never allocates.
  if (kind >= parked_.size()) parked_.resize(kind + 1);
  if (kind >= made_.size()) made_.resize(kind + 1);
  // Removed copies go first, so the reserved room and the batch size follow the copies that still
  // exist.
  DropRemoved(kind);
  dm::GameObject& copy = engine.Instantiate(tmpl, position, rotation);
  made_[kind].emplace_back(&copy);
  parked_[kind].reserve(made_[kind].size());
  if (stow != nullptr && copy.GetComponent<PooledProjectile>() != nullptr)
    MakeSpares(engine, tmpl, kind, position, rotation, stow);
  return copy;
}

void ProjectilePool::MakeSpares(dm::Engine& engine, const dm::Template& tmpl, size_t kind,
                                const glm::vec3& position, const glm::quat& rotation,
                                StowSpare stow) {
  std::vector<dm::ObjectRef>& made = made_[kind];
  // The count includes the copy just made: 12 copies give the minimum of 4 spares, 40 give 10.
  const size_t spares = std::max(kMinSpares, made.size() / 4);
  std::vector<dm::Ref<PooledProjectile>>& rack = parked_[kind];
  rack.reserve(made.size() + spares);
  made.reserve(made.size() + spares);
  for (size_t i = 0; i < spares; ++i) {
    dm::GameObject& spare = engine.Instantiate(tmpl, position, rotation);
    PooledProjectile* shot = stow(spare, kind);
    // Only this spare is destroyed; those already racked in the same batch stay usable.
    if (shot == nullptr) {
      engine.Destroy(spare);
      return;
    }
    made.emplace_back(&spare);
    // A fresh copy starts out marked as in flight, so it must be marked parked before it enters
    // the rack.
    EndFlight(*shot);
    rack.emplace_back(shot);
  }
}

size_t ProjectilePool::DropRemoved(size_t kind) {
  std::vector<dm::ObjectRef>& made = made_[kind];
  std::erase_if(made, [](const dm::ObjectRef& copy) {
    const dm::GameObject* o = copy.get();
    return o == nullptr || o->removalPending();
  });
  return made.size();
}

size_t ProjectilePool::made(size_t kind) {
  return kind < made_.size() ? DropRemoved(kind) : 0;
}

void ProjectilePool::EndFlight(PooledProjectile& shot) {
  shot.parked_ = true;
  ++shot.flight_;
}

void ProjectilePool::Park(PooledProjectile& shot, size_t kind) {
  // A second call for a parked copy does nothing; a copy racked twice could be handed to two shots
  // at once.
  if (shot.parked_ || shot.gameObject().removalPending()) return;
  EndFlight(shot);
  if (kind >= parked_.size()) parked_.resize(kind + 1);
  parked_[kind].emplace_back(&shot);
}

}  // namespace dunmarch
