/*
 * Keeps the track, its volume, the levels and the suspended flag apart from the device that sounds
 * them, so a device can be swapped in mid-run and brought to the same state. EndFrame follows the
 * window's focus once a frame.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/silent_audio_device.h"
#include "platform/audio/speaker_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace dm {

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), device_(std::make_unique<SilentAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::OpenSpeakers() {
  std::string error;
  std::unique_ptr<SpeakerAudioDevice> speakers = SpeakerAudioDevice::Open(error);
  if (!speakers) {
    log::Warn(error + "; the game runs silent");
    return false;
  }
  UseDevice(std::move(speakers));
  return true;
}

// `device` must not be null, as device_ is used unchecked throughout. Suspension and levels go in
// before the music, so the track never starts at the wrong level or in the background.
void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> device) {
  device_->StopMusic();
  device_ = std::move(device);
  device_->SetSuspended(suspended_);
  device_->SetLevels(levels_);
  // The track carries on on the new device; effects in flight are dropped.
  if (music_) device_->PlayMusic(music_, musicVolume_);
}

SilentAudioDevice* AudioSystem::silentDevice() {
  return dynamic_cast<SilentAudioDevice*>(device_.get());
}

VoiceId AudioSystem::PlayEffect(const AudioClipPtr& clip, float volume, bool loop) {
  if (!clip || suspended_) return 0;
  return device_->PlayEffect(clip, volume, loop);
}

void AudioSystem::PlayMusic(const AudioClipPtr& clip, float volume) {
  if (!clip) {
    StopMusic();
    return;
  }
  musicVolume_ = volume;
  // Compares pointers, not samples: an equal clip in another object restarts the music.
  if (clip == music_) {
    device_->SetMusicVolume(volume);
    return;
  }
  music_ = clip;
  device_->PlayMusic(clip, volume);
}

void AudioSystem::StopMusic() {
  if (!music_) return;
  music_.reset();
  device_->StopMusic();
}

void AudioSystem::EndFrame() {
  const bool away = !engine_.input().focused();
  if (away != suspended_) {
    suspended_ = away;
    device_->SetSuspended(away);
  }
  device_->Advance(engine_.time().frameTime());
}

}  // namespace dm
