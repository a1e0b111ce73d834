#pragma once
// Rendered music tracks, kept for the whole run and shared by every sound
// player. A track renders on a worker thread as soon as it is asked for, so
// the start-up only waits for the track it plays first; later tracks are
// usually ready before they are needed (Get waits if not).
#include <future>
#include <map>
#include <mutex>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth_sequencer.h"

namespace dunmarch {

class MusicRenders {
 public:
  using Pending = std::shared_future<dm::AudioClipPtr>;

  static MusicRenders& Shared();

  // Starts rendering `song` unless a song of that name already is or was
  // rendered. A song that cannot render gives a null clip (logged).
  Pending Start(const dm::synth::Song& song);

 private:
  std::mutex mutex_;
  std::map<std::string, Pending> renders_;
};

}  // namespace dunmarch
