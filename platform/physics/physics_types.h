#pragma once
// Plain types shared by the physics world, its components and the game.
//
// World scale: one world unit is one metre and one Box2D unit, with no
// conversion inside the layer. The mech is about 2 units tall, robots 1 to 4,
// bullets 0.1 to 0.2 and ground pieces up to a few tens of units long, which
// keeps moving things inside the 0.1 to 10 range Box2D is tuned for. Speeds
// stay below 100 units/s (Box2D's limit of 2 units per 0.02 s step).
//
// The game is played in the x/y plane: z of positions and velocities is kept
// for drawing order only and ignored by the simulation.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace dm {

class Collider;
class RigidBody;
class GameObject;

// One bit per physics layer 0 to 31.
using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask LayerBit(int layer) {
  return 1u << static_cast<uint32_t>(layer & 31);
}

enum class BodyType { kDynamic, kKinematic, kStatic };

// How AddForce treats its vector.
enum class ForceMode {
  kForce,           // a force held for one step: heavier bodies accelerate less
  kAcceleration,    // like kForce but ignoring mass
  kImpulse,         // an instant change of momentum
  kVelocityChange,  // an instant change of velocity, ignoring mass
};

// Whether a query reports trigger volumes. Queries skip them unless asked:
// weapon rays and blast searches are about solid bodies.
enum class QueryTriggers { kIgnore, kCollide };

struct ContactPoint {
  glm::vec3 point{0.0f};
  // Unit normal pointing from the other collider toward the receiver
  // (standing on the ground gives the standing body a normal of +y).
  glm::vec3 normal{0.0f};
  float separation = 0.0f;  // negative while overlapping
};

// What a contact event hands to each side. The pointers are valid during the
// call only; keep a Ref to anything needed later.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  RigidBody* rigidbody = nullptr;    // the other collider's body, null for static ground
  GameObject* gameObject = nullptr;  // the object carrying the other collider
  // The other side's velocity relative to the receiver's, when the contact began.
  glm::vec3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;  // empty for an end event
};

struct RaycastHit {
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // null for static colliders
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;  // from the ray's origin, in world units along x/y
};

}  // namespace dm
