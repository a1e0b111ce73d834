#pragma once
// The speakers: SDL's audio device pulling frames from our Mixer on its own
// thread. Every request from the game takes the device's lock, so the mix
// never sees a voice half changed.
#include <memory>
#include <string>

#include "platform/audio/mixer.h"

namespace dm {

class SpeakerAudioDevice : public AudioDevice {
 public:
  static constexpr int kEffectVoices = Mixer::kVoices;

  // Opens the sound device in the clips' format. Returns null with a message
  // when there is no device.
  static std::unique_ptr<SpeakerAudioDevice> Open(std::string& error);
  ~SpeakerAudioDevice() override;
  SpeakerAudioDevice(const SpeakerAudioDevice&) = delete;
  SpeakerAudioDevice& operator=(const SpeakerAudioDevice&) = delete;

  VoiceId PlayEffect(const AudioClipPtr& clip, float volume, bool loop) override;
  void StopEffect(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void PlayMusic(const AudioClipPtr& clip, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void SetLevels(const MixLevels& levels) override;
  void SetSuspended(bool suspended) override;

 private:
  SpeakerAudioDevice() = default;
  static void Pull(void* self, unsigned char* stream, int bytes);
  class Lock;

  Mixer mixer_;
  unsigned device_ = 0;
};

}  // namespace dm
