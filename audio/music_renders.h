#pragma once
// Rendered music tracks, kept for the whole run and shared by every sound
// player. A track is made on a worker thread as soon as it is asked for: read
// from the music cache when its pattern file is unchanged since it was last
// rendered, else synthesised and kept there for the next start. Nobody waits
// for a track: the sound player starts it once it is ready. Without threads
// (the browser build) the tracks are made one after another a few notes at a
// time, in a slice of each frame (Pump).
#include <atomic>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth_sequencer.h"

namespace dunmarch {

class MusicRenders {
 public:
  using Pending = std::shared_future<dm::AudioClipPtr>;

  static MusicRenders& Shared();

  // Starts making `song` unless a song of that name already is or was made.
  // `key` names its pattern file (MusicCache::KeyOf); with a `cacheFolder`
  // the track is read from and kept in it. A song that cannot render gives a
  // null clip (logged).
  Pending Start(const dm::synth::Song& song, uint64_t key = 0, const std::string& cacheFolder = "");
  // How many tracks were synthesised (not read from the cache).
  int synthesised() const { return synthesised_.load(); }
  // Without threads: works on the waiting tracks for about `budgetSeconds`.
  // Called every frame by the sound player; with threads there is nothing to do.
  void Pump(double budgetSeconds = kFrameSlice);
  static constexpr double kFrameSlice = 0.004;

 private:
  struct Sliced {
    dm::synth::Song song;
    uint64_t key = 0;
    std::string folder;
    std::promise<dm::AudioClipPtr> done;
    std::unique_ptr<dm::synth::SongRender> render;  // null until the cache was tried
  };
  bool BeginSliced(Sliced& job);
  void FinishSliced(Sliced& job, dm::AudioClipPtr clip);

  dm::AudioClipPtr Make(const dm::synth::Song& song, uint64_t key, const std::string& folder);

  std::mutex mutex_;
  std::map<std::string, Pending> renders_;
  std::deque<Sliced> sliced_;
  std::atomic<int> synthesised_{0};
};

}  // namespace dunmarch
