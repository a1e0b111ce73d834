#include "audio/music_renders.h"

#include "platform/core/log.h"

namespace dunmarch {

namespace {

dm::AudioClipPtr Render(const dm::synth::Song& song) {
  std::string error;
  dm::AudioClipPtr clip = dm::synth::RenderSongClip(song, error);
  if (!clip) dm::log::Error(error);
  return clip;
}

}  // namespace

MusicRenders& MusicRenders::Shared() {
  static MusicRenders renders;
  return renders;
}

MusicRenders::Pending MusicRenders::Start(const dm::synth::Song& song) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = renders_.find(song.name);
  if (it != renders_.end()) return it->second;
  Pending pending = std::async(std::launch::async, Render, song).share();
  renders_.emplace(song.name, pending);
  return pending;
}

}  // namespace dunmarch
