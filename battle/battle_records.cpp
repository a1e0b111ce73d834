/*
 * Counts the seconds of a battle until it is won or the mech falls, then on destruction offers the
 * kills and seconds to the saved records of the current level.
 */
#include "battle/battle_records.h"

#include <cmath>

#include "battle/game_manager.h"
#include "game/global_data.h"
#include "game/saved_keys.h"
#include "platform/core/engine.h"
#include "player/player.h"

namespace dunmarch {

void BattleRecords::Update() {
  // Only while the fight goes on: a won battle's slow motion is not survival.
  const GameManager* m = manager.get();
  if (m == nullptr || m->isWin) return;
  if (const Player* mech = m->player.get(); mech != nullptr && mech->isDead) return;
  seconds += engine().time().deltaTime();
}

void BattleRecords::OnDestroy() {
  const GameManager* m = manager.get();
  if (m == nullptr) return;
  const int level = GlobalData::curLevel;
  // Outside levels 0 to 10 nothing is saved.
  if (level < 0 || level > 10) return;
  dm::KeyValueStore& store = engine().store();
  SavedKeys::RaiseRecord(store, SavedKeys::kRecordKills, level, m->curKill);
  // Whole seconds are stored, rounded down: 59.9 becomes 59.
  SavedKeys::RaiseRecord(store, SavedKeys::kRecordSeconds, level,
                         static_cast<int32_t>(std::floor(seconds)));
}

}  // namespace dunmarch
