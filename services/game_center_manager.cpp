#include "services/game_center_manager.h"

#include "platform/core/log.h"

namespace dunmarch {

void GameCenterManager::ReportAchivement(const std::string& name, float rate) {
  dm::log::Info("achievement " + name + ": " + std::to_string(static_cast<int>(rate)) + "%");
}

}  // namespace dunmarch
