#pragma once
// What the battle manager asks of the random spawner: take the level's
// spawning settings at battle start, and grow harder per kill in the endless
// battle. The spawning folder's `EnemyRandomCreater` derives from this.
#include <vector>

#include "game/level_diff_data.h"
#include "platform/core/component.h"

namespace dunmarch {

class EnemySpawner : public dm::Component {
 public:
  // enemyType, brushCD, haveBigWave, bigWaveType, bigWaveCount(Max) and
  // bigWaveBetween(Cur) from the row.
  virtual void ApplyLevelRow(const LevelDiffData& row) = 0;
  virtual void SurvModeDiffAdd() = 0;
};

}  // namespace dunmarch
