#pragma once
// The level select ("levelselect"). One level at a time glides under the
// map's sight, with its name, difficulty picture, the goal of each of the
// three modes, its occupation and whether it may be played: level 0 always,
// every other level once the one before it is fully occupied. From here the
// player picks a mode and starts the battle, starts the endless battle once
// the fifth level is fully occupied, or goes to the shop or the menu. It
// hands out the award of a level a battle has just fully occupied, and shows
// a two-page help on the first visit.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "controls/control_device.h"
#include "controls/touch_screen.h"
#include "game/level_diff_data.h"
#include "platform/core/ref.h"
#include "platform/render/texture.h"
#include "platform/ui/rect.h"

namespace dm {
class ScreenPicture;
class ScreenText;
}  // namespace dm

namespace dunmarch {

class LevelSelectManager : public TouchScreen {
 public:
  static constexpr int kModes = 3;
  static constexpr int kEndlessLevel = 10;
  static constexpr int kEndlessMode = 99;
  static constexpr int kSurvivalOpener = 4;  // the level whose occupation earns the endless battle

  std::vector<LevelDiffData> levelData;
  // The level on show; kept for the whole run.
  static int curLevel;
  int maxLevel = 9;
  int curMode = 0;
  std::vector<int> occupyLevel;
  std::vector<dm::TexturePtr> diffTexture;
  dm::ObjectRef mapTF;
  std::vector<glm::vec2> mapPos;
  float mapDepth = 10.0f;  // the map lies behind everything else of the screen
  // When given, `mapPos` follows the window: each level's place on the map
  // (pixels from the map's lower-left corner) is put under the sight (a
  // screen fraction) whatever the window's size.
  std::vector<glm::vec2> mapSites;
  glm::vec2 sight{0.5f};

  dm::ObjectRef levelUnlockGroup;
  dm::ObjectRef levelLockGroup;
  dm::ObjectRef modeGroup;
  dm::ObjectRef awardGroup;
  dm::ObjectRef waitGroup;

  dm::Ref<dm::ScreenPicture> levelPlusBut;
  dm::Ref<dm::ScreenPicture> levelMinuBut;
  std::vector<dm::Ref<dm::ScreenPicture>> modeBut;
  dm::Ref<dm::ScreenPicture> playBut;
  dm::Ref<dm::ScreenPicture> lockBut;
  dm::Ref<dm::ScreenPicture> toupgradeBut;
  dm::Ref<dm::ScreenPicture> exitBut;
  dm::Ref<dm::ScreenPicture> survBut;
  dm::Ref<dm::ScreenPicture> diffGUI;
  dm::Ref<dm::ScreenPicture> occupyStatusImage;
  dm::Ref<dm::ScreenPicture> helpShower;
  dm::Ref<dm::ScreenPicture> loadingPage;
  dm::TexturePtr statusYes;
  dm::TexturePtr statusNo;
  // Each help page drawn for every device (the controls in use), in
  // English and Chinese.
  ByDevice<dm::TexturePtr> helpPage1;
  ByDevice<dm::TexturePtr> helpPage2;

  dm::Ref<dm::ScreenText> levelText;
  dm::Ref<dm::ScreenText> modeText;
  std::array<dm::Ref<dm::ScreenText>, kModes> modeInfo;
  dm::Ref<dm::ScreenText> occupyInfo;
  dm::Ref<dm::ScreenText> awardText;

  dm::Rect levelPlusRect;
  dm::Rect levelMinuRect;
  std::vector<dm::Rect> modeRect;
  dm::Rect playRect;
  dm::Rect toupgradeRect;

  int helpIndex = 0;
  bool tempbol = false;
  static int controlphase;

  std::array<std::string, 2> occupy{"■OCCUPY\n", "■占领度\n"};
  std::array<std::string, 2> modeNameKillBegin{"Kill\n", "击毁\n"};
  std::array<std::string, 2> modeNameKillEnd{" robots.", " 台机器人"};
  std::array<std::string, 2> modeNameRunBegin{"Advance\n", "前进\n"};
  std::array<std::string, 2> modeNameRunEnd{" meters.", " 米"};
  std::array<std::string, 2> modeNameTimeBegin{"Survive for\n", "生存\n"};
  std::array<std::string, 2> modeNameTimeEnd{" seconds.", " 秒"};

  void Awake() override;
  void Update() override;
  void dealcontrol() override;

  bool CheckCurLevelCouldPlay();

  // The buttons shown now, for the keyboard's and gamepad's highlight.
  std::vector<dm::ScreenPicture*> PadTargets() override;
  // The help page, the mode choice or a panel, while shown; the mode
  // choice opens on its first mode.
  const void* TopWindow() override;
  dm::ScreenPicture* DefaultButton() override;

 private:
  void LoadOccupation();
  void MeasureRects();
  void PlaceSites();
  void RefreshLevel();
  void HandAward();
  void ShowFirstHelp();
  // The help's page for the device in use, turned as the player switches.
  void ShowHelpPage();
  bool DealOverlays();
  bool ChooseMode();
  void StepLevel(int step);
  void StartEndless();
  void StartBattle();
  void GlideMap();
  bool Touched(const dm::Ref<dm::ScreenPicture>& button);
  const LevelDiffData* Row(int level) const;

  glm::ivec2 screenMeasured_{0};
};

// "%g"-style text of a float: at most 7 significant digits, no trailing zeros.
std::string ShortFloat(float value);

}  // namespace dunmarch
