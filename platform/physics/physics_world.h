#pragma once
// The 2D physics world of the running scene, on Box2D. Get it with
// `engine.Get<PhysicsWorld>()`; colliders and bodies find it themselves.
//
// Each fixed step of 0.02 s of game time (the engine decides how many per
// frame, none at time scale 0):
//   1. transforms moved by code teleport their bodies; colliders pick up
//      changed layers, poses and scales
//   2. Box2D steps
//   3. bodies that moved write their position and rotation back
//   4. contact and trigger events are delivered (see contact_events.h)
//
// Gravity and the layer matrix belong to the scene: both return to their
// defaults when a scene is unloaded, so each scene builder sets its own.
#include <memory>
#include <optional>
#include <vector>

#include <box2d/b2_world.h>

#include "platform/core/system.h"
#include "platform/physics/contact_events.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_types.h"

namespace dm {

class Engine;
class Collider;
class EdgeChainCollider;
class RigidBody;

class PhysicsWorld : public EngineSystem {
 public:
  static constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
  static constexpr float kMaxRayDistance = 10000.0f;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- scene settings ---
  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& gravity);
  // Whether colliders on layers a and b touch; symmetric. Applies from the next step.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const { return layers_.Collides(a, b); }
  LayerMask CollisionMask(int layer) const { return layers_.Row(layer); }
  // Bodies at rest fall asleep and cost next to nothing until touched (default on).
  void setAllowSleeping(bool allow) { world_.SetAllowSleeping(allow); }

  // --- queries (x/y only; z of the arguments is ignored) ---
  // The nearest hit along `direction` within `maxDistance`, on the layers of `mask`.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = kMaxRayDistance,
                                    LayerMask mask = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::kIgnore) const;
  // Every collider the ray crosses, one hit each (where the ray first enters
  // it), nearest first.
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance = kMaxRayDistance,
                                     LayerMask mask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::kIgnore) const;
  // The same into the caller's list (emptied first), so a list kept from
  // shot to shot allocates nothing once it has room.
  void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                  LayerMask mask, std::vector<RaycastHit>& hits,
                  QueryTriggers triggers = QueryTriggers::kIgnore) const;
  // Every collider on `mask` that overlaps the circle, each once, in a fixed
  // order for the same world (the order of the world's spatial tree).
  std::vector<Collider*> OverlapCircle(const glm::vec3& center, float radius,
                                       LayerMask mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::kIgnore) const;
  // The same into the caller's list (emptied first).
  void OverlapCircle(const glm::vec3& center, float radius, LayerMask mask,
                     std::vector<Collider*>& found,
                     QueryTriggers triggers = QueryTriggers::kIgnore) const;

  // Watches every step from outside, as a benchmark does that replays the
  // battle's physics in Box2D alone: `BeforeStep` runs once moves made by
  // code have reached the bodies, just before Box2D steps; `AfterStep` right
  // after, before anything is written back. Null stops watching.
  struct StepWatcher {
    virtual ~StepWatcher() = default;
    virtual void BeforeStep(const b2World& world, float dt) = 0;
    virtual void AfterStep(const b2World& world) = 0;
  };
  void setStepWatcher(StepWatcher* watcher) { watcher_ = watcher; }

  uint64_t stepCount() const { return steps_; }
  size_t bodyCount() const { return bodies_.size(); }
  size_t touchingPairs() const { return events_.touchingPairs(); }

  void FixedStep(float dt) override;
  void OnSceneUnload() override;

 private:
  friend class Collider;
  friend class RigidBody;
  friend class EdgeChainCollider;

  b2World& box2d() { return world_; }
  RigidBody* FindBodyFor(const GameObject& object) const;
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(RigidBody& b);
  void Unregister(RigidBody& b);
  void Register(EdgeChainCollider& c);
  void Unregister(EdgeChainCollider& c);
  const std::vector<EdgeChainCollider*>& chains() const { return chains_; }
  void FlushEvents() { events_.Flush(); }
  void MarkFiltersStale();
  template <typename T>
  static void AddWithSlot(std::vector<T*>& list, T& item, int32_t& slot);
  template <typename T>
  static void RemoveWithSlot(std::vector<T*>& list, int32_t& slot);

  struct LayerFilter : b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    const LayerMatrix* layers = nullptr;
  };

  Engine& engine_;
  LayerMatrix layers_;
  LayerFilter filter_;
  b2World world_;
  ContactEvents events_;
  std::vector<RigidBody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<EdgeChainCollider*> chains_;
  uint64_t steps_ = 0;
  StepWatcher* watcher_ = nullptr;
  // An overlap query's fixtures, kept so queries allocate nothing once warm.
  mutable std::vector<b2Fixture*> overlapScratch_;
};

}  // namespace dm
