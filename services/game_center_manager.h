#pragma once
// Achievements and leaderboards. This platform has no such service: every
// report is only written to the log, so the game's calls stay in place.
#include <string>

namespace dunmarch {

class GameCenterManager {
 public:
  static void ShowLeaderBoard() {}
  static void ShowAchievements() {}
  static void ReportScore(long long /*score*/, const std::string& /*id*/) {}
  static void ReportAchivement(const std::string& name, float rate);
};

}  // namespace dunmarch
