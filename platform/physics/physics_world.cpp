/*
 * Runs Box2D in fixed steps and keeps the lists of colliders, bodies and chains that take part.
 * FixedStep first syncs bodies and colliders, then simulates, writes the results back and only
 * then delivers events. Layer changes mark the colliders stale, while the contact filter reads the
 * matrix itself.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>

#include <box2d/b2_fixture.h>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/edge_chain_collider.h"
#include "platform/physics/rigid_body.h"

namespace dm {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

template <typename T>
void PhysicsWorld::AddWithSlot(std::vector<T*>& list, T& item, int32_t& slot) {
  if (slot >= 0) return;
  slot = static_cast<int32_t>(list.size());
  list.push_back(&item);
}

template <typename T>
void PhysicsWorld::RemoveWithSlot(std::vector<T*>& list, int32_t& slot) {
  if (slot < 0) return;
  const auto index = static_cast<size_t>(slot);
  // The last item fills the gap: removing B from A, B, C leaves A, C with C's slot now 1. When the
  // item is itself the last, the next line rewrites its own slot, so -1 must be stored after that.
  list[index] = list.back();
  list[index]->worldSlot_ = slot;
  list.pop_back();
  slot = -1;
}

bool PhysicsWorld::LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  // Colliders on the same body never meet (Box2D sees to it); all others by
  // layer, which each collider's fixtures carry in their category bits.
  if (a->GetUserData().pointer == 0 || b->GetUserData().pointer == 0) return true;
  // The category bits are used as the layer's number, not as a mask with one bit set.
  return layers->Collides(a->GetFilterData().categoryBits, b->GetFilterData().categoryBits);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), world_(ToB2(kDefaultGravity)) {
  filter_.layers = &layers_;
  world_.SetContactListener(&events_);
  world_.SetContactFilter(&filter_);
}

PhysicsWorld::~PhysicsWorld() {
  // events_ is declared after world_ and so destroyed before it; world_ must not be left with a
  // pointer to it.
  world_.SetContactListener(nullptr);
  world_.SetContactFilter(nullptr);
}

glm::vec3 PhysicsWorld::gravity() const {
  return ToVec3(world_.GetGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
  world_.SetGravity(ToB2(gravity));
  for (RigidBody* b : bodies_) b->WakeUp();
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  layers_.Set(a, b, collide);
  MarkFiltersStale();
}

void PhysicsWorld::MarkFiltersStale() {
  // Forces a refilter of every collider before the next step.
  for (Collider* c : colliders_) c->filterStale_ = true;
}

void PhysicsWorld::OnSceneUnload() {
  world_.SetGravity(ToB2(kDefaultGravity));
  layers_.Reset();
  MarkFiltersStale();
}

RigidBody* PhysicsWorld::FindBodyFor(const GameObject& object) const {
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    RigidBody* body = o->GetComponent<RigidBody>();
    // A RigidBody without a Box2D body is passed over and the search goes on upward.
    if (body != nullptr && body->body_ != nullptr) return body;
  }
  return nullptr;
}

void PhysicsWorld::Register(Collider& c) {
  AddWithSlot(colliders_, c, c.worldSlot_);
}
void PhysicsWorld::Unregister(Collider& c) {
  RemoveWithSlot(colliders_, c.worldSlot_);
}
void PhysicsWorld::Register(RigidBody& b) {
  AddWithSlot(bodies_, b, b.worldSlot_);
}
void PhysicsWorld::Unregister(RigidBody& b) {
  RemoveWithSlot(bodies_, b.worldSlot_);
}
void PhysicsWorld::Register(EdgeChainCollider& c) {
  // Searched rather than slotted, because a chain is also a Collider and its worldSlot_ indexes
  // colliders_.
  if (std::find(chains_.begin(), chains_.end(), &c) == chains_.end()) chains_.push_back(&c);
}
void PhysicsWorld::Unregister(EdgeChainCollider& c) {
  std::erase(chains_, &c);
}

void PhysicsWorld::FixedStep(float dt) {
  events_.BeginStep();
  for (RigidBody* b : bodies_) b->SyncBeforeStep();
  for (Collider* c : colliders_) c->SyncBeforeStep();
  if (watcher_ != nullptr) watcher_->BeforeStep(world_, dt);
  world_.Step(dt, kVelocityIterations, kPositionIterations);
  if (watcher_ != nullptr) watcher_->AfterStep(world_);
  for (RigidBody* b : bodies_) b->WriteBack();
  ++steps_;
  // Comes last so that handlers see the written-back transforms and run outside Step, during which
  // Box2D is locked and bodies cannot be created or destroyed.
  events_.DeliverStep();
}

}  // namespace dm
