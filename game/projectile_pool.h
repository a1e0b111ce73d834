#pragma once
// Spent projectiles wait here until the next shot of their kind wakes them,
// so a steady battle builds no objects for its shots. The projectile parks
// itself (out of sight and out of play, still switched on, so waking it
// costs no rebuilding) and is armed again by whoever takes it. A parked copy
// that was removed meanwhile (the revive clean-up removes every projectile)
// reads null and is dropped.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/ref.h"

namespace dm {
class Engine;
class GameObject;
struct Template;
}  // namespace dm

namespace dunmarch {

class ProjectilePool {
 public:
  // A parked copy of kind `kind` placed at `position` and `rotation`, or a
  // new copy of `tmpl` there when none waits.
  dm::GameObject& Take(dm::Engine& engine, const dm::Template& tmpl, size_t kind,
                       const glm::vec3& position, const glm::quat& rotation);
  // Keeps the copy, already parked by itself, for the next shot of its kind.
  void Park(dm::GameObject& copy, size_t kind);
  size_t parked(size_t kind) const { return kind < parked_.size() ? parked_[kind].size() : 0; }

 private:
  std::vector<std::vector<dm::ObjectRef>> parked_;
  std::vector<size_t> made_;  // copies made per kind, the room each rack keeps
};

}  // namespace dunmarch
