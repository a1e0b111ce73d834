#pragma once
// Sound for the whole engine: effects mixed on voices, and one music track at
// a time, looping. It starts on a silent device that records what was played;
// a windowed run switches to the speakers with OpenSpeakers(). Headless runs
// never open a sound device.
//
// Music switches without restarting: asking for the track that is already
// playing leaves it playing from where it is.
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/core/system.h"

namespace dm {

class Engine;
class SilentAudioDevice;

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  // Moves to the speakers. On failure logs why, keeps the silent device and
  // returns false.
  bool OpenSpeakers();
  void UseDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& device() { return *device_; }
  // The recording device, when sound is silent (tests read its events).
  SilentAudioDevice* silentDevice();

  VoiceId PlayEffect(const AudioClipPtr& clip, float volume = 1.0f, bool loop = false);
  void StopEffect(VoiceId voice) { device_->StopEffect(voice); }
  bool IsPlaying(VoiceId voice) const { return device_->IsPlaying(voice); }
  void SetVolume(VoiceId voice, float volume) { device_->SetVolume(voice, volume); }

  void PlayMusic(const AudioClipPtr& clip, float volume = 1.0f);
  void StopMusic();
  // The track now playing, or null.
  const AudioClipPtr& music() const { return music_; }
  void SetMusicVolume(float volume) {
    musicVolume_ = volume;
    device_->SetMusicVolume(volume);
  }

  // The player's levels and mute, kept across devices.
  void SetLevels(const MixLevels& levels) {
    levels_ = levels;
    device_->SetLevels(levels);
  }
  const MixLevels& levels() const { return levels_; }

  // Sound stops while the window is in the background or minimised and goes
  // on from where it was when the player comes back; effects asked for in
  // the meantime are not played.
  bool suspended() const { return suspended_; }

  void EndFrame() override;

 private:
  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  AudioClipPtr music_;
  float musicVolume_ = 1.0f;
  MixLevels levels_;
  bool suspended_ = false;
};

}  // namespace dm
