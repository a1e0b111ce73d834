#pragma once
// The heavy walker: picks one of its melee attacks at random, each with its
// own volumes and hit window; flinches while it walks under fire; dies in
// two steps, a first blast and then, after its death animation, the last.
#include "enemies/enemy.h"

namespace dunmarch {

struct RobotKind;

class Melee_Big : public Enemy {
 public:
  // How long the flinch pose holds after the last hit.
  static constexpr float kFlinchSeconds = 0.03f;
  static constexpr float kWalkFade = 0.1f;

  float meleeRange = 0.0f;  // nothing reads it
  float bulletReAction = 0.0f;

  void DoAction() override;
  void ChangeToAction(int index) override;
  void LeaveCurAction() override;
  void HitMore() override;
  void Die() override;

 private:
  void Walk();
  void PlayWalk(float fade);
};

// The kind as catalogue entries name it ("Melee_Big"): no fields of its
// own, only its set-up, registered by `RegisterRobotKinds`.
RobotKind MeleeBigKind();

}  // namespace dunmarch
