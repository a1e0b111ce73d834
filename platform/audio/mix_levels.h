#pragma once
// The player's sound levels: one master, one for the music track and one for
// every effect, each 0 (silent) to 1 (as authored), and a mute that silences
// everything without losing the levels.
namespace dm {

struct MixLevels {
  float master = 1.0f;
  float music = 1.0f;
  float effects = 1.0f;
  bool muted = false;

  float MusicGain() const { return muted ? 0.0f : master * music; }
  float EffectsGain() const { return muted ? 0.0f : master * effects; }
  friend bool operator==(const MixLevels&, const MixLevels&) = default;
};

}  // namespace dm
