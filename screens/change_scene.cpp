/*
 * Runs the first-start grants on waking, then either loads the next scene or waits for touches
 * through two phases. A language tap moves from the pick phase to the welcome phase, and a tap
 * there loads menuScene. controlPhase decides which taps, top window and pad targets count.
 */
#include "screens/change_scene.h"

#include "game/global_data.h"
#include "game/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "screens/first_start.h"
#include "screens/screen_parts.h"

namespace dunmarch {

void ChangeScene::Awake() {
  controlPhase = kPickLanguage;
  FirstStartData grants;
  grants.intiAmmo = intiAmmo;
  grants.money = startMoney;
  grants.gem = startGem;
  grants.ownedWeapons = startWeapons;
  // Comes before LoadScene so that the next scene finds the store filled.
  RunFirstStart(engine().store(), grants, GlobalData::langType);
  if (goStraightToMenu) engine().LoadScene(menuScene);
  StartTouchScreen();
}

void ChangeScene::Update() {
  if (goStraightToMenu) engine().LoadScene(menuScene);
  ReadTouches();
}

void ChangeScene::dealcontrol() {
  MapTouchPhase();
  if (touchphasetoint != 1) return;
  if (controlPhase == kWelcome) {
    engine().LoadScene(menuScene);
    return;
  }
  if (englishBut && isingui(*englishBut)) {
    PickLanguage(0);
  } else if (chineseBut && isingui(*chineseBut)) {
    PickLanguage(1);
  }
}

const void* ChangeScene::TopWindow() {
  return controlPhase == kWelcome ? welcomeGroup.get() : nullptr;
}

std::vector<dm::ScreenPicture*> ChangeScene::PadTargets() {
  std::vector<dm::ScreenPicture*> targets;
  // The welcome panel offers no buttons, since a tap anywhere on it goes on.
  if (controlPhase != kPickLanguage) return targets;
  AddShown(targets, englishBut);
  AddShown(targets, chineseBut);
  return targets;
}

void ChangeScene::PickLanguage(int lang) {
  GlobalData::langType = lang;
  controlPhase = kWelcome;
  ShowGroup(welcomeGroup, true);
  ShowGroup(langSelectGroup, false);
  engine().store().SetInt(SavedKeys::kLangType, lang);
}

}  // namespace dunmarch
