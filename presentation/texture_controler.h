#pragma once
// A button picture with a face per language and a pressed face shown for a
// few frames after each press. A single-language button whose arrays are
// left empty keeps its authored picture for both faces.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/texture.h"
#include "platform/ui/screen_picture.h"

namespace dunmarch {

class TextureControler : public dm::Component {
 public:
  static constexpr int kDefaultPushFrames = 2;

  dm::Ref<dm::ScreenPicture> myTexture;
  bool haveMutilLang = false;
  int langIndex = 0;
  std::vector<dm::TexturePtr> unPushedTexture;
  std::vector<dm::TexturePtr> pushedTexture;
  int bePushedInfo = 0;

  void Awake() override;
  void Update() override;

  // Shows the pressed face for `lightTime` frames, counted from the frame of
  // this call whenever in the frame it comes; a press while the pressed face
  // shows restarts the count.
  void BePushed();
  void BePushed(int lightTime);
  // Makes `normal` and `pushed` the first faces (the weapon button takes the
  // held weapon's icons); the picture shown now is left to the caller.
  void ShowWeapon(const dm::TexturePtr& normal, const dm::TexturePtr& pushed);

 private:
  void Show(const std::vector<dm::TexturePtr>& faces);

  uint64_t pushedFrame_ = 0;  // the frame of the last press
};

}  // namespace dunmarch
