#pragma once
// A physics body. Dynamic bodies move under gravity, forces and contacts and
// write their motion back to the transform after each step; kinematic bodies
// move by their velocity only; static bodies stay put. Moving the transform
// directly (how walkers and the mech walk) teleports the body there before
// the next step, keeping its velocity.
//
// Colliders on this object and on children without a body of their own make
// up the body's shape. Mass is set here, not derived from the shapes.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <box2d/b2_math.h>

#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

class b2Body;

namespace dm {

class Collider;
class PhysicsWorld;

class RigidBody : public Component {
 public:
  BodyType bodyType() const { return type_; }
  void setBodyType(BodyType type);
  bool isKinematic() const { return type_ == BodyType::kKinematic; }
  void setIsKinematic(bool kinematic) {
    setBodyType(kinematic ? BodyType::kKinematic : BodyType::kDynamic);
  }

  // World units per second; z is always 0.
  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& velocity);
  // Degrees per second about z, counter-clockwise positive.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);

  float mass() const { return mass_; }
  void setMass(float mass);
  // Linear damping: velocity shrinks by 1 / (1 + dt * drag) each step.
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool on);
  // Continuous collision against other bodies too, for fast small things.
  bool isBullet() const { return bullet_; }
  void setIsBullet(bool on);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::kForce);
  // The force waiting for the next step (forces and accelerations added
  // since the last one, as a force); Box2D holds it for one step only.
  glm::vec3 pendingForce() const { return glm::vec3(pendingForce_.x, pendingForce_.y, 0.0f); }
  // The body's position in the simulation (x/y), z from the transform.
  glm::vec3 position() const;
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;

  void CreateBody();
  void DestroyBody();
  void AdoptColliders();
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void UpdateMass();
  void SyncBeforeStep();
  void WriteBack();
  void RememberPose();

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider*> colliders_;  // each unregisters itself when it leaves
  int32_t worldSlot_ = -1;

  // Transform and body values at the last sync, to see who moved.
  glm::vec3 syncedPosition_{0.0f};
  glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  b2Vec2 syncedBodyPosition_{0.0f, 0.0f};
  float syncedBodyAngle_ = 0.0f;

  BodyType type_ = BodyType::kDynamic;
  glm::vec3 velocity_{0.0f};
  float angularVelocity_ = 0.0f;  // radians per second
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool freezeRotation_ = false;
  bool bullet_ = false;
  b2Vec2 pendingForce_{0.0f, 0.0f};
};

}  // namespace dm
