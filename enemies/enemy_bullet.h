#pragma once
// A robot's projectile. The flags of its template make it a plain shot, a
// lobbed shell (its own gravity `dirG`), a steering rocket (`cluster`), a
// glowing shot that leaves light sparks, or a smoking rocket, with or
// without an explosion at its end (`explotype` -1 = none). The battle
// manager makes it (GenEnemyBullet) and writes damage, speed and power; it
// hurts the mech it touches and ends on any contact, when its life runs
// out, or when a player weapon shoots it down (`Explo`).
//
// An ended projectile parks itself (pictures off, its body stopped far
// below the battle) and goes back to the manager's rack, to be armed again
// for a later shot: so a steady battle makes no objects and no heap
// allocations for its shots. Its life is counted here rather than by a timed
// routine for the same reason, and every arming starts again from the
// template's state.
#include <vector>

#include <glm/glm.hpp>

#include "game/projectile_seams.h"
#include "platform/core/ref.h"

namespace dm {
class MeshRenderer;
class RigidBody;
}  // namespace dm

namespace dunmarch {

class BattleServices;
class Player;

class EnemyBullet : public EnemyBulletBase {
 public:
  // Set when the battle starts.
  static dm::Ref<Player> player;
  static dm::Ref<BattleServices> manager;

  dm::Ref<dm::RigidBody> myBody;
  dm::ObjectRef myTF;  // its forward axis is the nose
  bool useG = false;
  glm::vec3 dirG{0.0f};  // world units per second squared, while useG
  bool isLigthBut = false;
  int lightNum = 0;
  dm::ObjectRef lightPos;
  float lightTime = 0.0f;
  float damage = 0.0f;
  float speed = 0.0f;
  float power = 0.0f;
  float life = 3.0f;
  bool cluster = false;
  float clustPower = 90.0f;  // degrees per second
  float torquePower = 10.0f;
  int explotype = -1;
  bool haveSomke = false;
  dm::ObjectRef smokePos;
  dm::ObjectRef smokeDir;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const dm::Collision& collision) override;

  // Launches along the nose; called for a new copy and for a woken one.
  void Arm(float damage, float speed, float power) override;
  void Explo() override;
  void Stow() override;

  // Ended and waiting in the rack.
  bool exploded() const { return exploded_; }

  // Where parked projectiles wait, far below anything in the battle.
  static constexpr float kParkingDepth = -1000.0f;

 private:
  void Park();
  void Steer(float dt);
  // Its nose kept, turned about it so that its own x axis points out of the
  // screen: the steering turn about that axis stays in the playing plane.
  void FaceInPlane();

  std::vector<dm::Ref<dm::MeshRenderer>> pictures_;
  float startLightTime_ = 0.0f;
  float lifeLeft_ = 0.0f;
  bool exploded_ = false;
};

}  // namespace dunmarch
