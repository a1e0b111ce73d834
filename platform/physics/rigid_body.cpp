/*
 * Keeps a Box2D body and its object's transform in step. Settings are stored in the component and
 * passed on to the body while one exists, so they can be set before enabling and survive
 * disabling. OnEnable builds the body from them and pulls in colliders; OnDisable saves the
 * velocities and hands the colliders on. Around a step, SyncBeforeStep pushes a pose changed by
 * code into the body and WriteBack brings the simulated pose back, both judged against the pose
 * last remembered.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_events.h"
#include "platform/physics/frame2d.h"
#include "platform/physics/physics_world.h"

namespace dm {

namespace {
b2BodyType BodyTypeToB2(BodyType type) {
  switch (type) {
    case BodyType::kKinematic:
      return b2_kinematicBody;
    case BodyType::kStatic:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}
}  // namespace

// --- properties --------------------------------------------------------------

void RigidBody::setBodyType(BodyType type) {
  type_ = type;
  if (body_ == nullptr) return;
  body_->SetType(BodyTypeToB2(type));
  // SetType recomputes the mass from the shapes, so mass_ has to be put back afterwards.
  UpdateMass();
  body_->SetAwake(true);
}

glm::vec3 RigidBody::velocity() const {
  if (body_ == nullptr) return velocity_;
  return ToVec3(body_->GetLinearVelocity());
}

void RigidBody::setVelocity(const glm::vec3& velocity) {
  velocity_ = glm::vec3(velocity.x, velocity.y, 0.0f);
  if (body_ != nullptr) body_->SetLinearVelocity(ToB2(velocity_));
}

float RigidBody::angularVelocity() const {
  const float radians = body_ ? body_->GetAngularVelocity() : angularVelocity_;
  return glm::degrees(radians);
}

void RigidBody::setAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = glm::radians(degreesPerSecond);
  if (body_ != nullptr) body_->SetAngularVelocity(angularVelocity_);
}

void RigidBody::setMass(float mass) {
  // SetMassData would replace a mass of 0 or less with 1; the floor keeps such a body light.
  mass_ = std::max(mass, 1e-4f);
  UpdateMass();
}

void RigidBody::setDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  if (body_ != nullptr) body_->SetLinearDamping(drag_);
}

void RigidBody::setAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  if (body_ != nullptr) body_->SetAngularDamping(angularDrag_);
}

void RigidBody::setUseGravity(bool on) {
  useGravity_ = on;
  if (body_ == nullptr) return;
  body_->SetGravityScale(on ? 1.0f : 0.0f);
  // Gravity does not act on a sleeping body, so without this it would hang where it rests.
  body_->SetAwake(true);
}

void RigidBody::setFreezeRotation(bool on) {
  freezeRotation_ = on;
  if (body_ == nullptr) return;
  body_->SetFixedRotation(on);
  // SetFixedRotation resets the mass data too.
  UpdateMass();
}

void RigidBody::setIsBullet(bool on) {
  bullet_ = on;
  if (body_ != nullptr) body_->SetBullet(on);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (body_ == nullptr || type_ != BodyType::kDynamic) return;
  const b2Vec2 f = ToB2(force);
  switch (mode) {
    case ForceMode::kForce:
      // Box2D holds it for the next step only, then clears it.
      body_->ApplyForceToCenter(f, true);
      pendingForce_ += f;
      break;
    case ForceMode::kAcceleration:
      // Box2D divides by the mass again: with mass 2, an acceleration of 3 goes in as a force of
      // 6.
      body_->ApplyForceToCenter(body_->GetMass() * f, true);
      pendingForce_ += body_->GetMass() * f;
      break;
    case ForceMode::kImpulse:
      // Impulses change the velocity at once, so they leave pendingForce_ alone.
      body_->ApplyLinearImpulseToCenter(f, true);
      break;
    case ForceMode::kVelocityChange:
      body_->ApplyLinearImpulseToCenter(body_->GetMass() * f, true);
      break;
  }
}

glm::vec3 RigidBody::position() const {
  if (body_ == nullptr) return transform().position();
  return ToVec3(body_->GetPosition(), transform().position().z);
}

bool RigidBody::IsSleeping() const {
  return body_ != nullptr && !body_->IsAwake();
}

void RigidBody::WakeUp() {
  if (body_ != nullptr) body_->SetAwake(true);
}

// --- life in the world -------------------------------------------------------

void RigidBody::OnEnable() {
  world_ = &engine().Get<PhysicsWorld>();
  CreateBody();
  world_->Register(*this);
  AdoptColliders();
  world_->FlushEvents();
}

void RigidBody::OnDisable() {
  if (world_ == nullptr) return;
  // Works on a copy, since detaching takes colliders out of colliders_.
  std::vector<Collider*> attached = colliders_;
  for (Collider* c : attached) c->Detach();
  DestroyBody();
  world_->Unregister(*this);
  // Switched off on its own: the colliders fall back on the next body up, or
  // become static. Otherwise they are leaving with their objects.
  if (ObjectLive(gameObject())) {
    for (Collider* c : attached) {
      if (c->worldSlot_ >= 0) c->Attach();
    }
  }
  world_->FlushEvents();
}

void RigidBody::CreateBody() {
  const Transform& t = transform();
  b2BodyDef def;
  def.type = BodyTypeToB2(type_);
  def.position = ToB2(t.position());
  def.angle = FrameAngle(t.rotation());
  def.linearVelocity = ToB2(velocity_);
  def.angularVelocity = angularVelocity_;
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = useGravity_ ? 1.0f : 0.0f;
  def.fixedRotation = freezeRotation_;
  def.bullet = bullet_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world_->box2d().CreateBody(&def);
  // Both sides agree here, so the first SyncBeforeStep teleports only if the transform has changed
  // since.
  RememberPose();
  UpdateMass();
}

void RigidBody::DestroyBody() {
  if (body_ == nullptr) return;
  // Saved before the body goes, so that CreateBody can resume the motion.
  velocity_ = ToVec3(body_->GetLinearVelocity());
  angularVelocity_ = body_->GetAngularVelocity();
  world_->box2d().DestroyBody(body_);
  body_ = nullptr;
}

void RigidBody::AdoptColliders() {
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) {
    if (c->worldSlot_ < 0 || c->body_ == this) continue;
    // Children whose own lookup ends at another body stay with it.
    if (world_->FindBodyFor(c->gameObject()) != this) continue;
    c->Detach();
    c->Attach();
  }
}

void RigidBody::AddCollider(Collider& c) {
  colliders_.push_back(&c);
}

void RigidBody::RemoveCollider(Collider& c) {
  std::erase(colliders_, &c);
}

void RigidBody::UpdateMass() {
  if (body_ == nullptr || type_ != BodyType::kDynamic) return;
  // Box2D derives the centre and inertia from the solid shapes (density 1);
  // scale both to the mass asked for.
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  const float shapeMass = data.mass;
  // No solid shape, as right after CreateBody: the mass sits at the origin, and zero inertia means
  // torque cannot turn the body.
  if (shapeMass <= 0.0f) {
    data.center.SetZero();
    data.I = 0.0f;
  } else {
    const float centreInertia = data.I - shapeMass * b2Dot(data.center, data.center);
    data.I = centreInertia * (mass_ / shapeMass) + mass_ * b2Dot(data.center, data.center);
  }
  data.mass = mass_;
  body_->SetMassData(&data);
}

// --- the step ----------------------------------------------------------------

void RigidBody::RememberPose() {
  const Transform& t = transform();
  syncedPosition_ = t.position();
  syncedRotation_ = t.rotation();
  syncedBodyPosition_ = body_->GetPosition();
  syncedBodyAngle_ = body_->GetAngle();
}

void RigidBody::SyncBeforeStep() {
  const Transform& t = transform();
  const glm::vec3 p = t.position();
  const glm::quat q = t.rotation();
  // Exact comparison works because the remembered values were read from this same transform.
  const bool moved = p.x != syncedPosition_.x || p.y != syncedPosition_.y;
  const bool turned = q != syncedRotation_;
  if (!moved && !turned) {
    // Box2D knows no depth; it is noted here so that WriteBack does not undo the change.
    syncedPosition_.z = p.z;
    return;
  }
  // Moved by code since the last step: teleport, keeping the velocity.
  const float angle = turned ? FrameAngle(q) : body_->GetAngle();
  // If only the position changed, the body keeps its own angle instead of one recomputed from the
  // rotation.
  body_->SetTransform(ToB2(p), angle);
  body_->SetAwake(true);
  syncedPosition_ = p;
  syncedRotation_ = q;
  // Read back so that WriteBack measures only what happens after the teleport.
  syncedBodyPosition_ = body_->GetPosition();
  syncedBodyAngle_ = body_->GetAngle();
}

void RigidBody::WriteBack() {
  // Comes before the early returns, so that no body keeps a stale force once the step is over.
  pendingForce_.SetZero();
  if (type_ == BodyType::kStatic || !body_->IsAwake()) return;
  const b2Vec2& p = body_->GetPosition();
  const float angle = body_->GetAngle();
  const bool moved = p.x != syncedBodyPosition_.x || p.y != syncedBodyPosition_.y;
  const bool turned = angle != syncedBodyAngle_;
  if (!moved && !turned) return;
  Transform& t = transform();
  if (moved) t.setPosition(glm::vec3(p.x, p.y, syncedPosition_.z));
  if (turned) {
    // Turn about world z by what the body turned, keeping any mirroring.
    const glm::quat delta = glm::angleAxis(angle - syncedBodyAngle_, glm::vec3(0, 0, 1));
    // A body going from 0.1 to 0.3 radians turns the remembered rotation by 0.2.
    t.setRotation(delta * syncedRotation_);
  }
  // Without this, the next SyncBeforeStep would take this write for a move by code and teleport
  // the body.
  RememberPose();
}

}  // namespace dm
