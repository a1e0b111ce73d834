#pragma once
// One icon of the shop's weapon strip. Its place on the strip is the clip
// "weaponIconScroll" of the icon's animation, sampled at a time taken from
// how far the strip's position is from this icon: the icon at the position
// sits at the middle of the clip, icons 2.5 places away or more rest at its
// ends. The strip wraps round, so the last weapon sits next to the first.
#include "platform/animation/animation.h"
#include "platform/core/component.h"

namespace dunmarch {

class WeaponIcon : public dm::Component {
 public:
  static constexpr const char* kClip = "weaponIconScroll";

  dm::AnimationStateRef myAnimState;
  int myindex = 0;

  void Start() override;
  void Update() override;

  // Where on the clip (0 to 1) an icon sits for a strip position.
  static float ClipFraction(float iconpos, int myindex, float iconCount);
};

}  // namespace dunmarch
