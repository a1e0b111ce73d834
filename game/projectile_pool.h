#pragma once
// Spent projectiles wait here until the next shot of their kind wakes them,
// so a steady battle builds no objects for its shots. The projectile parks
// itself (out of sight and out of play, still switched on, so waking it
// costs no rebuilding) and is armed again by whoever takes it. A parked copy
// that was removed meanwhile (the revive clean-up removes every projectile)
// reads null and is dropped.
//
// A rack that runs dry grows ahead of need: beside the copy asked for it
// makes a batch of spares (a quarter of the copies made so far, at least a
// few), so a battle whose peak in flight creeps up still stops building
// objects once it has settled, instead of building one at every new high.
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
  // Parks a spare copy just made from the template of kind `kind`; false
  // when the copy cannot be parked (it is then removed and no more spares
  // are made for that shot).
  using StowSpare = bool (*)(dm::GameObject& copy, size_t kind);

  static constexpr size_t kMinSpares = 4;

  // A parked copy of kind `kind` placed at `position` and `rotation`, or a
  // new copy of `tmpl` there when none waits (with spares made beside it
  // when `stow` is given).
  dm::GameObject& Take(dm::Engine& engine, const dm::Template& tmpl, size_t kind,
                       const glm::vec3& position, const glm::quat& rotation,
                       StowSpare stow = nullptr);
  // Keeps the copy, already parked by itself, for the next shot of its kind.
  void Park(dm::GameObject& copy, size_t kind);
  size_t parked(size_t kind) const { return kind < parked_.size() ? parked_[kind].size() : 0; }

 private:
  void MakeSpares(dm::Engine& engine, const dm::Template& tmpl, size_t kind,
                  const glm::vec3& position, const glm::quat& rotation, StowSpare stow);

  std::vector<std::vector<dm::ObjectRef>> parked_;
  std::vector<size_t> made_;  // copies made per kind, the room each rack keeps
};

}  // namespace dunmarch
