#pragma once
// Fades a screen picture in from invisible to its normal opacity (alpha
// 0.5) at `fadeOutSpeed` alpha per second, stopping at the first value of
// 0.5 or more. FadeOut starts it again from invisible.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/screen_picture.h"

namespace dunmarch {

class PictureFadeOut : public dm::Component {
 public:
  static constexpr float kShownAlpha = 0.5f;

  dm::Ref<dm::ScreenPicture> myTexture;
  float fadeOutSpeed = 1.0f;

  void Update() override;
  void FadeOut();
};

}  // namespace dunmarch
