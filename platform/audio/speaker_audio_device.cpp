/*
 * Plays a Mixer through SDL. Open starts the device, after which SDL calls Pull on its audio
 * thread whenever it needs samples, and Pull renders straight into SDL's buffer. Requests from the
 * game go to the same mixer under Lock; Pull takes no lock itself because SDL already holds the
 * device's lock around the callback.
 */
#include "platform/audio/speaker_audio_device.h"

#include <SDL.h>

namespace dm {

namespace {
constexpr int kBufferFrames = 1024;  // about 23 ms of latency
}  // namespace

// Holds the device's lock for a scope. The callback waits meanwhile, so long work under it would
// make the sound stutter.
class SpeakerAudioDevice::Lock {
 public:
  explicit Lock(unsigned device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~Lock() { SDL_UnlockAudioDevice(device_); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  unsigned device_;
};

std::unique_ptr<SpeakerAudioDevice> SpeakerAudioDevice::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SpeakerAudioDevice> speakers(new SpeakerAudioDevice());
  SDL_AudioSpec want{};
  want.freq = audio_format::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = audio_format::kChannels;
  want.samples = kBufferFrames;
  want.callback = &SpeakerAudioDevice::Pull;
  // SDL keeps this raw pointer. The object is on the heap, so its address stays the same when the
  // unique_ptr moves to the caller.
  want.userdata = speakers.get();
  // No format changes allowed: SDL converts for the hardware, and the mixer
  // always makes the clips' format.
  SDL_AudioSpec got{};
  speakers->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (speakers->device_ == 0) {
    error = std::string("no sound: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens a device paused, so no callback runs until this call, when device_ is already set.
  SDL_PauseAudioDevice(speakers->device_, 0);
  return speakers;
}

SpeakerAudioDevice::~SpeakerAudioDevice() {
  // Closing ends the callbacks while mixer_ still exists; members are destroyed only after this
  // body.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SpeakerAudioDevice::Pull(void* self, unsigned char* stream, int bytes) {
  auto* speakers = static_cast<SpeakerAudioDevice*>(self);
  // SDL counts in bytes: 4096 bytes of 16-bit stereo are 1024 frames.
  const int frames = bytes / static_cast<int>(sizeof(int16_t) * audio_format::kChannels);
  speakers->mixer_.Render(reinterpret_cast<int16_t*>(stream), frames);
}

VoiceId SpeakerAudioDevice::PlayEffect(const AudioClipPtr& clip, float volume, bool loop) {
  Lock lock(device_);
  return mixer_.PlayEffect(clip, volume, loop);
}

void SpeakerAudioDevice::StopEffect(VoiceId voice) {
  Lock lock(device_);
  mixer_.StopEffect(voice);
}

bool SpeakerAudioDevice::IsPlaying(VoiceId voice) const {
  // Even a read needs the lock, since Render frees ended voices on the audio thread.
  Lock lock(device_);
  return mixer_.IsPlaying(voice);
}

void SpeakerAudioDevice::SetVolume(VoiceId voice, float volume) {
  Lock lock(device_);
  mixer_.SetVolume(voice, volume);
}

void SpeakerAudioDevice::PlayMusic(const AudioClipPtr& clip, float volume) {
  Lock lock(device_);
  mixer_.PlayMusic(clip, volume);
}

void SpeakerAudioDevice::StopMusic() {
  Lock lock(device_);
  mixer_.StopMusic();
}

void SpeakerAudioDevice::SetMusicVolume(float volume) {
  Lock lock(device_);
  mixer_.SetMusicVolume(volume);
}

void SpeakerAudioDevice::SetLevels(const MixLevels& levels) {
  Lock lock(device_);
  mixer_.SetLevels(levels);
}

void SpeakerAudioDevice::SetSuspended(bool suspended) {
  Lock lock(device_);
  mixer_.SetSuspended(suspended);
}

}  // namespace dm
