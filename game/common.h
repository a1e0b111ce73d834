#pragma once
// The battle interface's state numbers (`controlphase`). Menu screens keep
// their own state number at 0 and do not use these.
#include "platform/core/component.h"

namespace dunmarch {

class Common : public dm::Component {
 public:
  static constexpr int FIGHT_STATS = 0;
  static constexpr int PAUSED_STATS = 1;
  static constexpr int IS_EXIT_STATS = 2;
  static constexpr int REVIVE_STATS = 4;  // reserved: nothing enters it
  static constexpr int IS_REVIVE_STATS = 5;
  static constexpr int DEAD_STATS = 6;       // reserved: nothing enters it
  static constexpr int IS_GIVEUP_STATS = 7;  // asked over the revive window
  static constexpr int SHOW_WEAPON_STATS = 11;
  static constexpr int CHANGE_WEAPON_STATS = 12;
  static constexpr int CLOSE_WEAPON_STATS = 13;
  // Named here so the battle code need not write them as bare numbers.
  static constexpr int RESULT_STATS = 21;
  static constexpr int TRANSITION_STATS = 123;
};

}  // namespace dunmarch
