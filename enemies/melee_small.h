#pragma once
// The light walker. Its strike is tested once, as it starts: the standard
// form throws an electric arc that reaches `lightningRange` from the arc's
// centre (its emitter follows the mech), the advanced form a flame jet that
// hits what a short ray from behind the nozzle meets. Dying removes it at once.
#include <vector>

#include "enemies/enemy.h"
#include "platform/physics/physics_types.h"
#include "platform/render/material.h"

namespace dm {
class MeshRenderer;
}

namespace dunmarch {

struct RobotKind;

class Melee_Small : public Enemy {
 public:
  static constexpr float kFlameRay = 1.5f;
  // The arc fades out at this many alphas per second.
  static constexpr float kArcFade = 10.0f;

  float meleeRange = 0.0f;  // nothing reads it
  float lightningSpeed = 0.25f;
  dm::ObjectRef lightningTF;
  dm::Ref<dm::MeshRenderer> lightningRender;
  dm::MaterialPtr lightningMat;
  float lightningRange = 0.2f;
  bool advanced = false;
  dm::ObjectRef flamePos;
  dm::ObjectRef flameDir;
  dm::LayerMask playerLayer = 0;
  // Speed of the flame particles along the jet, world units per second.
  float flameSpeed = 0.1f;

  void StartMore() override;
  void Update() override;
  void DoAction() override;
  void ChangeToAction(int index) override;
  void LeaveCurAction() override;
  void Die() override;

 private:
  void Strike();
  void StrikeArc();
  void StrikeFlame();
  void EmitFlame();
  void SetArcAlpha(float alpha);
};

// The kind as catalogue entries name it ("Melee_Small"): the reader of its own
// fields and its set-up, registered by `RegisterRobotKinds`.
RobotKind MeleeSmallKind();

}  // namespace dunmarch
