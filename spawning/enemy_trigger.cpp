/*
 * Runs a timed release that a collision or trigger contact switches on: Update counts down and
 * hands one enemy type per expiry to the shared `gameManager`. EnemyWaveData works apart from this
 * and returns a reference to its `temparray`, so a later selection changes what an earlier caller
 * sees.
 */
#include "spawning/enemy_trigger.h"

#include "game/battle_services.h"
#include "platform/core/engine.h"

namespace dunmarch {

dm::Ref<BattleServices> EnemyTrigger::gameManager;

void EnemyTrigger::ClearShared() {
  gameManager = nullptr;
}

void EnemyTrigger::OnCollisionEnter(const dm::Collision&) {
  isActive = true;
}

void EnemyTrigger::OnTriggerEnter(dm::Collider&) {
  isActive = true;
}

void EnemyTrigger::Update() {
  if (!isActive) return;
  curBrushDelay -= engine().time().deltaTime();
  if (curBrushDelay > 0.0f) return;
  curBrushDelay = brushDelay;
  curEnemy += 1;
  // With three entries, two expiries use indexes 1 and 2; the third reaches 3 and ends the run.
  if (curEnemy < static_cast<int>(enemyArray.size())) {
    BattleServices* m = gameManager.get();
    const dm::GameObject* at = brushPos.get();
    if (m != nullptr) {
      m->GenEnemy(enemyArray[static_cast<size_t>(curEnemy)],
                  at != nullptr ? at->transform().position() : transform().position());
    }
    return;
  }
  if (isOneTimeUse) {
    engine().Destroy(gameObject());
    return;
  }
  isActive = false;
  curEnemy = 0;
}

const std::vector<int>& EnemyWaveData::selectArrayFromIndex(int arrayIndex) {
  switch (arrayIndex) {
    case 0:
      temparray = test_flyonly;
      break;
    case 1:
      temparray = test_walkonly;
      break;
    case 2:
      temparray = test_flyandwalk;
      break;
    default:
      break;
  }
  return temparray;
}

}  // namespace dunmarch
