#pragma once
// A window over a screen takes presses only once it has been up a moment
// (TouchScreen::kWindowGraceSeconds); test helpers that press buttons wait
// this many frames first, as a player's hand would.
#include "controls/touch_screen.h"

namespace dunmarch::testing {

inline constexpr int kWindowSettleFrames =
    static_cast<int>(TouchScreen::kWindowGraceSeconds * 60.0f) + 1;

}  // namespace dunmarch::testing
