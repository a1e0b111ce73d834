#pragma once
// What the battle asks of the random spawner: take the level's spawning
// settings at battle start, grow harder per kill in the endless battle, and
// spawn at a distance from the camera that keeps robots out of view (the
// window's shape sets it). The spawning folder's `EnemyRandomCreater`
// derives from this.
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
  // `cameraDis`: how far ahead of or behind the camera robots appear.
  virtual void SetCameraDistance(float distance) = 0;
};

}  // namespace dunmarch
