#pragma once
// Keeps the player's own records of a battle when it ends, for whatever
// reason (won, lost, left): the robots destroyed and how long the battle
// lasted in game time (pauses and windows do not count), each per level.
// The main menu's records page shows them.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class GameManager;

class BattleRecords : public dm::Component {
 public:
  dm::Ref<GameManager> manager;
  float seconds = 0.0f;  // game time the battle has lasted so far

  void Update() override;
  void OnDestroy() override;
};

}  // namespace dunmarch
