#pragma once
// The game's sound set as data (content/audio/sounds.json): the effects the
// game plays by name (each row's clip, defined as a "sound effect" for the
// start-up check) and how loud, the explosion
// variants, and the music tracks by index with their levels. The songs
// themselves are pattern files next to it (content/audio/music/*.json).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/synth_sequencer.h"
#include "platform/content/content_check.h"

namespace dunmarch {

struct EffectClip {
  std::string clip;  // a sound of the game's (game_sounds.h), checked as a "sound" name
  float volume = 1.0f;
};

struct MusicTrack {
  dm::synth::Song song;
  float volume = 1.0f;
  uint64_t patternKey = 0;  // names the pattern file's bytes (MusicCache::KeyOf); 0 none
};

struct SoundContent {
  // What each "effects" row's clip is defined as: the sounds the game's code
  // plays (sounds::kPlayedByCode) are used as this kind.
  static constexpr const char* kPlayedSound = "sound effect";
  static constexpr int kExplosionCount = 3;  // at least
  static constexpr int kMusicCount = 6;      // three battles, defeat, victory, menu

  std::vector<EffectClip> effects;
  std::vector<EffectClip> explosions;
  std::vector<MusicTrack> music;

  // Song paths in the file are relative to the file's folder.
  static bool Load(const std::string& path, SoundContent& out, dm::ContentCheck& check);
  static bool FromJson(const nlohmann::json& doc, const std::string& shownName,
                       const std::string& folder, SoundContent& out, dm::ContentCheck& check);
};

}  // namespace dunmarch
