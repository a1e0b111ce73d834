/*
 * Keeps effects and music as voices, each a clip with a play position, and turns them into 16-bit
 * stereo on demand. Requests edit the voices and levels; Render adds the voices into separate
 * music and effects buses, shows both to Tap, then sums, limits and converts them. An id of 0
 * marks a free voice, and one that runs out is freed by the render that ends it. Nothing here
 * locks, so callers on different threads must serialise their calls.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace dm {

namespace {
constexpr float kFromSample = 1.0f / 32768.0f;
}  // namespace

// Room for the largest buffer SDL asks for, so mixing never allocates.
Mixer::Mixer() {
  music_bus_.reserve(16384);
  effects_bus_.reserve(16384);
}

// Takes the first free slot; with all 32 busy the request is dropped and 0 comes back, which the
// other calls treat as no voice.
VoiceId Mixer::PlayEffect(const AudioClipPtr& clip, float volume, bool loop) {
  if (!clip || clip->frameCount() == 0) return 0;
  for (Voice& v : voices_) {
    if (v.id != 0) continue;
    v = Voice{nextId_++, clip, 0, volume, loop};
    return v.id;
  }
  return 0;
}

void Mixer::StopEffect(VoiceId voice) {
  if (Voice* v = Find(voice)) v->id = 0;
}

bool Mixer::IsPlaying(VoiceId voice) const {
  return Find(voice) != nullptr;
}

void Mixer::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = volume;
}

void Mixer::PlayMusic(const AudioClipPtr& clip, float volume) {
  if (!clip || clip->frameCount() == 0) return;
  music_ = Voice{nextId_++, clip, 0, 1.0f, true};
  musicVolume_ = volume;
}

void Mixer::StopMusic() {
  music_.id = 0;
}

Mixer::Voice* Mixer::Find(VoiceId id) {
  // Free slots carry id 0, so a search for 0 would otherwise return one of them.
  if (id == 0) return nullptr;
  for (Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
  if (id == 0) return nullptr;
  for (const Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

bool Mixer::MixVoice(Voice& voice, float gain, float* into, int frames) {
  const std::vector<int16_t>& samples = voice.clip->samples();
  const size_t length = voice.clip->frameCount();
  const float scale = gain * kFromSample;
  for (int f = 0; f < frames; ++f) {
    if (voice.frame >= length) {
      if (!voice.loop) return false;
      voice.frame = 0;
    }
    into[f * 2] += static_cast<float>(samples[voice.frame * 2]) * scale;
    into[f * 2 + 1] += static_cast<float>(samples[voice.frame * 2 + 1]) * scale;
    ++voice.frame;
  }
  // A one-shot whose last frame fills the end of this block ends now, not one block later.
  return voice.loop || voice.frame < length;
}

void Mixer::Render(int16_t* out, int frames) {
  const auto count = static_cast<size_t>(frames) * 2;
  if (suspended_ || frames <= 0) {
    std::fill(out, out + count, int16_t{0});
    return;
  }
  music_bus_.assign(count, 0.0f);
  effects_bus_.assign(count, 0.0f);
  // The clip stays referenced by an ended voice until the slot is reused on
  // the game's thread: the audio thread never frees a sound.
  const float music = musicVolume_ * levels_.MusicGain();
  if (music_.id != 0 && !MixVoice(music_, music, music_bus_.data(), frames)) music_.id = 0;
  const float effects = levels_.EffectsGain();
  for (Voice& v : voices_) {
    if (v.id == 0) continue;
    if (!MixVoice(v, v.volume * effects, effects_bus_.data(), frames)) v.id = 0;
  }
  Tap(music_bus_.data(), effects_bus_.data(), frames);
  for (size_t i = 0; i < count; ++i) music_bus_[i] += effects_bus_[i];
  limiter_.Process(music_bus_.data(), frames);
  // The cast does not clamp, so it relies on the limiter keeping samples within -1 to 1.
  for (size_t i = 0; i < count; ++i)
    out[i] = static_cast<int16_t>(std::lrint(music_bus_[i] * 32767.0f));
}

void OfflineMixer::Advance(float seconds) {
  owed_ += static_cast<double>(seconds) * audio_format::kSampleRate;
  // The fraction of a frame is carried over: 735.6 owed renders 735 and leaves 0.6 for the next
  // call.
  const auto frames = static_cast<int>(owed_);
  if (frames <= 0) return;
  owed_ -= frames;
  block_.resize(static_cast<size_t>(frames) * 2);
  Render(block_.data(), frames);
  if (sink_) sink_(block_.data(), frames);
}

}  // namespace dm
