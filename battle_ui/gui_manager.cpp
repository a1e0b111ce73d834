#include "battle_ui/gui_manager.h"

#include <algorithm>

#include "battle_ui/stupid_flying_weapon_but.h"
#include "controls/control_bindings.h"
#include "game/battle_services.h"
#include "game/common.h"
#include "game/global_data.h"
#include "game/object_tree.h"
#include "game/saved_keys.h"
#include "game/sound_names.h"
#include "game/weapon_count.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "player/player.h"
#include "player/player_controler.h"
#include "presentation/texture_controler.h"
#include "weapons/gun.h"
#include "weapons/standard_weapon_data.h"

namespace dunmarch {

float GuiManager::weaponButFlyRate = 0.0f;
int GuiManager::controlphase = Common::FIGHT_STATS;

namespace {
// The easing aims past its end so it arrives in a fixed number of frames.
constexpr float kOpenTarget = 1.2f;
constexpr float kCloseTarget = -0.2f;
constexpr float kEaseRate = 0.1f;
// How far past its dead zone the left stick must lean to walk.
constexpr float kStickWalk = 0.2f;
// The move pad's set steers by a finger's offset in pixels; the stick stands in for one.
constexpr float kStickToPadPixels = 100.0f;

bool Down(const dm::Input& in, const char* action) {
  return ControlBindings::Current().Down(in, action);
}
bool Held(const dm::Input& in, const char* action) {
  return ControlBindings::Current().Held(in, action);
}
}  // namespace

void GuiManager::Start() {
  StartTouchScreen();
  shopOrder_.reserve(kWeaponCount);  // filled at the first weapon key
  controlphase = Common::FIGHT_STATS;
  // A battle left with the panel open must not start the next one half out.
  weaponButFlyRate = 0.0f;
  controlButSetType = GlobalData::controlType;
  ActivateControlSet();
  CacheRects();
  SetActive(weaponGroup, false);
  SetActive(pauseGroup, false);
  SetActive(exitConfirmGroup, false);
  SetActive(ReviveGroup, false);
  SetActive(giveUpGroup, false);
  SetActive(loading, false);
  ShowHelpOnFirstBattle();
}

void GuiManager::ShowHelpOnFirstBattle() {
  dm::ScreenPicture* shower = helpShower.get();
  if (shower == nullptr) return;
  shower->setEnabled(false);
  dm::KeyValueStore& store = engine().store();
  if (SavedKeys::ReadInt(store, SavedKeys::kRetardLookPlayTut) != 0) return;
  store.SetInt(SavedKeys::kRetardLookPlayTut, 1);
  helpIndex = 0;
  shower->setEnabled(true);
  ShowHelpPage();
  // The battle waits behind the page until the player has read it.
  engine().time().setTimeScale(kHelpTimeScale);
}

bool GuiManager::HelpUp() const {
  const dm::ScreenPicture* shower = helpShower.get();
  return (shower != nullptr && shower->enabled()) || helpUnderPause_;
}

void GuiManager::FightOn() {
  engine().time().setTimeScale(HelpUp() ? kHelpTimeScale : 1.0f);
}

// While a page shows, only landing touches count: the first turns the page,
// the second closes the help.
bool GuiManager::DealHelp() {
  dm::ScreenPicture* shower = helpShower.get();
  if (shower == nullptr || !shower->enabled()) return false;
  if (touchphasetoint != 1) return true;
  if (helpIndex == 0) {
    helpIndex = 1;
    ShowHelpPage();
    return true;
  }
  shower->setEnabled(false);
  FightOn();
  return true;
}

void GuiManager::ShowHelpPage() {
  dm::ScreenPicture* shower = helpShower.get();
  if (shower == nullptr || !shower->enabled()) return;
  const dm::TexturePtr& page =
      ForDevice(helpIndex == 0 ? helpPage1 : helpPage2, engine().input(), GlobalData::langType);
  if (shower->texture() != page) shower->setTexture(page);
}

void GuiManager::ActivateControlSet() {
  for (size_t set = 0; set < controlButSets.size(); ++set) {
    SetActive(controlButSets[set], static_cast<int>(set) == controlButSetType);
  }
}

dm::Rect GuiManager::RectOf(const dm::Ref<dm::ScreenPicture>& picture) const {
  return picture ? TouchRect(*picture) : dm::Rect{};
}

void GuiManager::CacheRects() {
  cachedScreen_ = engine().app().screenSize();
  if (controlButSetType == 1) {
    retard_movePadRect = RectOf(retard_movePadGUI);
    retard_fireButRect = RectOf(retard_fireButGUI);
    retard_jumpButRect = RectOf(retard_jumpButGUI);
    retard_changeWeaponButRect = RectOf(retard_changeWeaponButGUI);
  } else {
    leftButRect = RectOf(leftButLargerGUI);
    rightButRect = RectOf(rightButLargerGUI);
    jumpButRect = RectOf(jumpButGUI);
    firePadRect = RectOf(firePadBigGUI);
    changeWeaponButRect = RectOf(changeWeaponButGUI);
  }
  pauseButRect = RectOf(pauseButGUI);
}

void GuiManager::RefreshRectsOnResize() {
  // The layout follows the window; rectangles cached for another size would
  // put the hit areas where the buttons no longer are.
  if (engine().app().screenSize() != cachedScreen_) CacheRects();
}

void GuiManager::FollowDevice() {
  if (GlobalData::controlType != kDesktopControls) return;
  // The weapon panel belongs to the touch set: it goes back in first.
  if (controlphase == Common::SHOW_WEAPON_STATS || controlphase == Common::CHANGE_WEAPON_STATS ||
      controlphase == Common::CLOSE_WEAPON_STATS)
    return;
  const bool fingers = DeviceInUse(engine().input()) == ControlDevice::kTouch;
  const int wanted = fingers ? kTouchSetOnDesktop : kDesktopControls;
  if (wanted == controlButSetType) return;
  controlButSetType = wanted;
  ActivateControlSet();
  CacheRects();
}

void GuiManager::Update() {
  // Before the touches are read, so the touch that brings the buttons presses them.
  FollowDevice();
  RefreshRectsOnResize();
  TrackWindow();
  ClearControls();
  const int before = controlphase;
  PauseWhenAway();
  DealEscape();
  DealEnter();
  // A key that changed the state was meant for the state before: the pad's
  // A that resumes must not also jump.
  const bool keysChangedState = controlphase != before;
  phaseSeen_ = controlphase;
  ReadTouches();
  ShowHelpPage();
  // The help holds the fight: keys walk and fire only once it is gone.
  if (controlphase == Common::FIGHT_STATS && phaseSeen_ == Common::FIGHT_STATS &&
      !keysChangedState && !HelpUp())
    DealKeys();
}

void GuiManager::PauseWhenAway() {
  // The fight stops while the player is elsewhere (the window in the
  // background or minimised, the gamepad unplugged) and waits for them to
  // resume it.
  if (controlphase != Common::FIGHT_STATS) return;
  const dm::Input& in = engine().input();
  if (!in.focused() || in.padLostThisFrame()) Pause();
}

void GuiManager::DealEscape() {
  // Pause (Escape, P, Start) pauses the fight and, pressed again, resumes
  // it; in a window it and back (Escape, B) step out.
  const dm::Input& in = engine().input();
  const bool pause = Down(in, ControlBindings::kPause);
  if (!pause && !Down(in, ControlBindings::kBack)) return;
  switch (controlphase) {
    case Common::FIGHT_STATS:
      if (pause) Pause();
      return;
    case Common::PAUSED_STATS:
      Resume();
      return;
    case Common::IS_EXIT_STATS:
      SetActive(exitConfirmGroup, false);
      GlobalData::Play2DSound(sounds::kClick);
      controlphase = Common::PAUSED_STATS;
      return;
    case Common::CHANGE_WEAPON_STATS:
      controlphase = Common::CLOSE_WEAPON_STATS;
      return;
    case Common::IS_GIVEUP_STATS:
      KeepFighting();
      return;
    default:
      return;
  }
}

void GuiManager::DealEnter() {
  // Enter takes the window's main answer: resume, leave when asked, go on
  // from the result. The revive window costs something, so it wants a click.
  if (!Down(engine().input(), ControlBindings::kConfirm) || !WindowTakesPress()) return;
  // With a button highlighted, confirm taps that one instead.
  if (padFocus() != nullptr && padFocus()->isActiveAndEnabled()) return;
  switch (controlphase) {
    case Common::PAUSED_STATS:
      Resume();
      return;
    case Common::IS_EXIT_STATS:
      GlobalData::Play2DSound(sounds::kClick);
      LeaveBattle();
      return;
    case Common::RESULT_STATS:
      LeaveBattle();
      return;
    default:
      return;
  }
}

const void* GuiManager::TopWindow() {
  const dm::ScreenPicture* shower = helpShower.get();
  const bool helpShown = shower != nullptr && shower->enabled();
  if (helpShown) return helpIndex == 0 ? static_cast<const void*>(&helpPage1) : &helpPage2;
  switch (controlphase) {
    case Common::PAUSED_STATS:
      return &pauseGroup;
    case Common::IS_EXIT_STATS:
      return &exitConfirmGroup;
    case Common::IS_REVIVE_STATS:
      return &ReviveGroup;
    case Common::IS_GIVEUP_STATS:
      return &giveUpGroup;
    case Common::SHOW_WEAPON_STATS:
    case Common::CHANGE_WEAPON_STATS:
    case Common::CLOSE_WEAPON_STATS:
      return &weaponGroup;
    case Common::RESULT_STATS:
      return &winTitle;
    default:
      return nullptr;
  }
}

dm::ScreenPicture* GuiManager::DefaultButton() {
  switch (controlphase) {
    case Common::PAUSED_STATS:
      return resumeGUI.get();
    case Common::IS_EXIT_STATS:
      return exitYesGUI.get();
    case Common::IS_REVIVE_STATS:
      return reviveGUI.get();
    case Common::IS_GIVEUP_STATS:
      return giveUpNoGUI.get();  // giving up is asked twice: the default keeps fighting
    case Common::SHOW_WEAPON_STATS:
    case Common::CHANGE_WEAPON_STATS:
      return WeaponInHandButton();
    default:
      return nullptr;
  }
}

dm::ScreenPicture* GuiManager::WeaponInHandButton() const {
  const Player* mech = player.get();
  if (mech == nullptr) return nullptr;
  for (size_t b = 0; b < weaponSelectGUI.size() && b < weaponSelectIndex.size(); ++b) {
    if (weaponSelectIndex[b] == mech->curGunIndex) return weaponSelectGUI[b].get();
  }
  return nullptr;
}

void GuiManager::DealKeys() {
  const dm::Input& in = engine().input();
  const glm::vec2 stick = in.padLeftStick();
  const bool left = Held(in, ControlBindings::kWalkLeft) || stick.x < -kStickWalk;
  const bool right = Held(in, ControlBindings::kWalkRight) || stick.x > kStickWalk;
  const bool jump = Down(in, ControlBindings::kJump);
  if (controlButSetType == 1) {
    // This set walks and aims by its pad, which the left stick can lean;
    // the keys and buttons add fire, jump and the weapon step.
    if (stick != glm::vec2(0.0f) && shootDir == glm::vec3(0.0f))
      shootDir = glm::vec3(stick * kStickToPadPixels, 0.0f);
    if (retard_fireBut == 0 && ControlBindings::HeldOnPad(in, ControlBindings::kFire))
      retard_fireBut = 2;
    if (jump) retard_jumpBut = 1;
    if (Down(in, ControlBindings::kNextWeapon) || Down(in, ControlBindings::kPreviousWeapon))
      retard_changeWeaponBut = 1;
    return;
  }
  if (left && leftBut == 0) leftBut = 2;
  if (right && rightBut == 0) rightBut = 2;
  if (jump) jumpBut = 1;
  AimWithPad(left != right ? (left ? -1.0f : 1.0f) : 0.0f);
  if (controlButSetType == kDesktopControls) AimWithMouse();
  DealWeaponKeys();
}

void GuiManager::AimWithPad(float walking) {
  // The right stick aims; the trigger fires where it last pointed, or
  // where the mech walks when the stick was never used.
  const dm::Input& in = engine().input();
  const glm::vec2 stick = in.padRightStick();
  if (stick != glm::vec2(0.0f)) {
    padAim_ = stick;
    padAimed_ = true;
  } else if (!padAimed_ && walking != 0.0f) {
    padAim_ = glm::vec2(walking, 0.0f);
  }
  if (!ControlBindings::HeldOnPad(in, ControlBindings::kFire)) return;
  if (shootDir == glm::vec3(0.0f)) shootDir = glm::vec3(padAim_, 0.0f);
}

void GuiManager::AimWithMouse() {
  // Fire held (the left button) shoots toward the pointer, measured from the
  // arm's pivot the barrel turns about, so the barrel points at the pointer
  // (from the feet, shots from the shoulder passed over a robot close by).
  const dm::Input& in = engine().input();
  if (!ControlBindings::HeldOffPad(in, ControlBindings::kFire)) return;
  // A click held from a window (the one that resumed) fires once pressed again.
  if (in.GetMouseButton() && !MousePressCounts()) return;
  if (isinguirect(pauseButRect)) return;
  Player* mech = player.get();
  dm::Camera* camera = engine().Get<dm::Renderer>().mainCamera();
  if (mech == nullptr || camera == nullptr) return;
  const PlayerControler* controler = mech->playerControler.get();
  const glm::vec3 pivot =
      controler != nullptr ? controler->AnchorPosition() : mech->transform().position();
  const glm::vec2 at = camera->WorldToScreenPoint(pivot, engine().app().screenSize());
  const glm::vec2 toPointer = in.mousePosition() - at;
  // Exactly on the mech still fires, straight ahead.
  shootDir =
      toPointer == glm::vec2(0.0f) ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(toPointer, 0.0f);
}

void GuiManager::DealWeaponKeys() {
  const dm::Input& in = engine().input();
  Player* mech = player.get();
  if (mech == nullptr || mech->gunSpt.empty()) return;
  int key = -1;
  for (int k = 0; k < kWeaponCount && key < 0; ++k) {
    if (Down(in, ControlBindings::kWeaponSlots[k])) key = k;
  }
  int step = 0;
  if (Down(in, ControlBindings::kNextWeapon)) step = 1;
  if (Down(in, ControlBindings::kPreviousWeapon)) step = -1;
  if (key < 0 && step == 0) return;
  // Key 1 is the first weapon of the shop's strip, and the wheel steps
  // along the same order, so the numbers match what the player has seen.
  // Worked out once: the slots keep their weapons for the whole battle.
  if (shopOrder_.empty()) SlotsInShopOrder(*mech, shopOrder_);
  const std::vector<int>& order = shopOrder_;
  const int count = static_cast<int>(order.size());
  if (key >= 0) {
    if (key < count) TakeSlot(order[static_cast<size_t>(key)]);
    return;
  }
  const auto here = std::find(order.begin(), order.end(), mech->curGunIndex);
  const int at = here == order.end() ? 0 : static_cast<int>(here - order.begin());
  // Steps over the weapons the player has not bought.
  for (int tries = 1; tries < count; ++tries) {
    const int next = ((at + step * tries) % count + count) % count;
    if (TakeSlot(order[static_cast<size_t>(next)])) return;
  }
}

void GuiManager::SlotsInShopOrder(const Player& mech, std::vector<int>& slots) {
  slots.clear();
  for (size_t slot = 0; slot < mech.gunSpt.size(); ++slot) {
    if (mech.gunSpt[slot]) slots.push_back(static_cast<int>(slot));
  }
  auto record = [&mech](int slot) {
    const StandardWeaponData* data = mech.gunSpt[static_cast<size_t>(slot)]->myStandardData.get();
    return data != nullptr ? data->index : slot;
  };
  std::stable_sort(slots.begin(), slots.end(),
                   [&record](int a, int b) { return record(a) < record(b); });
}

bool GuiManager::TakeSlot(int slot) {
  Player* mech = player.get();
  if (mech == nullptr || slot < 0 || slot >= static_cast<int>(mech->gunSpt.size())) return false;
  Gun* gun = mech->gunSpt[static_cast<size_t>(slot)].get();
  if (gun == nullptr || gun->have == 0 || slot == mech->curGunIndex) return false;
  mech->DontUseCurGun();
  mech->UseThisGun(slot);
  ShowWeaponInHand();
  return true;
}

void GuiManager::ClearControls() {
  if (controlButSetType == 1) {
    retard_fireBut = 0;
    retard_jumpBut = 0;
    retard_changeWeaponBut = 0;
  } else {
    leftBut = 0;
    rightBut = 0;
    jumpBut = 0;
  }
  shootDir = glm::vec3(0.0f);
}

std::vector<dm::ScreenPicture*> GuiManager::PadTargets() {
  std::vector<dm::ScreenPicture*> targets;
  ListPadTargets(targets);
  return targets;
}

void GuiManager::ListPadTargets(std::vector<dm::ScreenPicture*>& targets) {
  targets.clear();
  // A help page has no buttons; nothing behind it is reached.
  if (dm::ScreenPicture* shower = helpShower.get(); shower != nullptr && shower->enabled()) return;
  switch (controlphase) {
    case Common::PAUSED_STATS:
      AddShown(targets, resumeGUI);
      AddShown(targets, exitGUI);
      break;
    case Common::IS_EXIT_STATS:
      AddShown(targets, exitYesGUI);
      AddShown(targets, exitNoGUI);
      break;
    case Common::IS_REVIVE_STATS:
      AddShown(targets, reviveGUI);
      AddShown(targets, returnGUI);
      AddShown(targets, closeGUI);
      break;
    case Common::IS_GIVEUP_STATS:
      AddShown(targets, giveUpYesGUI);
      AddShown(targets, giveUpNoGUI);
      break;
    case Common::CHANGE_WEAPON_STATS:
      for (const dm::Ref<dm::ScreenPicture>& button : weaponSelectGUI) AddShown(targets, button);
      break;
    default:
      break;
  }
}

void GuiManager::dealcontrol() {
  MapTouchPhase();
  if (DealHelp()) return;
  // Once a finger has changed the state, the frame's other fingers were
  // meant for the state before: a second finger on the give-up button must
  // not also leave the result window that the first one opened.
  if (controlphase != phaseSeen_) return;
  switch (controlphase) {
    case Common::FIGHT_STATS:
      if (controlButSetType == 1) {
        DealControlSet1();
      } else if (controlButSetType == kDesktopControls) {
        DealPause();
      } else {
        DealControlSet0();
      }
      return;
    case Common::CHANGE_WEAPON_STATS:
      if (touchphasetoint == 1) ChooseWeapon();
      return;
    case Common::PAUSED_STATS:
      DealPaused();
      return;
    case Common::IS_EXIT_STATS:
      DealExitConfirm();
      return;
    case Common::IS_REVIVE_STATS:
      DealRevive();
      return;
    case Common::IS_GIVEUP_STATS:
      DealGiveUp();
      return;
    case Common::RESULT_STATS:
      if (touchphasetoint == 1) LeaveBattle();
      return;
    default:
      // The lead-ins and the panel's easing take no touches.
      return;
  }
}

bool GuiManager::Landed(const dm::Ref<dm::ScreenPicture>& picture) {
  if (touchphasetoint != 1 || !picture) return false;
  temprect = TouchRect(*picture);
  return isinguirect(temprect);
}

void GuiManager::DealControlSet0() {
  if (isinguirect(leftButRect)) {
    leftBut = touchphasetoint;
    Push(leftButSpt);
    return;
  }
  if (isinguirect(rightButRect)) {
    rightBut = touchphasetoint;
    Push(rightButSpt);
    return;
  }
  if (isinguirect(jumpButRect)) {
    // A sub-frame click lands and lifts in one frame; the landing is the jump.
    if (jumpBut != 1) jumpBut = touchphasetoint;
    Push(jumpButSpt);
    return;
  }
  if (touchphasetoint == 1 && isinguirect(changeWeaponButRect)) {
    OpenWeaponPanel();
    return;
  }
  if (isinguirect(firePadRect)) {
    shootDir = -inguipos(firePadRect);
    return;
  }
  DealPause();
}

void GuiManager::DealControlSet1() {
  if (isinguirect(retard_fireButRect)) {
    retard_fireBut = touchphasetoint;
    Push(retard_fireButSpt);
    return;
  }
  if (touchphasetoint == 1 && isinguirect(retard_jumpButRect)) {
    retard_jumpBut = 1;
    Push(retard_jumpButSpt);
    return;
  }
  if (touchphasetoint == 1 && isinguirect(retard_changeWeaponButRect)) {
    retard_changeWeaponBut = 1;
    Push(retard_changeWeaponButSpt);
    return;
  }
  if (isinguirect(retard_movePadRect)) {
    shootDir = -inguipos(retard_movePadRect);
    return;
  }
  DealPause();
}

bool GuiManager::DealPause() {
  if (touchphasetoint != 1 || !isinguirect(pauseButRect)) return false;
  Pause();
  return true;
}

void GuiManager::Pause() {
  engine().time().setTimeScale(0.0f);
  // A help page waits under the pause window and comes back on resume.
  if (dm::ScreenPicture* shower = helpShower.get(); shower != nullptr && shower->enabled()) {
    shower->setEnabled(false);
    helpUnderPause_ = true;
  }
  SetActive(pauseGroup, true);
  Push(pauseButSpt, kTapPushFrames);
  GlobalData::Play2DSound(sounds::kClick);
  controlphase = Common::PAUSED_STATS;
}

void GuiManager::DealPaused() {
  if (Landed(resumeGUI)) {
    Resume();
    return;
  }
  if (!Landed(exitGUI)) return;
  SetActive(exitConfirmGroup, true);
  Push(exitSpt, kTapPushFrames);
  GlobalData::Play2DSound(sounds::kClick);
  controlphase = Common::IS_EXIT_STATS;
}

void GuiManager::DealExitConfirm() {
  if (Landed(exitNoGUI)) {
    SetActive(exitConfirmGroup, false);
    GlobalData::Play2DSound(sounds::kClick);
    controlphase = Common::PAUSED_STATS;
    return;
  }
  if (!Landed(exitYesGUI)) return;
  Push(exitYesSpt, kTapPushFrames);
  GlobalData::Play2DSound(sounds::kClick);
  LeaveBattle();
}

void GuiManager::DealRevive() {
  if (Landed(reviveGUI)) {
    Push(reviveSpt, kTapPushFrames);
    GlobalData::Play2DSound(sounds::kClick);
    Revive();
    return;
  }
  if (Landed(returnGUI)) {
    Push(returnSpt, kTapPushFrames);
    AskGiveUp();
    return;
  }
  if (Landed(closeGUI)) {
    Push(closeSpt, kTapPushFrames);
    AskGiveUp();
  }
}

// Giving up ends the battle, so the window asks once more.
void GuiManager::AskGiveUp() {
  GlobalData::Play2DSound(sounds::kClick);
  if (!giveUpGroup) {
    Return();
    return;
  }
  SetActive(giveUpGroup, true);
  controlphase = Common::IS_GIVEUP_STATS;
}

void GuiManager::KeepFighting() {
  SetActive(giveUpGroup, false);
  GlobalData::Play2DSound(sounds::kClick);
  controlphase = Common::IS_REVIVE_STATS;
}

void GuiManager::DealGiveUp() {
  if (Landed(giveUpNoGUI)) {
    KeepFighting();
    return;
  }
  if (!Landed(giveUpYesGUI)) return;
  Push(giveUpYesSpt, kTapPushFrames);
  GlobalData::Play2DSound(sounds::kClick);
  SetActive(giveUpGroup, false);
  controlphase = Common::IS_REVIVE_STATS;
  Return();
}

// The scene ends at the end of the frame; later touches of this frame must
// not ask again.
void GuiManager::LeaveBattle() {
  if (leaving_) return;
  leaving_ = true;
  SetActive(loading, true);
  dm::Engine& e = engine();
  if (e.HasScene(kLevelSelectScene)) {
    e.LoadScene(kLevelSelectScene);
  } else {
    dm::log::Info("GuiManager: no level select yet; the battle starts again");
    e.ReloadScene();
  }
  e.time().setTimeScale(1.0f);
}

void GuiManager::DisplayWinText(const std::string& title, const std::string& text) {
  if (dm::ScreenText* t = winTitle.get()) t->setText(title);
  if (dm::ScreenText* t = winText.get()) t->setText(text);
  size_t from = 0;
  for (const dm::Ref<dm::ScreenText>& line : winTextLines) {
    const size_t end = std::min(text.find('\n', from), text.size());
    if (dm::ScreenText* t = line.get())
      t->setText(from < text.size() ? text.substr(from, end - from) : "");
    from = end + 1;
  }
}

void GuiManager::Revive() {
  if (controlphase != Common::IS_REVIVE_STATS) return;
  StartRoutine(StartRevive());
}

void GuiManager::Return() {
  if (controlphase != Common::IS_REVIVE_STATS) return;
  SetActive(ReviveGroup, false);
  if (Player* mech = player.get()) mech->PlayerDied();
}

dm::Routine GuiManager::StartRevive() {
  dm::Engine& e = engine();
  if (Player* mech = player.get()) {
    mech->isGod = false;
    mech->PlayerInti();
  }
  SetActive(ReviveGroup, false);
  controlphase = Common::FIGHT_STATS;
  // Cleared, not killed: no kill, no money, no pickup.
  if (Player* mech = player.get(); mech != nullptr && mech->manager) mech->manager->ClearField();
  if (dm::ScreenPicture* panel = lspanel.get()) panel->SetColor(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  e.time().setTimeScale(0.3f);
  co_await dm::WaitSeconds{0.5f};
  // A pause opened during the ease back keeps its frozen time.
  if (controlphase == Common::FIGHT_STATS) FightOn();
}

void GuiManager::Resume() {
  SetActive(pauseGroup, false);
  if (helpUnderPause_) {
    helpUnderPause_ = false;
    if (dm::ScreenPicture* shower = helpShower.get()) shower->setEnabled(true);
  }
  FightOn();
  GlobalData::Play2DSound(sounds::kClick);
  controlphase = Common::FIGHT_STATS;
}

void GuiManager::OpenWeaponPanel() {
  controlphase = Common::SHOW_WEAPON_STATS;
  engine().time().setTimeScale(0.0f);
  SetActive(weaponGroup, true);
  Push(changeWeaponButSpt, kTapPushFrames);
  GlobalData::Play2DSound(sounds::kClick);
}

void GuiManager::ChooseWeapon() {
  GlobalData::Play2DSound(sounds::kClick);
  for (size_t button = 0; button < weaponSelectGUI.size(); ++button) {
    if (!weaponSelectGUI[button] || !isingui(*weaponSelectGUI[button])) continue;
    // An unowned weapon's button does nothing; the panel stays open.
    if (TakeWeapon(button)) controlphase = Common::CLOSE_WEAPON_STATS;
    return;
  }
  controlphase = Common::CLOSE_WEAPON_STATS;
}

bool GuiManager::TakeWeapon(size_t button) {
  Gun* gun = nullptr;
  if (button < weaponSelectButSpt.size() && weaponSelectButSpt[button]) {
    gun = weaponSelectButSpt[button]->myGun.get();
  }
  if (gun == nullptr || gun->have == 0) return false;
  if (button < weaponSelectSpt.size()) Push(weaponSelectSpt[button], kTapPushFrames);
  if (Player* mech = player.get(); mech != nullptr && button < weaponSelectIndex.size()) {
    mech->DontUseCurGun();
    mech->UseThisGun(weaponSelectIndex[button]);
  }
  ShowWeaponInHand();
  return true;
}

void GuiManager::LateUpdate() {
  ShowWeaponInHand();
  if (controlphase == Common::SHOW_WEAPON_STATS) EaseWeaponPanelOut();
  if (controlphase == Common::CLOSE_WEAPON_STATS) EaseWeaponPanelIn();
}

void GuiManager::ShowWeaponInHand() {
  Player* mech = player.get();
  if (mech == nullptr || mech->curGunIndex < 0 ||
      mech->curGunIndex >= static_cast<int>(mech->gunSpt.size()))
    return;
  Gun* gun = mech->gunSpt[static_cast<size_t>(mech->curGunIndex)].get();
  if (gun == nullptr || gun == buttonWeapon_.get()) return;
  buttonWeapon_ = gun;
  if (changeWeaponButGUI && gun->hameIcon) changeWeaponButGUI->setTexture(gun->hameIcon);
  if (TextureControler* face = changeWeaponButSpt.get())
    face->ShowWeapon(gun->hameIcon, gun->selectIcon);
}

void GuiManager::EaseWeaponPanelOut() {
  // Time stands still while the panel is open, so this counts frames.
  weaponButFlyRate += (kOpenTarget - weaponButFlyRate) * kEaseRate;
  if (weaponButFlyRate < 1.0f) return;
  weaponButFlyRate = 1.0f;
  controlphase = Common::CHANGE_WEAPON_STATS;
}

void GuiManager::EaseWeaponPanelIn() {
  weaponButFlyRate += (kCloseTarget - weaponButFlyRate) * kEaseRate;
  if (weaponButFlyRate > 0.0f) return;
  weaponButFlyRate = 0.0f;
  SetActive(weaponGroup, false);
  FightOn();
  controlphase = Common::FIGHT_STATS;
}

void GuiManager::SetActive(const dm::ObjectRef& object, bool active) {
  if (dm::GameObject* o = object.get()) SetActiveWithChildren(*o, active);
}

void GuiManager::Push(const dm::Ref<TextureControler>& face) {
  if (TextureControler* f = face.get()) f->BePushed();
}

void GuiManager::Push(const dm::Ref<TextureControler>& face, int frames) {
  if (TextureControler* f = face.get()) f->BePushed(frames);
}

}  // namespace dunmarch
