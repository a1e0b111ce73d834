#include "player/jump_checker.h"

#include "player/player.h"

namespace dunmarch {

void JumpChecker::Awake() {
  maxJumpTime = 3;
}

// Physics steps run before the updates, so this clears the lock only after
// the frame's touch and exit events have been seen.
void JumpChecker::Update() {
  protectLock = false;
}

void JumpChecker::OnTriggerEnter(dm::Collider&) {
  Touch();
}
void JumpChecker::OnTriggerStay(dm::Collider&) {
  Touch();
}

void JumpChecker::Touch() {
  protectLock = true;
  jumpTimeAllow = maxJumpTime;
  if (Player* p = player.get()) p->IJump(false);
}

void JumpChecker::OnTriggerExit(dm::Collider&) {
  if (protectLock) {
    protectLock = false;
  } else {
    jumpTimeAllow = maxJumpTime - 1;  // leaving the ground unprotected costs the ground jump
  }
  if (Player* p = player.get()) p->IJump(true);
}

bool JumpChecker::JumpOnce() {
  if (jumpTimeAllow <= 0) return false;
  --jumpTimeAllow;
  return true;
}

}  // namespace dunmarch
