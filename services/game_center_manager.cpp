/*
 * Publishes its own game object as the shared `instance` and turns a weapon count into achievement
 * percentages for the log.
 */
#include "services/game_center_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace dunmarch {

dm::ObjectRef GameCenterManager::instance;

void GameCenterManager::Awake() {
  instance = &gameObject();
}

void GameCenterManager::OnDestroy() {
  // Cleared only while it still points here, so a late destruction cannot wipe a newer manager's
  // entry.
  if (instance.get() == &gameObject()) instance = nullptr;
}

void GameCenterManager::ReportAchivement(const std::string& name, float rate) {
  dm::log::Info("achievement " + name + ": " + std::to_string(static_cast<int>(rate)) + "%");
}

void GameCenterManager::ReportWeaponsOwned(int owned) {
  if (owned <= 0) return;
  // Three owned weapons report 60, 37 (from 37.5) and 30 percent.
  ReportAchivement("Dunmarch_weapon_0", static_cast<float>(owned * 100 / 5));
  ReportAchivement("Dunmarch_weapon_1", static_cast<float>(owned * 100 / 8));
  ReportAchivement("Dunmarch_weapon_2", static_cast<float>(owned * 100 / 10));
}

}  // namespace dunmarch
