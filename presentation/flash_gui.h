#pragma once
// Makes a screen picture blink: its alpha follows a triangle wave of the
// time since the scene loaded, from hidden to fully shown in half a second
// and back in the next half.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/screen_picture.h"

namespace dunmarch {

class FlashGui : public dm::Component {
 public:
  static constexpr float kPeriod = 1.0f;
  static constexpr float kFullAlpha = 0.5f;

  dm::Ref<dm::ScreenPicture> myGUI;

  void Update() override;

  // The alpha `seconds` after the scene loaded.
  static float AlphaAt(float seconds);
};

}  // namespace dunmarch
