#pragma once
// The game's first screen. On the very first start of an install it fills
// the store (money, gems, the first weapons and their ammunition); then it
// hands over to the main menu at once. It also carries a language panel
// and a welcome panel, which are only reachable while that hand-over is
// pending, or when the layout asks to wait for a language choice.
#include <array>
#include <string>
#include <vector>

#include "controls/touch_screen.h"
#include "platform/core/ref.h"

namespace dm {
class ScreenPicture;
}

namespace dunmarch {

class ChangeScene : public TouchScreen {
 public:
  static constexpr int kPickLanguage = 0;
  static constexpr int kWelcome = 1;

  // Start ammunition of weapons 0 to 9, written at the first start.
  std::array<int, 10> intiAmmo{};
  int controlPhase = kPickLanguage;
  dm::Ref<dm::ScreenPicture> englishBut;
  dm::Ref<dm::ScreenPicture> chineseBut;
  dm::ObjectRef langSelectGroup;
  dm::ObjectRef welcomeGroup;

  // The rest of the first-start grants (layout data).
  int startMoney = 10000;
  int startGem = 10;
  std::vector<int> startWeapons{0, 1, 2};
  // false: the screen waits for a language pick instead of going on at once.
  bool goStraightToMenu = true;
  // Where the screen hands over: the menu, or a development battle.
  std::string menuScene = "menu";

  void Awake() override;
  void Update() override;
  void dealcontrol() override;
  // Keys and pad: the arrows step between the language buttons, and the
  // welcome panel goes on with Enter, Space or A as with a tap.
  const void* TopWindow() override;
  std::vector<dm::ScreenPicture*> PadTargets() override;

 private:
  void PickLanguage(int lang);
};

}  // namespace dunmarch
