#pragma once
// The melee kind: a spinning blade on the arm. Each granted cut hurts every
// robot inside a small sphere around the blade and throws it forward and up
// (the same change of speed whatever it weighs), spins the blade up and
// throws sparks; between cuts the blade slows back to its idle spin.
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "weapons/gun.h"

namespace dunmarch {

struct WeaponKind;

// The saw's own record field: how far from the blade's centre it cuts.
struct SawTuning {
  float bladeRadius = 0.15f;
};

class Saw : public Gun, public SawTuning {
 public:
  static constexpr float kIdleSpin = 0.25f;
  // The motor's loop runs on this long (real seconds) after the last cut, so
  // held cuts sound as one, and stops soon after the fire control is let go.
  static constexpr float kSoundHold = 0.2f;

  dm::ObjectRef bladeCenter;  // carries the blade's animation player
  std::string bladeRotadeName;
  dm::AnimationStateRef bladeRotateAnim;
  float bladeRatateSpeed = kIdleSpin;
  std::vector<dm::Ref<dm::Collider>> sawEnemys;
  std::vector<dm::ObjectRef> sparkPos;

  void GunStart() override;
  void GunUpdate() override;
  void FireLogic() override;
  void PlayShotSound() override;

 private:
  float lastCutSound_ = -1.0f;
  static constexpr size_t kCutRoom = 32;
  std::vector<dm::Collider*> touching_;  // the blade's query, kept from cut to cut
};

// The kind as weapon records name it ("Saw"): its own record fields and
// its set-up, registered by `RegisterWeaponKinds`.
WeaponKind SawKind();

}  // namespace dunmarch
