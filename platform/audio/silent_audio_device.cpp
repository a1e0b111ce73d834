/*
 * Keeps effects in a fixed table of voices, where id 0 marks a free slot, and music apart from
 * them. Starts and stops are recorded, while volume changes only update the state. Advance counts
 * one-shot voices down; looping ones stay until stopped.
 */
#include "platform/audio/silent_audio_device.h"

#include <cstddef>
#include <utility>

namespace dm {

VoiceId SilentAudioDevice::PlayEffect(const AudioClipPtr& clip, float volume, bool loop) {
  if (!clip) return 0;
  for (Voice& v : voices_) {
    if (v.id != 0) continue;
    // Ids count up and are not tied to a slot, so an old id finds nothing after its slot is
    // refilled.
    v = Voice{nextId_++, clip, clip->seconds(), volume, loop};
    Record({AudioEvent::Kind::kPlayEffect, clip->name(), volume, loop});
    return v.id;
  }
  return 0;
}

void SilentAudioDevice::StopEffect(VoiceId voice) {
  Voice* v = Find(voice);
  if (v == nullptr) return;
  // Recorded before the slot is cleared, because the event takes its name and volume from the
  // voice.
  Record({AudioEvent::Kind::kStopEffect, v->clip->name(), v->volume, v->loop});
  *v = Voice{};
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const {
  return Find(voice) != nullptr;
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = volume;
}

void SilentAudioDevice::PlayMusic(const AudioClipPtr& clip, float volume) {
  if (!clip) return;
  music_ = clip;
  musicVolume_ = volume;
  Record({AudioEvent::Kind::kPlayMusic, clip->name(), volume, true});
}

void SilentAudioDevice::StopMusic() {
  // Stopping with no track playing leaves no event.
  if (!music_) return;
  music_.reset();
  Record({AudioEvent::Kind::kStopMusic, "", 1.0f, false});
}

void SilentAudioDevice::Advance(float seconds) {
  if (suspended_) return;  // held voices do not run out
  for (Voice& v : voices_) {
    if (v.id == 0 || v.loop) continue;
    // A clip of 0.05 s advanced by 0.02 s at a time has 0.03, then 0.01 left, and ends on the
    // third call.
    v.remaining -= seconds;
    if (v.remaining <= 0.0f) v = Voice{};  // ended by itself: not a stop request
  }
}

void SilentAudioDevice::Record(AudioEvent event) {
  if (events_.size() >= kMaxEvents) {
    // At 4096 events the oldest 2048 go in one erase, so the cost of shifting the rest is paid
    // rarely, not on each request.
    const size_t older = events_.size() / 2;
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(older));
    dropped_ += older;
  }
  events_.push_back(std::move(event));
}

int SilentAudioDevice::playingEffects() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.id != 0 ? 1 : 0;
  return n;
}

SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId id) {
  // Free slots carry id 0, so without this check a lookup of 0 would return one of them.
  if (id == 0) return nullptr;
  for (Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

const SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId id) const {
  if (id == 0) return nullptr;
  for (const Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

}  // namespace dm
