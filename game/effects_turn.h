#pragma once
// Rotations the effect and projectile services need: facing a direction
// (forward axis along it, world up kept as far as possible) and pointing the
// right axis along a direction.
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dunmarch {

// Forward (+z) along `dir`. Straight up or down keeps the right axis on +x.
glm::quat FacingRotation(const glm::vec3& dir);
// The shortest turn that brings +x onto `dir`; exactly backward turns about z,
// so an effect in the screen plane stays in it.
glm::quat RightAxisRotation(const glm::vec3& dir);
// The shortest turn that brings `from` onto `to`.
glm::quat TurnBetween(const glm::vec3& from, const glm::vec3& to);

}  // namespace dunmarch
