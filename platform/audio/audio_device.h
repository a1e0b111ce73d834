#pragma once
// Where sound goes: the speakers (SpeakerAudioDevice, our Mixer) or nowhere
// (SilentAudioDevice, which still records what was asked of it). Effects play
// on voices that mix together; music is one looping track at a time.
//
// A voice id names one playing of one effect. Once that playing ends, the id
// reads as not playing, even when its mixer channel plays something else.
#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mix_levels.h"

namespace dm {

using VoiceId = uint64_t;  // 0: none

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Starts `clip` on a free voice; returns 0 when every voice is busy.
  virtual VoiceId PlayEffect(const AudioClipPtr& clip, float volume, bool loop) = 0;
  virtual void StopEffect(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;

  // Replaces the music track; it loops until stopped or replaced.
  virtual void PlayMusic(const AudioClipPtr& clip, float volume) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  // The player's master, music and effects levels and the mute, applied on
  // top of every voice's own volume.
  virtual void SetLevels(const MixLevels& levels) = 0;

  // Real time passing (the frame time, not scaled: a paused game still
  // sounds its last notes). Devices that play by themselves ignore it.
  virtual void Advance(float /*seconds*/) {}
  // Holds every voice and the music where they are (the window went to the
  // background) and lets them go on again.
  virtual void SetSuspended(bool /*suspended*/) {}
};

}  // namespace dm
