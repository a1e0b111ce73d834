/*
 * Flies a robot projectile through a reusable cycle. Arm resets its state and launches it, Update
 * applies gravity, light, steering, smoke and the life count, and Explo ends it, parks it and
 * hands it back to the battle manager. While exploded_ is set, Update, contacts and Explo do
 * nothing until the next Arm. The object must be placed and turned before Arm, which reads the
 * nose from its transform.
 */
#include "enemies/enemy_bullet.h"

#include <cmath>

#include "game/battle_services.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "player/player.h"

namespace dunmarch {

dm::Ref<Player> EnemyBullet::player;
dm::Ref<BattleServices> EnemyBullet::manager;

namespace {
constexpr float kLightInterval = 0.1f;
constexpr float kLightDepth = -0.1f;
constexpr float kSmokeSpeed = 3.0f;
}  // namespace

void EnemyBullet::Awake() {
  if (!myTF) myTF = &gameObject();
  if (!myBody) myBody = gameObject().GetComponent<dm::RigidBody>();
  // Saved before Update counts it down, so that each Arm can restore the template's delay.
  startLightTime_ = lightTime;
  for (dm::MeshRenderer* r : gameObject().GetComponentsInChildren<dm::MeshRenderer>())
    pictures_.emplace_back(r);
}

void EnemyBullet::Arm(float d, float s, float p) {
  damage = d;
  speed = s;
  power = p;
  lightTime = startLightTime_;
  lifeLeft_ = life;
  exploded_ = false;
  for (const dm::Ref<dm::MeshRenderer>& r : pictures_)
    if (dm::MeshRenderer* picture = r.get()) picture->setEnabled(true);
  // Must come before the nose is read, since it may turn the object and the launch velocity
  // follows the nose.
  FaceInPlane();
  const glm::vec3 nose = myTF ? myTF->transform().forward() : transform().forward();
  if (dm::RigidBody* body = myBody.get()) {
    body->setVelocity(nose * speed);
    body->setAngularVelocity(0.0f);
  }
  gameObject().setTag("EnemyBullet");
  // A steering rocket rushes off its rail.
  if (cluster && haveSomke) GlobalData::Play2DSound(sounds::kRocketWhoosh);
}

void EnemyBullet::FaceInPlane() {
  dm::Transform& tf = myTF ? myTF->transform() : transform();
  glm::vec3 nose = tf.forward();
  nose.z = 0.0f;
  if (glm::length(nose) < 1e-4f) return;  // a nose into the screen has no plane to keep
  const glm::vec3 z = glm::normalize(nose);
  const glm::vec3 x(0.0f, 0.0f, -1.0f);
  // A nose of (1, 0, 0) gives y = (0, 1, 0). The three axes are then perpendicular unit vectors,
  // as quat_cast needs for a rotation.
  const glm::vec3 y = glm::cross(z, x);
  tf.setRotation(glm::normalize(glm::quat_cast(glm::mat3(x, y, z))));
}

void EnemyBullet::Update() {
  if (exploded_) return;
  const float dt = engine().time().deltaTime();
  dm::RigidBody* body = myBody.get();
  if (useG && body != nullptr) body->setVelocity(body->velocity() + dirG * dt);
  if (isLigthBut) {
    lightTime -= dt;
    if (lightTime <= 0.0f) {
      lightTime = kLightInterval;
      const dm::GameObject* at = lightPos ? lightPos.get() : &gameObject();
      if (BattleServices* m = manager.get())
        m->CallButLight(lightNum, at->transform().position() + glm::vec3(0, 0, kLightDepth));
    }
  }
  if (cluster) Steer(dt);
  // Smoke is emitted per frame, not by elapsed time, so without the time scale test a paused
  // rocket would keep smoking.
  if (haveSomke && engine().time().timeScale() != 0.0f) {
    const dm::GameObject* from = smokePos.get();
    const dm::GameObject* behind = smokeDir.get();
    BattleServices* m = manager.get();
    if (from != nullptr && behind != nullptr && m != nullptr) {
      const glm::vec3 at = from->transform().position();
      m->CallEnemyMissileSmoke(at, (at - behind->transform().position()) * kSmokeSpeed);
    }
  }
  lifeLeft_ -= dt;
  if (lifeLeft_ <= 0.0f) Explo();
}

void EnemyBullet::Steer(float dt) {
  Player* target = player.get();
  if (target == nullptr) return;
  dm::Transform& tf = myTF ? myTF->transform() : transform();
  const glm::vec3 local = tf.InverseTransformPoint(target->transform().position());
  // A positive turn about the own x axis tips the nose toward its own -y.
  const float turn = clustPower * dt;
  tf.Rotate(glm::vec3(1, 0, 0), local.y <= 0.0f ? turn : -turn);
  // Thrust along the new nose is added to the old velocity, so the path bends gradually instead of
  // snapping to the nose.
  if (dm::RigidBody* body = myBody.get())
    body->setVelocity(body->velocity() + tf.forward() * torquePower * dt);
}

void EnemyBullet::OnCollisionEnter(const dm::Collision& collision) {
  // A projectile that has already ended must not hurt the mech through a further contact.
  if (exploded_) return;
  Player* target = player.get();
  const dm::RigidBody* hit = collision.rigidbody;
  if (target != nullptr && hit != nullptr && hit->gameObject().CompareTag("Player")) {
    const dm::Transform& tf = myTF ? myTF->transform() : transform();
    target->UnderAttack(damage, tf.forward(), power);
  }
  Explo();
}

void EnemyBullet::Explo() {
  if (exploded_) return;
  // Set before the effects, so a repeated call cannot explode or park the projectile twice.
  exploded_ = true;
  const glm::vec3 at = (myTF ? myTF->transform() : transform()).position();
  BattleServices* m = manager.get();
  if (explotype != -1 && m != nullptr) m->CallExplo(explotype, at, glm::vec3(0.0f));
  if (m == nullptr) {
    engine().Destroy(gameObject());
    return;
  }
  Park();
  m->ParkEnemyBullet(*this);
}

// Parks with no explosion and without calling the manager's ParkEnemyBullet.
void EnemyBullet::Stow() {
  exploded_ = true;
  // Tagged like a parked shot, so the revive clean-up removes it with the rest.
  gameObject().setTag("EnemyBullet");
  Park();
}

// Only hides, stops and lowers the object without switching it off, so exploded_ must already be
// set to keep Update idle.
void EnemyBullet::Park() {
  for (const dm::Ref<dm::MeshRenderer>& r : pictures_)
    if (dm::MeshRenderer* picture = r.get()) picture->setEnabled(false);
  if (dm::RigidBody* body = myBody.get()) {
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(0.0f);
  }
  dm::Transform& tf = myTF ? myTF->transform() : transform();
  glm::vec3 at = tf.position();
  at.y = kParkingDepth;
  tf.setPosition(at);
}

}  // namespace dunmarch
