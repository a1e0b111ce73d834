#include "player/ammo_bar.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/screen_picture.h"

namespace dunmarch {

void ammoBar::Awake() {
  Measure();
}

// Also run from SetScale: a bar can be set before it wakes, while the scene
// that holds it is still being built.
void ammoBar::Measure() {
  if (measured_) return;
  if (!myTF) myTF = &gameObject();
  const dm::GameObject* o = myTF.get();
  const dm::ScreenPicture* picture = o != nullptr ? o->GetComponent<dm::ScreenPicture>() : nullptr;
  if (picture == nullptr) return;
  const float scale = o->transform().localScale().x;
  fullWidth_ = scale != 0.0f ? picture->pixelInset().width / scale : picture->pixelInset().width;
  measured_ = true;
}

void ammoBar::SetScale(float rate) {
  Measure();
  dm::GameObject* o = myTF.get();
  if (o == nullptr) return;
  glm::vec3 s = o->transform().localScale();
  s.x = std::clamp(rate, 0.0f, 1.0f) * myMaxLength;
  o->transform().setLocalScale(s);
  if (!measured_) return;
  if (dm::ScreenPicture* picture = o->GetComponent<dm::ScreenPicture>()) {
    dm::Rect inset = picture->pixelInset();
    inset.width = fullWidth_ * s.x;
    picture->setPixelInset(inset);
  }
}

}  // namespace dunmarch
