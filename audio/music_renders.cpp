/*
 * Turns each song name into one shared future, handed to every caller that asks for that name.
 * With threads, Start launches Make on a worker; without them it queues a Sliced job that Pump
 * carries through BeginSliced, the rendering steps and FinishSliced. Both routes try the cache
 * first when there is a folder and a key, synthesise on a miss and then write the result back. The
 * mutex guards the map and the queue; a worker runs Make without holding it.
 */
#include "audio/music_renders.h"

#include <chrono>

#include "audio/music_cache.h"
#include "platform/core/log.h"
#include "platform/core/threads.h"

namespace dunmarch {

MusicRenders& MusicRenders::Shared() {
  static MusicRenders renders;
  return renders;
}

dm::AudioClipPtr MusicRenders::Make(const dm::synth::Song& song, uint64_t key,
                                    const std::string& folder) {
  const bool cached = !folder.empty() && key != 0;
  const std::string path = cached ? MusicCache::PathFor(folder, song.name, key) : "";
  if (cached) {
    std::string why;
    if (dm::AudioClipPtr clip = MusicCache::Read(path, song.name, key, why)) return clip;
    if (!why.empty()) dm::log::Warn("the kept music track " + path + " " + why + "; made again");
  }
  std::string error;
  dm::AudioClipPtr clip = dm::synth::RenderSongClip(song, error);
  // Counts attempts, so a song that fails to render is included; a cache hit has returned before
  // this.
  ++synthesised_;
  if (!clip) {
    dm::log::Error(error);
    return nullptr;
  }
  if (cached && !MusicCache::Write(path, key, *clip, error))
    dm::log::Warn("cannot keep the music track " + song.name + ": " + error);
  return clip;
}

MusicRenders::Pending MusicRenders::Start(const dm::synth::Song& song, uint64_t key,
                                          const std::string& cacheFolder) {
  // Held from the look-up to the insert, so two callers asking for one name cannot both start it.
  // A failed song stays in the map as a null clip and is not tried again.
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = renders_.find(song.name);
  if (it != renders_.end()) return it->second;
  if constexpr (!dm::kThreadsAvailable) {
    Sliced& job = sliced_.emplace_back();
    job.song = song;
    job.key = key;
    job.folder = cacheFolder;
    Pending pending = job.done.get_future().share();
    renders_.emplace(song.name, pending);
    return pending;
  }
  Pending pending = std::async(std::launch::async, [this, song, key, cacheFolder] {
                      return Make(song, key, cacheFolder);
                    }).share();
  renders_.emplace(song.name, pending);
  return pending;
}

// Returns false when the job is already finished, by a cache hit or a failed start; it has then
// left the queue and job refers to nothing.
bool MusicRenders::BeginSliced(Sliced& job) {
  const bool cached = !job.folder.empty() && job.key != 0;
  if (cached) {
    std::string why;
    const std::string path = MusicCache::PathFor(job.folder, job.song.name, job.key);
    if (dm::AudioClipPtr clip = MusicCache::Read(path, job.song.name, job.key, why)) {
      FinishSliced(job, clip);
      return false;
    }
    if (!why.empty()) dm::log::Warn("the kept music track " + path + " " + why + "; made again");
  }
  job.render = std::make_unique<dm::synth::SongRender>();
  std::string error;
  if (!job.render->Begin(job.song, error)) {
    dm::log::Error(error);
    ++synthesised_;
    FinishSliced(job, nullptr);
    return false;
  }
  return true;
}

void MusicRenders::FinishSliced(Sliced& job, dm::AudioClipPtr clip) {
  // The job must be the front of the queue. The clip is handed over first, because popping
  // destroys the promise.
  job.done.set_value(clip);
  sliced_.pop_front();
}

void MusicRenders::Pump(double budgetSeconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(budgetSeconds));
  std::lock_guard<std::mutex> lock(mutex_);
  // The clock is read between steps only, so the last step may run past the budget.
  while (!sliced_.empty() && Clock::now() < end) {
    Sliced& job = sliced_.front();
    if (!job.render && !BeginSliced(job)) continue;
    if (!job.render->RenderSome(16)) continue;
    dm::AudioClipPtr clip = job.render->TakeClip();
    ++synthesised_;
    std::string error;
    if (!job.folder.empty() && job.key != 0 &&
        !MusicCache::Write(MusicCache::PathFor(job.folder, job.song.name, job.key), job.key, *clip,
                           error)) {
      dm::log::Warn("cannot keep the music track " + job.song.name + ": " + error);
    }
    FinishSliced(job, clip);
  }
}

}  // namespace dunmarch
