#pragma once
// Sits on one melee hit volume of a robot and tells the robot when the mech
// is inside it. The robot decides whether that is a hit: only while its
// attack's window is open, and once per window.
//
// The mech is reported while it stays inside too, not only as it enters: a
// volume switched on around a mech standing point-blank reports the entry
// before the window opens, and that mech must still be hit.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class Enemy;

class MeleeTrigger : public dm::Component {
 public:
  dm::Ref<Enemy> myEnemySpt;

  void OnTriggerEnter(dm::Collider& other) override;
  void OnTriggerStay(dm::Collider& other) override;

 private:
  void Touch(dm::Collider& other);
};

}  // namespace dunmarch
