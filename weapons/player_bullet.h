#pragma once
// The machine gun's bullet: flies straight at its speed, hurts the first
// robot it touches, shows a small spark and is gone; any contact ends it,
// and one that meets nothing expires after three seconds.
#include "game/projectile_seams.h"
#include "platform/core/ref.h"

namespace dm {
class RigidBody;
}

namespace dunmarch {

class GameManager;

class PlayerBullet : public PlayerBulletBase {
 public:
  static dm::Ref<GameManager> manager;

  dm::Ref<dm::RigidBody> myRB;
  dm::ObjectRef myTF;
  float flySpeed = 20.0f;
  float damage = 0.0f;
  float power = 1.0f;
  float fuel = 3.0f;
  int attacks = 1;

  void SetDamage(float value) override { damage = value; }
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const dm::Collision& collision) override;
};

}  // namespace dunmarch
