#pragma once
// One level of the game: name, scenery, which robots come and how fast and
// strong they are, the goal of each mode, the occupation gain per win, the
// big waves, the take-over award and the pickup settings. The rows live in
// content/levels/levels.json.
#include <array>
#include <string>
#include <vector>

namespace dunmarch {

struct LevelDiffData {
  std::array<std::string, 2> levelName;  // English, Chinese
  int levelTextureType = 0;
  std::vector<int> randomEnemyArray;
  float enemyCreatDelay = 0.0f;
  float enemyHPMulit = 0.0f;
  float enemySpeedMulit = 0.0f;
  float enemyAttackMulit = 0.0f;
  float enemyMoneyMulit = 0.0f;
  int maxEnemyCount = 0;  // kept with the row; nothing reads it
  int killModeTotal = 100;
  float runModeTotal = 200.0f;
  float survModeTotal = 100.0f;
  int occupyAddMin = 0;  // inclusive
  int occupyAddMax = 0;  // exclusive
  bool haveBigWave = false;
  std::vector<int> bigWaveType{0, 1, 2, 3, 4};
  float bigWaveTime = 10.0f;
  int bigWaveCount = 10;
  std::array<std::string, 2> awardName;
  int awardGem = 0;
  int awardWeapon = 0;
  float bonusRate = 0.05f;
  float bounsMoney = 200.0f;
};

}  // namespace dunmarch
