/*
 * Turns the shop strip's shared position into a pose for one icon: Start sets the clip to speed
 * zero, then Update sets its time and samples it by hand.
 */
#include "screens/weapon_icon.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "screens/upgrade_manager.h"

namespace dunmarch {

// Takes the shorter way round the strip: with ten icons, position 0 and index 9 give -9, wrapped
// to 1, so 0.7 of the clip.
float WeaponIcon::ClipFraction(float iconpos, int myindex, float iconCount) {
  float d = iconpos - static_cast<float>(myindex);
  if (d < -iconCount / 2.0f) {
    d += iconCount;
  } else if (d > iconCount / 2.0f) {
    d -= iconCount;
  }
  return std::clamp(d / 5.0f + 0.5f, 0.01f, 0.99f);
}

void WeaponIcon::Start() {
  dm::Animation* animation = gameObject().GetComponent<dm::Animation>();
  if (animation == nullptr) return;
  animation->Play(kClip);
  myAnimState = animation->StateRef(kClip);
  if (dm::AnimationState* state = myAnimState.get()) state->speed = 0.0f;
  Update();
}

void WeaponIcon::Update() {
  dm::AnimationState* state = myAnimState.get();
  if (state == nullptr) return;
  const float f = ClipFraction(UpgradeManager::iconpos, myindex, UpgradeManager::iconCount);
  state->time = f * state->length();
  if (dm::Animation* animation = gameObject().GetComponent<dm::Animation>()) animation->Sample();
}

}  // namespace dunmarch
