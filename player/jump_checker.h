#pragma once
// The mech's foot sensor: a trigger volume at its feet. It counts the jumps
// the mech may still make, refills the count while the feet touch anything,
// and tells the mech when it leaves or touches the ground. A touch in a
// physics step protects the exit that follows in the same frame, so a jump
// taken from the ground is not charged twice.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class Player;

class JumpChecker : public dm::Component {
 public:
  int jumpTimeAllow = 0;
  bool protectLock = false;
  dm::Ref<Player> player;
  int maxJumpTime = 3;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(dm::Collider& other) override;
  void OnTriggerStay(dm::Collider& other) override;
  void OnTriggerExit(dm::Collider& other) override;

  bool JumpOnce();

 private:
  void Touch();
};

}  // namespace dunmarch
