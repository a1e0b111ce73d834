#include "weapons/missile.h"

#include <glm/gtc/quaternion.hpp>

#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "weapons/gun.h"

namespace dunmarch {

dm::Ref<GameManager> Missile::manager;
dm::LayerMask Missile::enemyMask = 0;

void Missile::ClearShared() {
  manager = nullptr;
  enemyMask = 0;
}

void Missile::Arm(float damageValue, const dm::ObjectRef& target, float rangeValue) {
  damage = damageValue;
  attackTarget = target;
  range = rangeValue;
}

void Missile::Start() {
  if (dm::RigidBody* body = myRB.get()) body->setVelocity(transform().forward() * flySpeed);
}

void Missile::Update() {
  dm::Engine& e = engine();
  const float dt = e.time().deltaTime();
  fuel -= dt;
  if (fuel <= 0.0f) Explo();
  GameManager* m = manager.get();
  if (m != nullptr && e.time().timeScale() != 0.0f) {
    if (dm::GameObject* rear = rearSmokeTF.get()) m->callMissileSmoke(rear->transform());
  }
  Home(dt);
  if (dm::RigidBody* body = myRB.get()) body->AddForce(transform().forward() * turboSpeed);
}

void Missile::Home(float dt) {
  const dm::GameObject* target = attackTarget.get();
  if (target == nullptr) return;
  dm::Transform& tf = transform();
  // The target in the missile's own frame: above its nose or below it.
  const glm::vec3 local =
      glm::inverse(tf.rotation()) * (target->transform().position() - tf.position());
  // A turn about the missile's own x axis; a positive one dips the nose.
  const float degrees = homingSpeed * dt * (local.y <= 0.0f ? 1.0f : -1.0f);
  tf.setRotation(tf.rotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)));
}

void Missile::OnCollisionEnter(const dm::Collision&) {
  if (attacks <= 0) return;
  attacks -= 1;
  Explo();
}

void Missile::Explo() {
  // Fuel and a contact may both end it in one frame: one blast only.
  if (exploded_) return;
  exploded_ = true;
  dm::Engine& e = engine();
  const dm::GameObject* front = frontExploTF.get();
  const glm::vec3 centre =
      front != nullptr ? front->transform().position() : transform().position();
  for (dm::Collider* c : e.Get<dm::PhysicsWorld>().OverlapCircle(centre, range, enemyMask)) {
    dm::GameObject& part = c->gameObject();
    dm::RigidBody* body = c->attachedRigidbody();
    dm::GameObject& owner = body != nullptr ? body->gameObject() : part;
    if (owner.CompareTag("Enemy")) {
      const glm::vec3 nearest = c->ClosestPointOnBounds(centre);
      const float k = range > 0.0f ? 1.0f - glm::length(nearest - centre) / range : 0.0f;
      if (k > 0.0f) Gun::HitRobot(*c, k * damage, (owner.transform().position() - centre) * power);
    } else if (part.CompareTag("CannonBall")) {
      Gun::HitTarget(*c, 0.0f, glm::vec3(0.0f));
    }
  }
  if (GameManager* m = manager.get()) m->CallExplo(2, centre + glm::vec3(0, 0, -0.5f), {});
  e.Destroy(gameObject());
}

}  // namespace dunmarch
