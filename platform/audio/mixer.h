#pragma once
// The game's own mixer: effects on 32 voices and one looping music track,
// summed in floating point with the player's levels, then through the output
// bus's limiter, so a pile of explosions comes out loud but never clipped.
// It makes no sound by itself: the speakers (SpeakerAudioDevice) pull frames
// from it on SDL's audio thread, and headless runs and tests pull them with
// Render to hear exactly what a player would.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/limiter.h"
#include "platform/audio/mix_levels.h"

namespace dm {

class Mixer : public AudioDevice {
 public:
  static constexpr int kVoices = 32;

  Mixer();
  VoiceId PlayEffect(const AudioClipPtr& clip, float volume, bool loop) override;
  void StopEffect(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void PlayMusic(const AudioClipPtr& clip, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override { musicVolume_ = volume; }
  void SetLevels(const MixLevels& levels) override { levels_ = levels; }
  void SetSuspended(bool suspended) override { suspended_ = suspended; }

  // Mixes the next `frames` stereo frames into `out` (interleaved). A held
  // mixer gives silence and keeps every voice where it was.
  void Render(int16_t* out, int frames);
  const Limiter& limiter() const { return limiter_; }
  const MixLevels& levels() const { return levels_; }

 protected:
  // Sees each block's music and effects buses (levels applied, before they
  // are summed and limited), for meters.
  virtual void Tap(const float* /*music*/, const float* /*effects*/, int /*frames*/) {}

 private:
  struct Voice {
    VoiceId id = 0;  // 0: free
    AudioClipPtr clip;
    size_t frame = 0;
    float volume = 1.0f;
    bool loop = false;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  // Adds `voice` into the float buffer; returns false once it has ended.
  static bool MixVoice(Voice& voice, float gain, float* into, int frames);

  Voice voices_[kVoices];
  Voice music_;
  VoiceId nextId_ = 1;
  float musicVolume_ = 1.0f;
  MixLevels levels_;
  bool suspended_ = false;
  Limiter limiter_;
  std::vector<float> music_bus_;
  std::vector<float> effects_bus_;
};

// A mixer that renders as the game's real time passes (Advance), for
// headless runs that must hear the game: tests meter what comes out.
class OfflineMixer : public Mixer {
 public:
  using Sink = std::function<void(const int16_t* interleaved, int frames)>;
  using BusSink = std::function<void(const float* music, const float* effects, int frames)>;
  explicit OfflineMixer(Sink sink, BusSink buses = {})
      : sink_(std::move(sink)), buses_(std::move(buses)) {}
  void Advance(float seconds) override;

 protected:
  void Tap(const float* music, const float* effects, int frames) override {
    if (buses_) buses_(music, effects, frames);
  }

 private:
  Sink sink_;
  BusSink buses_;
  double owed_ = 0.0;  // frames of time passed but not yet rendered
  std::vector<int16_t> block_;
};

}  // namespace dm
