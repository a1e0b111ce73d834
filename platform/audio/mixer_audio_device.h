#pragma once
// The speakers, through SDL2_mixer. Channel 0 is kept for the music track;
// the others mix effects. Clips are handed to the mixer without copying
// (Mix_QuickLoad_RAW), so the device holds every clip it has played until it
// closes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

struct Mix_Chunk;

namespace dm {

class MixerAudioDevice : public AudioDevice {
 public:
  static constexpr int kEffectChannels = 32;

  // Opens the sound device in the clips' format. Returns null with a message
  // when there is no device.
  static std::unique_ptr<MixerAudioDevice> Open(std::string& error);
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  VoiceId PlayEffect(const AudioClipPtr& clip, float volume, bool loop) override;
  void StopEffect(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void PlayMusic(const AudioClipPtr& clip, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void SetSuspended(bool suspended) override;

 private:
  MixerAudioDevice() = default;
  struct Cached {
    AudioClipPtr clip;  // keeps the samples alive while the mixer reads them
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
  // The channel of a voice that is still the latest playing on it, or -1.
  int ChannelOf(VoiceId voice) const;

  std::map<const AudioClip*, Cached> chunks_;
  std::vector<uint32_t> generation_;
  bool suspended_ = false;  // per channel, of the latest voice started on it
};

}  // namespace dm
