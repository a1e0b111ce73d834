/*
 * Plays clips through SDL2_mixer, wrapping each one once in a chunk that is reused for later
 * playings. Effects go to any free channel and are named by channel and generation together, while
 * music has a channel to itself. Every call that takes a voice id goes through ChannelOf, which
 * turns away ids whose channel has since been reused.
 */
#include "platform/audio/mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace dm {

namespace {
constexpr int kMusicChannel = 0;
constexpr int kBufferFrames = 1024;  // about 23 ms of latency

int MixerVolume(float volume) {
  // The added half rounds to nearest: 0.7 of 128 is 89.6, which becomes 90, not 89.
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  // No format changes allowed: SDL converts for the hardware, and our raw
  // clips always match what the mixer was opened with.
  if (Mix_OpenAudioDevice(audio_format::kSampleRate, AUDIO_S16SYS, audio_format::kChannels,
                          kBufferFrames, nullptr, 0) != 0) {
    error = std::string("no sound: ") + Mix_GetError();
    // Undoes the SDL_InitSubSystem above, since no device object exists yet whose destructor would
    // do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice());
  const int channels = Mix_AllocateChannels(kEffectChannels + 1);
  Mix_ReserveChannels(1);  // the music channel is never picked for an effect
  device->generation_.assign(static_cast<size_t>(channels), 0);
  return device;
}

MixerAudioDevice::~MixerAudioDevice() {
  // Playback halts before the chunks are freed, as channels may still be reading them. The clips
  // themselves go later, with chunks_, after the mixer has closed.
  Mix_HaltChannel(-1);
  for (auto& [clip, cached] : chunks_) Mix_FreeChunk(cached.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioDevice::ChunkFor(const AudioClipPtr& clip) {
  // The address is a sound key because the cached entry owns a share of the clip, so no other clip
  // can take that address.
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end()) return it->second.chunk;
  // The mixer only reads the buffer; QuickLoad neither copies nor frees it.
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(clip->bytes()), clip->byteCount());
  if (chunk == nullptr) return nullptr;
  chunks_[clip.get()] = Cached{clip, chunk};
  return chunk;
}

VoiceId MixerAudioDevice::PlayEffect(const AudioClipPtr& clip, float volume, bool loop) {
  if (!clip || clip->byteCount() == 0) return 0;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (chunk == nullptr) return 0;
  // Channel -1 asks for any free unreserved one, and the call returns -1 when all are busy. A loop
  // count of -1 repeats without end; 0 plays once.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(generation_.size())) return 0;
  Mix_Volume(channel, MixerVolume(volume));
  const uint32_t gen = ++generation_[static_cast<size_t>(channel)];
  // The low 8 bits hold the channel: the second playing on channel 3 gives 2 * 256 + 3 = 515.
  // Generations are counted up before use, so a first playing has 1.
  return (static_cast<VoiceId>(gen) << 8) | static_cast<VoiceId>(channel);
}

int MixerAudioDevice::ChannelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  const auto channel = static_cast<size_t>(voice & 0xff);
  const auto gen = static_cast<uint32_t>(voice >> 8);
  // Id 515 stands for channel 3, generation 2; once a third effect starts there the generations
  // differ and the id is stale.
  if (channel >= generation_.size() || generation_[channel] != gen) return -1;
  return static_cast<int>(channel);
}

void MixerAudioDevice::StopEffect(VoiceId voice) {
  const int channel = ChannelOf(voice);
  // This test also stops -1 from reaching the mixer, where it would halt every channel.
  if (channel > kMusicChannel) Mix_HaltChannel(channel);
}

bool MixerAudioDevice::IsPlaying(VoiceId voice) const {
  const int channel = ChannelOf(voice);
  // A voice that ended keeps its generation until the channel is used again, so the mixer has to
  // be asked as well.
  return channel > kMusicChannel && Mix_Playing(channel) != 0;
}

void MixerAudioDevice::SetVolume(VoiceId voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel > kMusicChannel) Mix_Volume(channel, MixerVolume(volume));
}

void MixerAudioDevice::PlayMusic(const AudioClipPtr& clip, float volume) {
  if (!clip || clip->byteCount() == 0) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (chunk == nullptr) return;
  Mix_HaltChannel(kMusicChannel);
  Mix_Volume(kMusicChannel, MixerVolume(volume));
  Mix_PlayChannel(kMusicChannel, chunk, -1);
  // A newly started channel is not paused, even after an earlier pause of all channels, so it must
  // be held here.
  if (suspended_) Mix_Pause(kMusicChannel);
}

void MixerAudioDevice::SetSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  if (suspended) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

void MixerAudioDevice::StopMusic() {
  Mix_HaltChannel(kMusicChannel);
}

void MixerAudioDevice::SetMusicVolume(float volume) {
  Mix_Volume(kMusicChannel, MixerVolume(volume));
}

}  // namespace dm
