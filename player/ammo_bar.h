#pragma once
// A bar scaled to a fraction of its full length: the active weapon's
// ammunition on the HUD, and one on every weapon picker button. Its x scale
// is the fraction of the picture's authored width shown; the bar fills from
// its left end.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class ammoBar : public dm::Component {
 public:
  float myMaxLength = 0.9647059f;
  dm::ObjectRef myTF;

  void Awake() override;
  void SetScale(float rate);

 private:
  void Measure();

  float fullWidth_ = 0.0f;  // the picture's inset width at x scale 1
  bool measured_ = false;
};

}  // namespace dunmarch
