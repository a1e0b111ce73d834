#pragma once
// Plays a robot's look clip by name: cross-faded in over `fade` seconds, or
// restarted at once when `fade` is 0 (a flinch, a recoil). A missing player
// or clip shows nothing, so a rig without the clip still fights.
#include <string>

#include "platform/animation/animation.h"
#include "platform/core/ref.h"

namespace dunmarch {

inline void PlayLook(const dm::Ref<dm::Animation>& anims, const std::string& name,
                     float fade = 0.15f) {
  dm::Animation* a = anims.get();
  if (a == nullptr || name.empty()) return;
  dm::AnimationState* state = a->GetState(name);
  if (state == nullptr) return;
  if (fade > 0.0f) {
    a->CrossFade(name, fade);
    return;
  }
  state->time = 0.0f;
  a->Play(name);
}

}  // namespace dunmarch
