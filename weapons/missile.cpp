/*
 * Carries a homing missile from launch to blast and back to the battle manager. `Update` burns
 * fuel, trails smoke, steers and pushes until spent fuel or a contact leads to `Explo`, which
 * deals damage by distance and then parks the missile. `Woken` restores the fuel and strikes
 * `Awake` recorded, and `exploded_` keeps a spent missile idle until then.
 */
#include "weapons/missile.h"

#include <glm/gtc/quaternion.hpp>

#include "game/battle_services.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "weapons/gun.h"
#include "weapons/player_bullet.h"
#include "weapons/shot_parking.h"

namespace dunmarch {

dm::Ref<BattleServices> Missile::manager;
dm::LayerMask Missile::enemyMask = 0;

void Missile::ClearShared() {
  manager = nullptr;
  enemyMask = 0;
}

void Missile::Awake() {
  // Fuel and strikes must hold their template values by now: later changes last only until the
  // next `Woken`.
  startFuel_ = fuel;
  startAttacks_ = attacks;
  shotFrame_ = engine().time().frameCount();
  blast_.reserve(kBlastRoom);
  for (dm::MeshRenderer* r : gameObject().GetComponentsInChildren<dm::MeshRenderer>())
    pictures_.emplace_back(r);
}

void Missile::Arm(float damageValue, const dm::ObjectRef& target, float rangeValue) {
  damage = damageValue;
  attackTarget = target.get();
  range = rangeValue;
}

void Missile::Woken() {
  fuel = startFuel_;
  attacks = startAttacks_;
  exploded_ = false;
  shotFrame_ = engine().time().frameCount();
  launched_ = false;
  ShowPictures(pictures_, true);
}

void Missile::Update() {
  if (parked() || exploded_) return;
  dm::Engine& e = engine();
  // The launch waits one frame, so the velocity follows the nose as it points then, not as it was
  // when woken.
  if (e.time().frameCount() == shotFrame_) return;
  if (!launched_) {
    launched_ = true;
    if (dm::RigidBody* body = myRB.get()) body->setVelocity(transform().forward() * flySpeed);
  }
  const float dt = e.time().deltaTime();
  fuel -= dt;
  BattleServices* m = manager.get();
  // No smoke while the game's time stands still.
  if (m != nullptr && e.time().timeScale() != 0.0f) {
    if (dm::GameObject* rear = rearSmokeTF.get()) m->callMissileSmoke(rear->transform());
  }
  // Ends the frame here, since `Explo` has parked or destroyed the missile and it must not be
  // steered or pushed again.
  if (fuel <= 0.0f) {
    Explo();
    return;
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
  // Multiplied on the right, the turn is about the missile's own axis. Its size ignores how far
  // off the target is: 720 degrees a second over a 0.02 s frame gives 14.4 degrees, so a nose
  // nearly on target swings past it and back.
  tf.setRotation(tf.rotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)));
}

void Missile::OnCollisionEnter(const dm::Collision&) {
  if (parked() || attacks <= 0) return;
  attacks -= 1;
  Explo();
}

void Missile::Explo() {
  // Fuel and a contact may both end it in one frame: one blast only.
  if (exploded_ || parked()) return;
  // Set before any hit is dealt, so a hit that leads back here finds the blast already done.
  exploded_ = true;
  dm::Engine& e = engine();
  const dm::GameObject* front = frontExploTF.get();
  const glm::vec3 centre =
      front != nullptr ? front->transform().position() : transform().position();
  // Hits may end robots and their shots, which may query the world in
  // turn: this missile's own list is not touched by them.
  e.Get<dm::PhysicsWorld>().OverlapCircle(centre, range, enemyMask, blast_);
  for (dm::Collider* c : blast_) {
    dm::GameObject& part = c->gameObject();
    dm::RigidBody* body = c->attachedRigidbody();
    // A collider may sit on a child object, so the robot's tag and position are read from the body
    // that carries it.
    dm::GameObject& owner = body != nullptr ? body->gameObject() : part;
    if (owner.CompareTag("Enemy")) {
      const glm::vec3 nearest = c->ClosestPointOnBounds(centre);
      // Full damage at the centre, none at the rim: with range 0.3 and the nearest point 0.1 away,
      // k is about 0.67 and a damage of 6 becomes 4. A zero range hurts no robot. The push is not
      // scaled by k.
      const float k = range > 0.0f ? 1.0f - glm::length(nearest - centre) / range : 0.0f;
      if (k > 0.0f) Gun::HitRobot(*c, k * damage, (owner.transform().position() - centre) * power);
    } else if (part.CompareTag("CannonBall")) {
      Gun::HitTarget(*c, 0.0f, glm::vec3(0.0f));
    }
  }
  BattleServices* m = manager.get();
  if (m != nullptr) m->CallExplo(2, centre + glm::vec3(0, 0, -0.5f), {});
  // With no manager there is no one to take the missile back, so it is destroyed.
  if (m == nullptr) {
    e.Destroy(gameObject());
    return;
  }
  Park();
  m->ParkMissile(*this);
}

void Missile::Stow() {
  // Marks it spent without a blast; `Update` and `Explo` do nothing until `Woken` clears the flag.
  exploded_ = true;
  Park();
}

void Missile::Park() {
  attackTarget = nullptr;
  ShowPictures(pictures_, false);
  ParkBody(myTF ? myTF->transform() : transform(), myRB.get(), PlayerBullet::kParkingDepth);
}

}  // namespace dunmarch
