#pragma once
// The flying gunner. It keeps a band of heights above the mech and its own
// shooting distance (both drawn once at creation, so gunners of one type
// spread out), aims its gun at the mech every frame and fires robot shot 0
// from the gun's pivot through its muzzle once per cool-down 0, with a
// flash at the muzzle. Shot down,
// it falls as a burning wreck on layer 16 with gravity, a small blast every
// cool-down 1, and bursts into scrap when it hits the ground; over a gap it
// is gone when its two to three seconds run out.
//
// Action table rows: 0 fly forward, 1 shoot, 2 fly backward, 3 turn; the
// creation step writes the shooting distance into rows 0 to 2.
#include <glm/glm.hpp>

#include "enemies/enemy.h"

namespace dm {
struct Collision;
}

namespace dunmarch {

struct RobotKind;

class FlyGunner : public Enemy {
 public:
  static constexpr int kShotTemplate = 0;
  static constexpr float kShotSpeed = 2.0f;
  static constexpr int kAirExplosion = 3;
  static constexpr int kWreckExplosion = 4;
  static constexpr int kGroundExplosion = 0;

  static constexpr float kFlareSeconds = 0.05f;

  glm::vec2 allowHeight{0.5f, 1.0f};
  glm::vec2 shootRange{0.5f, 1.2f};  // nearest and farthest shooting distance
  float turboForce = 100.0f;
  // The muzzle flash, shown for kFlareSeconds of game time per shot (none
  // when the rig has no flash part).
  dm::ObjectRef shootFlare;

  void StartMore() override;
  void Update() override;
  void DoAction() override;
  void ChangeToAction(int index) override;
  void Die() override;
  void LeaveCurAction() override;
  // A hit rocks it (its flinch clip).
  void HitMore() override;
  void OnCollisionEnter(const dm::Collision& collision) override;

 private:
  void Push(const glm::vec3& dir);
  void KeepHeight();
  bool StillIn(int row);
  void Shoot();
  void TickFlare();

  float flareLeft_ = 0.0f;
};

// The kind as catalogue entries name it ("FlyGunner"): the reader of its own
// fields and its set-up, registered by `RegisterRobotKinds`.
RobotKind FlyGunnerKind();

}  // namespace dunmarch
