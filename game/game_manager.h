#pragma once
// The one battle manager of the "maingame" scene. It applies the level's
// difficulty when the battle starts, counts kills and money, checks the goal
// each frame and writes the progress text, ends the battle in a win or a
// loss, and credits the battle's money to the store when the scene ends,
// however the battle was left.
//
// The mech, its controller, the battle interface and the windows come with
// later parts of the game; their references are declared here so that those
// parts only have to be placed in the scene.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/enemy_data.h"
#include "game/enemy_spawner.h"
#include "game/level_diff_data.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/template.h"

namespace dm {
class ScreenText;
}

namespace dunmarch {

class CameraControler;
class ammoBar;

class GameManager : public dm::Component {
 public:
  static constexpr int kKillMode = 0;
  static constexpr int kAdvanceMode = 1;
  static constexpr int kSurviveMode = 2;
  static constexpr int kEndlessMode = 99;

  // Scene references.
  dm::ObjectRef playerTF;  // the mech's object; the walking stand-in until the mech exists
  dm::Ref<CameraControler> mainCameraControler;
  dm::Ref<EnemySpawner> enemyCreater;
  dm::Ref<EnemyData> enemyData;
  dm::ObjectRef enemyParentTF;
  dm::ObjectRef resultWindow;
  dm::ObjectRef reviveWindow;
  // The ammo readout of the weapon in hand, placed by the battle HUD.
  dm::Ref<dm::ScreenText> bulletCountText;
  dm::Ref<ammoBar> playerUsingWeaponAmmoBarSpt;

  std::vector<LevelDiffData> levelDiffDatas;
  std::vector<int> weaponIndexArray;

  // Goal and score.
  bool isWin = false;
  int curKill = 0;
  int totalKill = 0;
  float curRun = 0.0f;
  float totalRun = 0.0f;
  float curSurv = 0.0f;
  float totalSurv = 0.0f;
  int thisLevelMoney = 0;

  float newEnemyZOffset = 0.1f;

  const dm::Template* bonusTemplate = nullptr;
  float bonusRate = 0.0f;
  int bonusMoney = 0;

  std::array<std::string, 2> winTitleString{"YOU WIN", "战斗胜利"};
  std::array<std::string, 2> loseTitleString{"YOU LOSE", "战斗失败"};

  // What the progress text shows, and the result window's title and lines,
  // kept for the interface that draws them.
  std::string progressString;
  std::string resultTitle;
  std::string resultText;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void CheckWin();
  void OneDown(int money, const glm::vec3& pos);
  void GenEnemy(int enemyIndex, const glm::vec3& enemyPos);
  void SetUpLevelDiffcult();
  dm::Routine WinLogic();
  void LoseLogic();
  dm::Routine ReviveLogic();

  void PlayerEatMoney(int big);
  // A count of -1 (unlimited) shows no number and a nearly full bar.
  void ChangeBulletText(float count, float maxAmmo);
  void MainCameraShake(float shakePow);
  void MainCameraWeaponShake(float shakePow);

  // The row of the level being fought.
  const LevelDiffData& CurrentRow() const;
  // Nearest whole number, ties to the even neighbour, printed without a fraction.
  static std::string RoundedText(float value);

 private:
  int LevelIndex() const;
  std::string ResultMoneyText() const;
  void StartWin();
};

}  // namespace dunmarch
