#include "game/projectile_pool.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"

namespace dunmarch {

dm::GameObject& ProjectilePool::Take(dm::Engine& engine, const dm::Template& tmpl, size_t kind,
                                     const glm::vec3& position, const glm::quat& rotation) {
  if (kind < parked_.size()) {
    std::vector<dm::ObjectRef>& rack = parked_[kind];
    while (!rack.empty()) {
      dm::GameObject* copy = rack.back().get();
      rack.pop_back();
      if (copy == nullptr || copy->removalPending() || copy->activeSelf()) continue;
      // Placed before it wakes, so its body is made where the shot starts.
      copy->transform().setPosition(position);
      copy->transform().setRotation(rotation);
      copy->SetActive(true);
      return *copy;
    }
  }
  return engine.Instantiate(tmpl, position, rotation);
}

void ProjectilePool::Park(dm::GameObject& copy, size_t kind) {
  if (copy.removalPending() || !copy.activeSelf()) return;  // gone, or parked already
  copy.SetActive(false);
  if (kind >= parked_.size()) parked_.resize(kind + 1);
  parked_[kind].emplace_back(&copy);
}

}  // namespace dunmarch
