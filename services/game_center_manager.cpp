/*
 * Logs achievement reports and keeps the best percentage of the three weapon medals in the saved
 * store, reached through the live instance that Awake sets.
 */
#include "services/game_center_manager.h"

#include <algorithm>

#include "game/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace dunmarch {

dm::ObjectRef GameCenterManager::instance;

void GameCenterManager::Awake() {
  instance = &gameObject();
}

void GameCenterManager::OnDestroy() {
  // Another object's Awake may have taken the reference since; then it must stay.
  if (instance.get() == &gameObject()) instance = nullptr;
}

void GameCenterManager::ReportAchivement(const std::string& name, float rate) {
  dm::log::Info("achievement " + name + ": " + std::to_string(static_cast<int>(rate)) + "%");
  // The game's own medals: each of the shop's reports keeps its best.
  const dm::GameObject* self = instance.get();
  const std::string prefix = "Dunmarch_weapon_";
  // Just one character may follow the prefix, so a name ending in 10 is only logged.
  if (self == nullptr || name.rfind(prefix, 0) != 0 || name.size() != prefix.size() + 1) return;
  const int medal = name.back() - '0';
  if (medal < 0 || medal > 2) return;
  const auto percent = static_cast<int32_t>(std::clamp(rate, 0.0f, 100.0f));
  SavedKeys::RaiseRecord(self->engine().store(), SavedKeys::kMedal, medal, percent);
}

// Three weapons give 60, 37 and 30; nine give 180 for the first, logged so but clamped to 100 for
// the medal.
void GameCenterManager::ReportWeaponsOwned(int owned) {
  if (owned <= 0) return;
  ReportAchivement("Dunmarch_weapon_0", static_cast<float>(owned * 100 / 5));
  ReportAchivement("Dunmarch_weapon_1", static_cast<float>(owned * 100 / 8));
  ReportAchivement("Dunmarch_weapon_2", static_cast<float>(owned * 100 / 10));
}

}  // namespace dunmarch
