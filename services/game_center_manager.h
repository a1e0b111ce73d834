#pragma once
// Achievements and leaderboards. This platform has no such service: every
// report is only written to the log, so the game's calls stay in place.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class GameCenterManager : public dm::Component {
 public:
  static dm::ObjectRef instance;

  void Awake() override;
  // The reference also names the engine: it must not outlive it.
  void OnDestroy() override;

  static void ShowLeaderBoard() {}
  static void ShowAchievements() {}
  static void ReportScore(long long /*score*/, const std::string& /*id*/) {}
  static void ReportAchivement(const std::string& name, float rate);
  // The shop's three weapon achievements for `owned` weapons; none while
  // nothing is owned. Rates are whole percentages, remainders dropped.
  static void ReportWeaponsOwned(int owned);
};

}  // namespace dunmarch
