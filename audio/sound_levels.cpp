/*
 * Passes the mix levels between the audio system, which holds those in force, and the store, which
 * keeps them for the next run.
 */
#include "audio/sound_levels.h"

#include "game/saved_keys.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace dunmarch::SoundLevels {

dm::MixLevels Current(dm::Engine& engine) {
  return engine.Get<dm::AudioSystem>().levels();
}

void Load(dm::Engine& engine) {
  engine.Get<dm::AudioSystem>().SetLevels(SavedKeys::SoundLevels(engine.store()));
}

void Set(dm::Engine& engine, const dm::MixLevels& levels) {
  engine.Get<dm::AudioSystem>().SetLevels(levels);
  SavedKeys::WriteSoundLevels(engine.store(), levels);
}

void ToggleMute(dm::Engine& engine) {
  dm::MixLevels levels = Current(engine);
  // Only the flag in a copy is flipped, so unmuting brings back the former levels.
  levels.muted = !levels.muted;
  Set(engine, levels);
  dm::log::Info(levels.muted ? "sound muted" : "sound on");
}

}  // namespace dunmarch::SoundLevels
