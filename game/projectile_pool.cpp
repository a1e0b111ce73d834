#include "game/projectile_pool.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"

namespace dunmarch {

dm::GameObject& ProjectilePool::Take(dm::Engine& engine, const dm::Template& tmpl, size_t kind,
                                     const glm::vec3& position, const glm::quat& rotation,
                                     StowSpare stow) {
  if (kind < parked_.size()) {
    std::vector<dm::ObjectRef>& rack = parked_[kind];
    while (!rack.empty()) {
      dm::GameObject* copy = rack.back().get();
      rack.pop_back();
      if (copy == nullptr || copy->removalPending()) continue;
      // Its body follows to the new place before the next physics step.
      copy->transform().setPosition(position);
      copy->transform().setRotation(rotation);
      return *copy;
    }
  }
  // A new copy: its rack gets room for it now, so parking never allocates.
  if (kind >= parked_.size()) parked_.resize(kind + 1);
  if (kind >= made_.size()) made_.resize(kind + 1, 0);
  parked_[kind].reserve(++made_[kind]);
  dm::GameObject& copy = engine.Instantiate(tmpl, position, rotation);
  if (stow != nullptr) MakeSpares(engine, tmpl, kind, position, rotation, stow);
  return copy;
}

void ProjectilePool::MakeSpares(dm::Engine& engine, const dm::Template& tmpl, size_t kind,
                                const glm::vec3& position, const glm::quat& rotation,
                                StowSpare stow) {
  const size_t spares = std::max(kMinSpares, made_[kind] / 4);
  std::vector<dm::ObjectRef>& rack = parked_[kind];
  rack.reserve(made_[kind] + spares);
  for (size_t i = 0; i < spares; ++i) {
    dm::GameObject& spare = engine.Instantiate(tmpl, position, rotation);
    if (!stow(spare, kind)) {
      engine.Destroy(spare);
      return;
    }
    ++made_[kind];
    rack.emplace_back(&spare);
  }
}

void ProjectilePool::Park(dm::GameObject& copy, size_t kind) {
  if (copy.removalPending()) return;
  if (kind >= parked_.size()) parked_.resize(kind + 1);
  parked_[kind].emplace_back(&copy);
}

}  // namespace dunmarch
