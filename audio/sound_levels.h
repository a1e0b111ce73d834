#pragma once
// The player's sound levels (master, music, effects) and the mute: kept in
// the store and heard at once. The options screen's sliders and the mute key
// change them through here.
#include "platform/audio/mix_levels.h"

namespace dm {
class Engine;
}

namespace dunmarch::SoundLevels {

// What the player hears now.
dm::MixLevels Current(dm::Engine& engine);
// Applies the stored levels (start of the run).
void Load(dm::Engine& engine);
// Applies `levels` at once and writes them to the store.
void Set(dm::Engine& engine, const dm::MixLevels& levels);
// Mutes or unmutes everything; the levels themselves stay.
void ToggleMute(dm::Engine& engine);

}  // namespace dunmarch::SoundLevels
