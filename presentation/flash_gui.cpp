/*
 * Drives a picture's alpha from the scene clock each frame, leaving its colour channels alone.
 */
#include "presentation/flash_gui.h"

#include <cmath>

#include "platform/core/engine.h"

namespace dunmarch {

float FlashGui::AlphaAt(float seconds) {
  const float phase = std::fmod(seconds, kPeriod) / kPeriod;  // 0..1
  const float rise = phase < 0.5f ? phase : 1.0f - phase;     // 0..0.5..0
  // At 0.25 s and 0.75 s rise is 0.25, giving alpha 0.25.
  return rise * 2.0f * kFullAlpha;
}

void FlashGui::Update() {
  dm::ScreenPicture* picture = myGUI.get();
  if (picture == nullptr) return;
  glm::vec4 c = picture->color();
  c.w = AlphaAt(engine().time().timeSinceLevelLoad());
  picture->SetColor(c);
}

}  // namespace dunmarch
