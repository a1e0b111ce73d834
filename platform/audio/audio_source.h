#pragma once
// A sound on an object: a clip with a volume, looping or not. An effect
// source plays on a voice of its own (Play restarts it; PlayOneShot layers
// extra copies). A music source plays its clip as the one music track.
// Switching the object off or removing it stops its sound.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/core/component.h"

namespace dm {

class AudioSystem;

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;
  bool loop = false;
  bool music = false;        // plays as the music track
  bool playOnAwake = false;  // starts when the object is first enabled

  void Play();
  void Stop();
  bool isPlaying() const;
  // Plays `other` once over whatever this source is playing.
  void PlayOneShot(const AudioClipPtr& other, float volumeScale = 1.0f);
  void SetVolume(float v);

  void Awake() override;
  void OnDisable() override;

 private:
  AudioSystem& system() const;
  VoiceId voice_ = 0;
};

}  // namespace dm
