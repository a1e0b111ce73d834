#include "presentation/texture_controler.h"

#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace dunmarch {

void TextureControler::Awake() {
  myTexture = gameObject().GetComponent<dm::ScreenPicture>();
  if (haveMutilLang) {
    langIndex = GlobalData::langType;
  } else {
    langIndex = GlobalData::DefaultLang;
    const size_t faces = static_cast<size_t>(langIndex) + 1;
    if (unPushedTexture.size() < faces) {
      // Both faces at the language's own index: a pressed face stored
      // elsewhere would leave the button blank while pressed.
      const dm::TexturePtr authored = myTexture ? myTexture->texture() : nullptr;
      unPushedTexture.assign(faces, nullptr);
      pushedTexture.assign(faces, nullptr);
      unPushedTexture[faces - 1] = authored;
      pushedTexture[faces - 1] = authored;
    }
  }
  Show(unPushedTexture);
}

void TextureControler::Update() {
  if (bePushedInfo <= 0) return;
  // A press made earlier in this frame, after this update ran or before it,
  // counts from this frame either way.
  if (pushedFrame_ == engine().time().frameCount()) return;
  --bePushedInfo;
  if (bePushedInfo == 0) Show(unPushedTexture);
}

void TextureControler::BePushed() {
  BePushed(kDefaultPushFrames);
}

void TextureControler::BePushed(int lightTime) {
  if (lightTime <= 0) {  // no frames: nothing to hold the pressed face
    bePushedInfo = 0;
    Show(unPushedTexture);
    return;
  }
  if (bePushedInfo <= 0) Show(pushedTexture);
  bePushedInfo = lightTime;
  pushedFrame_ = engine().time().frameCount();
}

void TextureControler::ShowWeapon(const dm::TexturePtr& normal, const dm::TexturePtr& pushed) {
  if (unPushedTexture.empty()) unPushedTexture.resize(1);
  if (pushedTexture.empty()) pushedTexture.resize(1);
  unPushedTexture[0] = normal;
  pushedTexture[0] = pushed;
}

void TextureControler::Show(const std::vector<dm::TexturePtr>& faces) {
  dm::ScreenPicture* picture = myTexture.get();
  if (picture == nullptr || langIndex < 0 || langIndex >= static_cast<int>(faces.size())) return;
  const dm::TexturePtr& face = faces[static_cast<size_t>(langIndex)];
  if (face) picture->setTexture(face);
}

}  // namespace dunmarch
