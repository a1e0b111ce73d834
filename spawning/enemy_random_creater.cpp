/*
 * Counts down a spawn delay each frame and, when it runs out, tries to place one enemy; a second
 * countdown switches those attempts over to the big wave list for a while. ApplyLevelRow fills the
 * lists, delays and limits that Update works from. SpawnAttempt picks a side, a ground point and a
 * type, then hands the last two to the shared `manager`, which does the making. SurvModeDiffAdd
 * shortens the base delay and raises modifiers kept in GlobalData, so its effect reaches beyond
 * this object.
 */
#include "spawning/enemy_random_creater.h"

#include <algorithm>
#include <string>

#include "enemies/enemy.h"
#include "game/battle_services.h"
#include "game/enemy_data.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace dunmarch {

dm::Ref<BattleServices> EnemyRandomCreater::manager;

void EnemyRandomCreater::ClearShared() {
  manager = nullptr;
}

// Sets the caster's depth once. SpawnAttempt later rewrites its x alone, so the rays rely on this
// z and on the height the caster was placed at.
void EnemyRandomCreater::Awake() {
  if (dm::GameObject* caster = groundTestCaster.get()) {
    glm::vec3 p = caster->transform().position();
    p.z = groundDepth;
    caster->transform().setPosition(p);
  }
}

// A type the catalogue does not hold could never be made; it is dropped
// from the list once, with a line in the log, instead of wasting draws.
std::vector<int> EnemyRandomCreater::KnownTypes(const std::vector<int>& types,
                                                const char* list) const {
  const BattleServices* m = manager.get();
  const EnemyData* catalogue = m != nullptr ? m->EnemyCatalogue() : nullptr;
  // With no catalogue to check against, the list passes unfiltered rather than empty.
  if (catalogue == nullptr) return types;
  const int known = static_cast<int>(catalogue->enemyTemplate.size());
  std::vector<int> kept;
  for (int type : types) {
    const bool made = type >= 0 && type < known && catalogue->enemyTemplate[type].build;
    if (made) {
      kept.push_back(type);
    } else {
      dm::log::Warn(std::string("EnemyRandomCreater: ") + list + " names enemy type " +
                    std::to_string(type) + ", which the catalogue does not hold; skipped");
    }
  }
  return kept;
}

void EnemyRandomCreater::ApplyLevelRow(const LevelDiffData& row) {
  enemyType = KnownTypes(row.randomEnemyArray, "randomEnemyArray");
  brushCD = row.enemyCreatDelay;
  haveBigWave = row.haveBigWave;
  bigWaveType = KnownTypes(row.bigWaveType, "bigWaveType");
  bigWaveCount = row.bigWaveCount;
  bigWaveCountMax = row.bigWaveCount;
  bigWaveBetweenCur = row.bigWaveTime;
  bigWaveBetween = row.bigWaveTime;
  maxEnemyCount = row.maxEnemyCount;
}

void EnemyRandomCreater::Update() {
  const float dt = engine().time().deltaTime();
  curBrushCD -= dt;
  // A wave that EngageBigWave starts in this frame is first seen by the next attempt, which still
  // waits out the delay already running in curBrushCD.
  if (curBrushCD <= 0.0f) SpawnAttempt();
  EngageBigWave(dt);
}

int EnemyRandomCreater::LiveEnemyCount() const {
  int alive = 0;
  engine().FindObjectsWithTag("Enemy", liveScratch_);
  for (dm::GameObject* o : liveScratch_) {
    const Enemy* enemy = o->GetComponent<Enemy>();
    if (enemy == nullptr || enemy->imAlive) ++alive;
  }
  return alive;
}

void EnemyRandomCreater::SpawnAttempt() {
  dm::Engine& e = engine();
  const std::vector<int>* pool = &enemyType;
  if (bigWaving) {
    curBrushCD = kBigWaveStep;
    bigWaveCount -= 1;
    // The flag may drop here, yet this attempt still draws from bigWaveType: a count of 10 gives
    // ten wave attempts. Attempts that find no ground or meet the live limit use up the count too.
    if (bigWaveCount <= 0) bigWaving = false;
    pool = &bigWaveType;
  } else {
    // A brushCD of 2 gives a wait between 1 and 3 seconds.
    curBrushCD = brushCD * e.random().Range(0.5f, 1.5f);
  }
  const float r = e.random().Value();
  dm::GameObject* caster = groundTestCaster.get();
  dm::GameObject* cam = cameraTF.get();
  if (caster == nullptr || cam == nullptr) return;
  const float cameraX = cam->transform().position().x;
  glm::vec3 at = caster->transform().position();
  at.x = r < creatLeftRate ? cameraX - cameraDis : cameraX + cameraDis;
  caster->transform().setPosition(at);
  groundCastRay = caster->transform().up();
  const std::optional<dm::RaycastHit> hit =
      e.Get<dm::PhysicsWorld>().Raycast(at, groundCastRay, kRayLength, groundCastLayer);
  if (!hit) return;  // no ground under the column: never a robot in the air
  groundCastRayHit = *hit;
  if (pool->empty()) return;
  if (maxEnemyCount > 0 && LiveEnemyCount() >= maxEnemyCount) return;
  const int k = e.random().Range(0, static_cast<int>(pool->size()));
  if (BattleServices* m = manager.get()) m->GenEnemy((*pool)[static_cast<size_t>(k)], hit->point);
}

void EnemyRandomCreater::EngageBigWave(float amount) {
  if (!haveBigWave) return;
  bigWaveBetweenCur -= amount;
  if (bigWaveBetweenCur > 0.0f) return;
  bigWaving = true;
  bigWaveBetweenCur = bigWaveBetween;
  bigWaveCount = bigWaveCountMax;
}

void EnemyRandomCreater::SurvModeDiffAdd() {
  const float d = survModeDiffAdd;
  brushCD *= d;
  // With d at 0.99, one call adds 0.0015 to the health and speed modifiers and 0.01 to the attack
  // modifier, up to their caps.
  GlobalData::enemyHPModifer = std::min(GlobalData::enemyHPModifer + (1.0f - d) * 0.15f, 1.5f);
  GlobalData::enemyAttackModifer = std::min(GlobalData::enemyAttackModifer + (1.0f - d), 2.5f);
  GlobalData::enemySpeedModifer =
      std::min(GlobalData::enemySpeedModifer + (1.0f - d) * 0.15f, 1.5f);
}

}  // namespace dunmarch
