#pragma once
// The machine gun's bullet: flies straight at its speed, hurts the first
// robot it touches, shows a small spark and is gone; any contact ends it,
// and one that meets nothing expires after three seconds.
//
// An ended bullet parks itself (picture off, body stopped far below the
// battle) and goes back to the manager's rack, to be woken for a later shot
// with its template's fuel and strikes: the machine gun fires many a second,
// and a steady battle builds no objects for them. Like a new copy, a woken
// bullet is launched on its first frame after the shot.
#include <cstdint>
#include <vector>

#include "game/projectile_seams.h"
#include "platform/core/ref.h"

namespace dm {
class MeshRenderer;
class RigidBody;
}  // namespace dm

namespace dunmarch {

class BattleServices;

class PlayerBullet : public PlayerBulletBase {
 public:
  static dm::Ref<BattleServices> manager;

  dm::Ref<dm::RigidBody> myRB;
  dm::ObjectRef myTF;
  float flySpeed = 20.0f;
  float damage = 0.0f;
  float power = 1.0f;
  float fuel = 3.0f;
  int attacks = 1;

  void SetDamage(float value) override { damage = value; }
  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const dm::Collision& collision) override;
  void Stow() override;
  void Woken() override;

  // Where parked player projectiles wait: far below the battle, and apart
  // from the robots' parked shots, which they would otherwise touch.
  static constexpr float kParkingDepth = -1200.0f;

 private:
  void End();
  void Park();

  std::vector<dm::Ref<dm::MeshRenderer>> pictures_;
  float startFuel_ = 0.0f;
  int startAttacks_ = 0;
  uint64_t shotFrame_ = 0;  // launched on the first frame after this one
  bool launched_ = false;
};

}  // namespace dunmarch
