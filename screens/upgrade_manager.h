#pragma once
// The weapon shop ("upgrade"). The weapons stand on a vertical strip that
// the player drags (or turns with the mouse wheel); the one nearest the
// middle is selected and its panel shows its name, description, the two
// upgrade lines with their current and next values, its ammunition, and the
// buttons to upgrade a line with money or gems, buy ammunition or unlock the
// weapon with gems. Weapons also unlock once a given level is fully
// occupied. The shop works on a copy of money, gems and the weapon keys and
// writes it back when it is left by its quit button and whenever it refuses
// a purchase.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "controls/touch_screen.h"
#include "game/level_diff_data.h"
#include "platform/core/ref.h"
#include "platform/ui/rect.h"

namespace dm {
class ScreenPicture;
class ScreenText;
}  // namespace dm

namespace dunmarch {

class StandardWeaponData;

class UpgradeManager : public TouchScreen {
 public:
  int money = 0;
  int gem = 0;
  int maxBeatLevel = 0;
  int maxLevel = 10;
  std::vector<dm::Ref<StandardWeaponData>> gunData;
  std::vector<LevelDiffData> levelData;
  std::vector<int> gunUpgrade1Level;
  std::vector<int> gunUpgrade2Level;
  std::vector<int> gunAmmo;
  std::vector<int> gunHave;
  // The strip's place in weapon units (0: the first weapon in the middle);
  // kept for the run, so the shop reopens on the weapon last shown.
  static float iconpos;
  static float iconCount;
  float gunIconScrollSpeed = 5.0f;  // weapons per screen height dragged
  float gunIconScrollLength = 9.0f;
  int gunIconSelect = 0;
  int lastGunIconSelect = -1;  // no weapon: the panel is filled in the first frame
  glm::vec2 gunIconLastPos{0.0f};
  bool lastFrameInGunIconRect = false;

  dm::ObjectRef haveWeaponGroup;
  dm::ObjectRef noWeaponGroup;
  dm::ObjectRef tips;

  std::vector<dm::Ref<dm::ScreenPicture>> gunIcon;
  dm::Ref<dm::ScreenPicture> gunIconZone;
  dm::Ref<dm::ScreenPicture> upgradeWithMoneyBut1;
  dm::Ref<dm::ScreenPicture> upgradeWithMoneyBut2;
  dm::Ref<dm::ScreenPicture> upgradeWithGemBut1;
  dm::Ref<dm::ScreenPicture> upgradeWithGemBut2;
  dm::Ref<dm::ScreenPicture> buyAmmoBut;
  dm::Ref<dm::ScreenPicture> unlockWeaponBut;
  dm::Ref<dm::ScreenPicture> quitBut;

  dm::Ref<dm::ScreenText> moneyText;
  dm::Ref<dm::ScreenText> gemText;
  dm::Ref<dm::ScreenText> gunName;
  dm::Ref<dm::ScreenText> gunNameShadow;
  dm::Ref<dm::ScreenText> gunInfo;
  dm::Ref<dm::ScreenText> propName1;
  dm::Ref<dm::ScreenText> propName2;
  dm::Ref<dm::ScreenText> infoText1;
  dm::Ref<dm::ScreenText> infoText2;
  dm::Ref<dm::ScreenText> ammoText;
  dm::Ref<dm::ScreenText> lockText;
  dm::Ref<dm::ScreenText> lockText2;
  dm::Ref<dm::ScreenText> tipsText;
  dm::Ref<dm::ScreenText> upgradeWithMoneyButText1;
  dm::Ref<dm::ScreenText> upgradeWithMoneyButText2;
  dm::Ref<dm::ScreenText> upgradeWithGemButText1;
  dm::Ref<dm::ScreenText> upgradeWithGemButText2;
  dm::Ref<dm::ScreenText> buyAmmoButText;
  dm::Ref<dm::ScreenText> buyAmmoButText2;
  dm::Ref<dm::ScreenText> unlockWeaponButText;

  dm::Rect gunIconRect;
  dm::Rect upgradeWithMoneyRect1;
  dm::Rect upgradeWithMoneyRect2;
  dm::Rect upgradeWithGemRect1;
  dm::Rect upgradeWithGemRect2;
  dm::Rect buyAmmoRect;
  dm::Rect unlockWeaponRect;
  dm::Rect quitRect;
  static int controlphase;

  std::array<std::string, 2> ammoString{"AMMO", "弹药"};
  std::array<std::string, 2> levelString{"lv", "等级"};
  std::array<std::string, 2> upgradeMaxed{"Upgrade Maxed", "已达最高级"};
  std::array<std::string, 2> unlockInfoWithLevel;
  std::array<std::string, 2> unlockInfoWithoutLevel;
  std::array<std::string, 2> noMoney{"No enough money", "金钱不足"};
  std::array<std::string, 2> noGems{"No enough gems", "宝石数量不足"};
  // After a weapon's description: how it fires (its record's fireMode).
  std::array<std::string, 2> firesWhileHeld{"Fires while held.", "按住持续射击。"};
  std::array<std::string, 2> firesOncePerPress{"One shot per press: press again for the next.",
                                               "每按一次射击一发：再按一次发射下一发。"};
  std::array<std::string, 2> unlimited{":  Unlimitted", ":  无穷"};

  // The object the strip's icons move on; their travel, a share of the
  // window's height, keeps to the layout's height on a squarer window.
  dm::ObjectRef stripAnchor;

  void Awake() override;
  void Update() override;
  void dealcontrol() override;

  void LoadPerf();
  void SavePerf();
  void RefleshMoney();
  void RefleshGunInfo(int index);
  void ShowTips(const std::string& str);

  // The buttons shown now, for the keyboard's and gamepad's highlight.
  std::vector<dm::ScreenPicture*> PadTargets() override;
  // The strip's icons are dragged.
  bool Drags(const dm::ScreenPicture& button) override;
  // The message box, while it is shown.
  const void* TopWindow() override;

 private:
  void MeasureRects();
  void FitStrip();
  void UpdateStrip();
  void Drag();
  void Wrap();
  void PressButtons();
  void BuyUpgrade(int line, bool withGems);
  void BuyAmmo();
  void Unlock();
  void Purchased(const std::string& what);
  void Quit();
  void RefuseMoney();
  void RefuseGems();
  void ShowLine(int line, const StandardWeaponData& d, int index);
  void ShowAmmo(const StandardWeaponData& d, int index);
  void ShowLocked(const StandardWeaponData& d);
  void ReportWeapons() const;
  void ShowIcon(int index);
  int WeaponCount() const { return static_cast<int>(gunData.size()); }
  const StandardWeaponData* Data(int index) const;

  glm::ivec2 screenMeasured_{0};
};

// Rounds to the nearest whole number, halves to the even neighbour.
int RoundHalfEven(float value);
// Leading zeros up to `digits` digits: 10000 in nine shows 000010000.
std::string PadDigits(int value, int digits);

}  // namespace dunmarch
