#pragma once
// Puts the sound player into a scene: one child object per effect, explosion
// variant and music track, each with its audio source, levels from the sound
// set. Effects are synthesised at once (they are short); music is read from
// the cache or rendered on worker threads, and a track asked for before it is
// ready starts when it is (no frame waits).
#include <string>

#include "audio/sound_content.h"
#include "audio/sound_manager.h"

namespace dm {
class Engine;
}

namespace dunmarch {

SoundManager& CreateSoundManager(dm::Engine& engine, const SoundContent& content);

// For scenes that may be the first of a run (during development, any scene
// started from the command line): makes the player from the sound set read
// at start-up unless a sound player is already alive. Inside a scene build
// the new player wakes, and registers itself, when the build ends.
void EnsureSoundManager(dm::Engine& engine, const SoundContent& content);

}  // namespace dunmarch
