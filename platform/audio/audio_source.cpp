/*
 * Turns a component's settings into calls on the AudioSystem, taking the music path or the effect
 * path by the `music` flag and keeping the id of its latest effect voice.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace dm {

AudioSystem& AudioSource::system() const {
  return engine().Get<AudioSystem>();
}

void AudioSource::Play() {
  if (!clip) return;
  if (music) {
    system().PlayMusic(clip, volume);
    return;
  }
  // Stopping the old voice first keeps this source to one voice; an id of 0 is ignored by the
  // devices.
  system().StopEffect(voice_);
  voice_ = system().PlayEffect(clip, volume, loop);
}

void AudioSource::Stop() {
  if (music) {
    if (isPlaying()) system().StopMusic();
    return;
  }
  system().StopEffect(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  // Judged by the shared track, so two music sources with the same clip both read as playing, and
  // either can stop it.
  if (music) return clip && system().music() == clip;
  return system().IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& other, float volumeScale) {
  system().PlayEffect(other, volume * volumeScale, false);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (music) {
    if (isPlaying()) system().SetMusicVolume(v);
    return;
  }
  system().SetVolume(voice_, v);
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  if (engine().Find<AudioSystem>() != nullptr) Stop();
}

}  // namespace dm
