#pragma once
// The options screen ("option"): sound effects, music and language on and
// off, and which of the two battle control sets the player uses, each shown
// with a small picture of it. The settings are written to the store when the
// screen goes away, also when it reloads itself after a language change.
#include <array>

#include "battle_ui/touch_screen.h"
#include "platform/core/ref.h"
#include "platform/render/texture.h"

namespace dm {
class ScreenPicture;
}

namespace dunmarch {

class OptionManager : public TouchScreen {
 public:
  static constexpr int kTapSound = 0;

  dm::Ref<dm::ScreenPicture> butSound;
  dm::Ref<dm::ScreenPicture> butMusic;
  dm::Ref<dm::ScreenPicture> butLanguage;
  dm::Ref<dm::ScreenPicture> butexit;
  // By language: the switched-on and switched-off faces of sound and music.
  std::array<dm::TexturePtr, 2> picEnable;
  std::array<dm::TexturePtr, 2> picDisable;
  std::array<dm::TexturePtr, 2> picLanguage;
  // One button per battle control set, with its face when chosen and not.
  std::array<dm::Ref<dm::ScreenPicture>, 2> butControl;
  std::array<dm::TexturePtr, 2> picControl;
  std::array<dm::TexturePtr, 2> picControlChosen;
  static int controlphase;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void dealcontrol() override;

  void refleshBut();

 private:
  bool Touched(const dm::Ref<dm::ScreenPicture>& button);
  void Leave();
};

}  // namespace dunmarch
