#include "screens/option_manager.h"

#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "screens/saved_keys.h"
#include "screens/screen_parts.h"

namespace dunmarch {

int OptionManager::controlphase = 0;

void OptionManager::Awake() {
  controlphase = 0;
  StartTouchScreen();
  refleshBut();
}

void OptionManager::Update() {
  if (engine().input().GetKeyDown("escape")) {
    Leave();
    return;
  }
  ReadTouches();
}

bool OptionManager::Touched(const dm::Ref<dm::ScreenPicture>& button) {
  return Shown(button) && isingui(*button);
}

void OptionManager::dealcontrol() {
  MapTouchPhase();
  if (touchphasetoint != 1) return;
  if (Touched(butSound)) {
    GlobalData::enableSound = !GlobalData::enableSound;
    refleshBut();
  } else if (Touched(butMusic)) {
    GlobalData::EnableMusic(!GlobalData::enableMusic);
    refleshBut();
  } else if (Touched(butLanguage)) {
    GlobalData::langType = GlobalData::langType == 0 ? 1 : 0;
    // Every text and picture of the screen comes back in the new language.
    engine().ReloadScene();
  } else if (Touched(butControl[0]) || Touched(butControl[1])) {
    GlobalData::controlType = Touched(butControl[1]) ? 1 : 0;
    refleshBut();
  } else if (Touched(butexit)) {
    Press(butexit);
    engine().LoadScene("menu");
  } else {
    return;
  }
  GlobalData::Play2DSound(kTapSound);
}

void OptionManager::Leave() {
  engine().LoadScene("menu");
  GlobalData::Play2DSound(kTapSound);
}

void OptionManager::refleshBut() {
  const size_t lang = static_cast<size_t>(Lang());
  SetFace(butSound, GlobalData::enableSound ? picEnable[lang] : picDisable[lang]);
  SetFace(butMusic, GlobalData::enableMusic ? picEnable[lang] : picDisable[lang]);
  SetFace(butLanguage, picLanguage[lang]);
  for (size_t set = 0; set < butControl.size(); ++set) {
    const bool chosen = static_cast<int>(set) == GlobalData::controlType;
    SetFace(butControl[set], chosen ? picControlChosen[set] : picControl[set]);
  }
}

void OptionManager::OnDestroy() {
  dm::KeyValueStore& store = engine().store();
  store.SetInt(SavedKeys::kEnableSound, GlobalData::enableSound ? 1 : 0);
  store.SetInt(SavedKeys::kEnableMusic, GlobalData::enableMusic ? 1 : 0);
  store.SetInt(SavedKeys::kLangType, GlobalData::langType);
  store.SetInt(SavedKeys::kControlType, GlobalData::controlType);
}

}  // namespace dunmarch
