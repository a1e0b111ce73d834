/*
 * Raises a picture's alpha a little each frame, using the alpha itself as the only record of
 * progress.
 */
#include "presentation/picture_fade_out.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace dunmarch {

void PictureFadeOut::Update() {
  dm::ScreenPicture* picture = myTexture.get();
  if (picture == nullptr) return;
  glm::vec4 c = picture->color();
  if (c.w >= kShownAlpha) return;
  c.w += engine().time().deltaTime() * fadeOutSpeed;
  picture->SetColor(c);
}

void PictureFadeOut::FadeOut() {
  gameObject().SetActive(true);
  dm::ScreenPicture* picture = myTexture.get();
  if (picture == nullptr) return;
  glm::vec4 c = picture->color();
  // Any alpha below kShownAlpha makes Update resume, so zeroing it is the whole restart.
  c.w = 0.0f;
  picture->SetColor(c);
}

}  // namespace dunmarch
