#pragma once
// The base of every collision shape. A collider belongs to the nearest
// enabled RigidBody on its object or up its hierarchy; without one it is
// static ground. Switching a collider off (setEnabled(false)) takes it out of
// the world and ends its contacts; that is how trigger volumes are switched.
//
// Shapes follow the object's transform: position, rotation about z, scale and
// mirroring (a turn of 180 degrees about y) all apply, read before each step.
#include <vector>

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include "platform/core/component.h"
#include "platform/physics/frame2d.h"
#include "platform/physics/physics_types.h"

class b2Body;
class b2Fixture;

namespace dm {

class PhysicsWorld;
class RigidBody;

// World-space bounding box in x/y; z is the collider object's depth.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  // The point of the box closest to `p` in x/y; z is kept from `p`, so a
  // point in front of or behind a box inside its outline is on it.
  glm::vec3 ClosestPoint(const glm::vec3& p) const;
  bool Contains(const glm::vec3& p) const;
};

// The shapes of one collider, in its body's local space.
struct ShapeSet {
  b2Transform bodyFrame;  // input: where the body is
  std::vector<b2PolygonShape> polygons;
  std::vector<b2CircleShape> circles;
  std::vector<b2Vec2> chain;  // vertices in Box2D order
  b2Vec2 chainPrev{0, 0};
  b2Vec2 chainNext{0, 0};
  bool chainLoop = false;

  void Clear();
  size_t FixtureCount() const;
};

class Collider : public Component {
 public:
  bool isTrigger() const { return trigger_; }
  // A trigger reports overlaps (OnTrigger*) and blocks nothing. Changing it
  // ends the current contacts; new ones begin at the next step.
  void setIsTrigger(bool trigger);
  float friction() const { return friction_; }
  void setFriction(float friction);
  float bounciness() const { return bounciness_; }
  void setBounciness(float bounciness);

  // The body this collider moves with; null for static colliders and while off.
  RigidBody* attachedRigidbody() const { return body_; }
  bool inWorld() const { return !fixtures_.empty(); }
  Bounds bounds() const;
  glm::vec3 ClosestPointOnBounds(const glm::vec3& p) const { return bounds().ClosestPoint(p); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Fills `out` with this collider's shapes; `toBody` maps the collider
  // object's local x/y into the body's space.
  virtual void BuildShapes(const Affine2& toBody, ShapeSet& out) const = 0;
  // Call after changing a shape parameter; shapes in the world follow at once.
  void ShapeChanged();
  PhysicsWorld* world() const { return world_; }

 private:
  friend class PhysicsWorld;
  friend class RigidBody;
  friend class ContactEvents;

  b2Body* box2dBody() const;
  void Attach();
  void Detach();
  void CreateFixtures(b2Body* body);
  void DestroyFixtures();
  void Rebuild();
  void UpdateShapes(const Affine2& toBody);
  bool CopyShapesInPlace(const ShapeSet& shapes);
  void ApplyFilter();
  void SyncBeforeStep();
  bool PoseKeyUnchanged();

  PhysicsWorld* world_ = nullptr;
  RigidBody* body_ = nullptr;  // unregistered in Detach
  b2Body* ownBody_ = nullptr;  // static colliders get a body of their own
  std::vector<b2Fixture*> fixtures_;
  Affine2 toBody_;
  glm::vec3 keyPosition_{0.0f};  // transform values the shapes were built from
  glm::quat keyRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 keyScale_{0.0f};
  int filterLayer_ = 0;  // the layer Box2D filters this collider on
  bool filterStale_ = false;
  int32_t worldSlot_ = -1;
  bool trigger_ = false;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
};

}  // namespace dm
