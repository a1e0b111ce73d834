#pragma once
// A device that makes no sound but keeps a record of every request, and lets
// one-shot effects end once their length of real time has passed. Headless
// runs and tests use it.
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace dm {

struct AudioEvent {
  enum class Kind { kPlayEffect, kStopEffect, kPlayMusic, kStopMusic };
  Kind kind;
  std::string clip;  // empty for kStopMusic
  float volume = 1.0f;
  bool loop = false;
  friend bool operator==(const AudioEvent&, const AudioEvent&) = default;
};

class SilentAudioDevice : public AudioDevice {
 public:
  static constexpr int kVoices = 32;

  VoiceId PlayEffect(const AudioClipPtr& clip, float volume, bool loop) override;
  void StopEffect(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void PlayMusic(const AudioClipPtr& clip, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override { musicVolume_ = volume; }
  void SetLevels(const MixLevels& levels) override { levels_ = levels; }
  const MixLevels& levels() const { return levels_; }
  void Advance(float seconds) override;
  void SetSuspended(bool suspended) override { suspended_ = suspended; }
  bool suspended() const { return suspended_; }

  // The record keeps the latest requests only: headless runs and machines
  // without speakers play for hours, and a record of everything would grow
  // with every shot. When full, the older half goes.
  static constexpr size_t kMaxEvents = 4096;
  const std::vector<AudioEvent>& events() const { return events_; }
  // Requests dropped from the front of the record since the last clear.
  size_t droppedEvents() const { return dropped_; }
  void ClearEvents() {
    events_.clear();
    dropped_ = 0;
  }
  int playingEffects() const;
  // The music track now playing, or null.
  const AudioClip* music() const { return music_.get(); }
  float musicVolume() const { return musicVolume_; }

 private:
  struct Voice {
    VoiceId id = 0;
    AudioClipPtr clip;
    float remaining = 0.0f;
    float volume = 1.0f;
    bool loop = false;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  void Record(AudioEvent event);

  Voice voices_[kVoices];
  VoiceId nextId_ = 1;
  AudioClipPtr music_;
  float musicVolume_ = 1.0f;
  MixLevels levels_;
  std::vector<AudioEvent> events_;
  size_t dropped_ = 0;
  bool suspended_ = false;
};

}  // namespace dm
