#pragma once
// The battle's random spawner. At irregular intervals it stands a robot on
// the ground just outside the view, mostly ahead of the mech and sometimes
// behind it; the ground is found by a ray, and a column with no ground (over
// a gap) gets no robot. On its own clock it releases big waves: a fast burst
// from a separate list. In the endless battle every kill makes it faster and
// the robots tougher. It stops adding robots while the level's live-robot
// limit is reached, so a battle cannot pile up more robots than the level
// allows.
#include <vector>

#include <glm/glm.hpp>

#include "game/enemy_spawner.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_types.h"

namespace dunmarch {

class BattleServices;

class EnemyRandomCreater : public EnemySpawner {
 public:
  static constexpr float kRayLength = 200.0f;
  static constexpr float kBigWaveStep = 0.05f;

  // Set by the battle manager when the battle starts.
  static dm::Ref<BattleServices> manager;

  dm::ObjectRef groundTestCaster;
  dm::LayerMask groundCastLayer = 0;
  glm::vec3 groundCastRay{0.0f};  // the direction of the ray cast last
  dm::RaycastHit groundCastRayHit;
  float groundDepth = 0.0f;
  std::vector<int> enemyType;
  dm::ObjectRef cameraTF;
  float cameraDis = 2.0f;
  float brushCD = 1.0f;
  float curBrushCD = 1.0f;
  float creatLeftRate = 0.3f;
  bool haveBigWave = false;
  bool bigWaving = false;
  std::vector<int> bigWaveType;
  int bigWaveCount = 0;
  int bigWaveCountMax = 10;
  float bigWaveBetweenCur = 0.0f;
  float bigWaveBetween = 20.0f;
  float survModeDiffAdd = 0.99f;
  // The level row's live-robot limit; 0 or less is no limit.
  int maxEnemyCount = 0;

  void Awake() override;
  void Update() override;

  void ApplyLevelRow(const LevelDiffData& row) override;
  void SurvModeDiffAdd() override;
  void SetCameraDistance(float distance) override { cameraDis = distance; }
  void EngageBigWave(float amount);
  // Robots alive in the battle now.
  int LiveEnemyCount() const;

  static void ClearShared();

 private:
  void SpawnAttempt();
  std::vector<int> KnownTypes(const std::vector<int>& types, const char* list) const;

  mutable std::vector<dm::GameObject*> liveScratch_;  // kept so counting allocates nothing
};

}  // namespace dunmarch
