#pragma once
// The battle screen's manager. Each frame it turns the touches into the
// control states the player controller reads (button states and the shooting
// direction), opens the weapon panel and swaps the mech's weapon, and handles
// the pause button. Two control sets exist; `GlobalData::controlType` picks
// one when the battle starts:
//   0: walk buttons, jump button, a fire pad and a weapon panel button;
//   1: a move pad that both steers and aims, fire, jump and next-weapon buttons;
//   2: the desktop set: keys walk and jump, the mouse aims from the mech and
//      fires, the wheel, Q/E and 1-7 change weapon; only the pause button shows.
//      A finger on a desktop's touch screen brings set 0's buttons (the first
//      touch already presses them); the first key, click or move of the mouse
//      after it brings the desktop set back (DeviceInUse).
// The keys also walk, jump and change weapon in set 0, so one mouse can aim
// on the fire pad while the keyboard walks. Keys and buttons are the
// player's bindings (ControlBindings). A gamepad plays every set: the left
// stick or d-pad walks, the right stick aims, the right trigger fires, A
// jumps, the shoulders change weapon, Start pauses; A and B answer windows.
// The fight pauses when the window loses focus or the last pad is unplugged.
//
// Button states are the finger's phase on the button this frame: 0 none,
// 1 landed, 2 held, 3 lifted. They are rebuilt from scratch every frame.
//
// It also runs the battle's windows over `controlphase`: what a touch means
// depends on the state (fighting, paused, exit confirmation, weapon panel,
// revive window, result window, or a lead-in that takes no touches), and the
// two help pages of the first battle come before all of it.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "controls/control_device.h"
#include "controls/touch_screen.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/render/texture.h"
#include "platform/ui/rect.h"

namespace dm {
class GameObject;
class ScreenPicture;
class ScreenText;
}  // namespace dm

namespace dunmarch {

class Gun;
class Player;
class TextureControler;
class stupidFlyingWeaponBut;

class GuiManager : public TouchScreen {
 public:
  // Frames the panel's easing needs each way, and the pressed-face length
  // of taps that change something.
  static constexpr int kPanelFrames = 18;
  static constexpr int kTapPushFrames = 5;
  static constexpr int kDesktopControls = 2;
  // The touch set a desktop player's fingers get: the one phones start with.
  static constexpr int kTouchSetOnDesktop = 0;

  dm::Ref<Player> player;
  int controlButSetType = 0;
  std::vector<dm::ObjectRef> controlButSets;

  // Control set 0.
  dm::Ref<dm::ScreenPicture> leftButGUI;
  dm::Ref<dm::ScreenPicture> leftButLargerGUI;
  dm::Rect leftButRect;
  dm::Ref<TextureControler> leftButSpt;
  int leftBut = 0;
  dm::Ref<dm::ScreenPicture> rightButGUI;
  dm::Ref<dm::ScreenPicture> rightButLargerGUI;
  dm::Rect rightButRect;
  dm::Ref<TextureControler> rightButSpt;
  int rightBut = 0;
  dm::Ref<dm::ScreenPicture> jumpButGUI;
  dm::Rect jumpButRect;
  dm::Ref<TextureControler> jumpButSpt;
  int jumpBut = 0;
  dm::Ref<dm::ScreenPicture> firePadGUI;
  dm::Ref<dm::ScreenPicture> firePadBigGUI;
  dm::Rect firePadRect;
  dm::Ref<dm::ScreenPicture> changeWeaponButGUI;
  dm::Rect changeWeaponButRect;
  dm::Ref<TextureControler> changeWeaponButSpt;

  // Control set 1.
  dm::Ref<dm::ScreenPicture> retard_movePadGUI;
  dm::Rect retard_movePadRect;
  dm::Ref<dm::ScreenPicture> retard_fireButGUI;
  dm::Rect retard_fireButRect;
  dm::Ref<TextureControler> retard_fireButSpt;
  int retard_fireBut = 0;
  dm::Ref<dm::ScreenPicture> retard_jumpButGUI;
  dm::Rect retard_jumpButRect;
  dm::Ref<TextureControler> retard_jumpButSpt;
  int retard_jumpBut = 0;
  dm::Ref<dm::ScreenPicture> retard_changeWeaponButGUI;
  dm::Rect retard_changeWeaponButRect;
  dm::Ref<TextureControler> retard_changeWeaponButSpt;
  int retard_changeWeaponBut = 0;

  // From the pad's centre to the finger, in pixels; zero with no finger on it.
  glm::vec3 shootDir{0.0f};

  dm::Ref<dm::ScreenPicture> pauseButGUI;
  dm::Rect pauseButRect;
  dm::Ref<TextureControler> pauseButSpt;

  // The weapon panel (set 0): one button per weapon slot.
  dm::ObjectRef weaponGroup;
  std::vector<dm::Ref<dm::ScreenPicture>> weaponSelectGUI;
  std::vector<dm::Ref<TextureControler>> weaponSelectSpt;
  std::vector<dm::Ref<stupidFlyingWeaponBut>> weaponSelectButSpt;
  std::vector<int> weaponSelectIndex;
  // 0 the panel is closed, 1 fully out; it overshoots toward 1.2 and -0.2.
  static float weaponButFlyRate;

  // The pause window: shown while paused; resume goes back to the fight,
  // exit asks for confirmation over it.
  dm::ObjectRef pauseGroup;
  dm::Ref<dm::ScreenPicture> resumeGUI;
  dm::Ref<dm::ScreenPicture> exitGUI;
  dm::Ref<TextureControler> exitSpt;
  dm::ObjectRef exitConfirmGroup;
  dm::Ref<dm::ScreenPicture> exitYesGUI;
  dm::Ref<TextureControler> exitYesSpt;
  dm::Ref<dm::ScreenPicture> exitNoGUI;

  // The revive window: revive, or give up (the return and close buttons).
  dm::ObjectRef ReviveGroup;
  dm::Ref<dm::ScreenPicture> closeGUI;
  dm::Ref<TextureControler> closeSpt;
  dm::Ref<dm::ScreenPicture> returnGUI;
  dm::Ref<TextureControler> returnSpt;
  dm::Ref<dm::ScreenPicture> reviveGUI;
  dm::Ref<TextureControler> reviveSpt;
  // Asked over the revive window before giving up: yes gives up, no goes back.
  dm::ObjectRef giveUpGroup;
  dm::Ref<dm::ScreenPicture> giveUpYesGUI;
  dm::Ref<TextureControler> giveUpYesSpt;
  dm::Ref<dm::ScreenPicture> giveUpNoGUI;

  // The result window's title and its three lines: in one text, or one
  // text per line so each lines up with its label and picture.
  dm::Ref<dm::ScreenText> winTitle;
  dm::Ref<dm::ScreenText> winText;
  std::vector<dm::Ref<dm::ScreenText>> winTextLines;
  // Shown while the next scene loads.
  dm::ObjectRef loading;

  // First-battle help: two pages, each drawn for every device (the controls
  // in use) in English and Chinese.
  dm::Ref<dm::ScreenPicture> helpShower;
  int helpIndex = 0;
  ByDevice<dm::TexturePtr> helpPage1;
  ByDevice<dm::TexturePtr> helpPage2;

  // Tinted back to neutral when the mech revives.
  dm::Ref<dm::ScreenPicture> lspanel;

  // The battle screen's state number (values in Common).
  static int controlphase;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  // Set 0's weapon button shows the weapon in hand, however it came there
  // (the panel, the number keys, the wheel, the autoplayer).
  void ShowWeaponInHand();
  // A help page is up, or waits under the pause window.
  bool HelpUp() const;
  void dealcontrol() override;
  // The top-most window's buttons (none in the fight or on a help page).
  std::vector<dm::ScreenPicture*> PadTargets() override;
  void ListPadTargets(std::vector<dm::ScreenPicture*>& targets) override;
  // The help page, or the window the state shows, and its default button.
  const void* TopWindow() override;
  dm::ScreenPicture* DefaultButton() override;

  // Caches the hit rectangles of the active set and the pause button.
  void CacheRects();

  // The mech's weapon slots in the order the shop's strip shows their
  // weapons (by record), the order of the number keys.
  static void SlotsInShopOrder(const Player& mech, std::vector<int>& slots);

  void DisplayWinText(const std::string& title, const std::string& text);
  // The revive window's two actions; each acts only while the window is
  // open, so a second tap in the same frame does nothing.
  void Revive();
  void Return();
  dm::Routine StartRevive();

  // Where a finished battle goes: the level select, or the battle again
  // while the game has no level select.
  static constexpr const char* kLevelSelectScene = "levelselect";
  static constexpr float kHelpTimeScale = 0.0f;

 private:
  void ActivateControlSet();
  // The desktop set gives way to the touch set while fingers play.
  void FollowDevice();
  void RefreshRectsOnResize();
  void ClearControls();
  void DealControlSet0();
  void DealControlSet1();
  void ShowHelpOnFirstBattle();
  bool DealHelp();
  // The help's page for the device in use (the player may pick up the pad
  // while reading).
  void ShowHelpPage();
  void DealPaused();
  void DealEscape();
  void DealEnter();
  void DealKeys();
  void PauseWhenAway();
  void AimWithPad(float walking);
  void AimWithMouse();
  void DealWeaponKeys();
  bool TakeSlot(int slot);
  void DealExitConfirm();
  void DealRevive();
  void AskGiveUp();
  void KeepFighting();
  void DealGiveUp();
  // Time runs again, unless a help page still holds the fight.
  void FightOn();
  dm::ScreenPicture* WeaponInHandButton() const;
  void LeaveBattle();
  bool DealPause();
  void OpenWeaponPanel();
  void ChooseWeapon();
  bool TakeWeapon(size_t button);
  void EaseWeaponPanelOut();
  void EaseWeaponPanelIn();
  void Pause();
  void Resume();
  static void SetActive(const dm::ObjectRef& object, bool active);
  static void Push(const dm::Ref<TextureControler>& face);
  static void Push(const dm::Ref<TextureControler>& face, int frames);
  dm::Rect RectOf(const dm::Ref<dm::ScreenPicture>& picture) const;

  bool Landed(const dm::Ref<dm::ScreenPicture>& picture);

  glm::ivec2 cachedScreen_{0};
  bool leaving_ = false;
  int phaseSeen_ = 0;  // the state when this frame's touches began
  glm::vec2 padAim_{1.0f, 0.0f};
  bool padAimed_ = false;
  std::vector<int> shopOrder_;
  bool helpUnderPause_ = false;
  dm::Ref<Gun> buttonWeapon_;  // the weapon set 0's button shows
};

}  // namespace dunmarch
