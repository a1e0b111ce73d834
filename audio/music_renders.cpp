/*
 * Makes each song at most once per MusicRenders object and hands every asker the same future.
 * Start looks the name up under the mutex and, if it is new, launches Make on its own thread; Make
 * tries the cache file, then the synthesiser, then writes the cache. The lock covers the map and
 * the launch, not the rendering, so askers are not held up by a render.
 */
#include "audio/music_renders.h"

#include "audio/music_cache.h"
#include "platform/core/log.h"

namespace dunmarch {

MusicRenders& MusicRenders::Shared() {
  static MusicRenders renders;
  return renders;
}

dm::AudioClipPtr MusicRenders::Make(const dm::synth::Song& song, uint64_t key,
                                    const std::string& folder) {
  // An empty folder or a key of 0 turns the cache off for both reading and writing.
  const bool cached = !folder.empty() && key != 0;
  const std::string path = cached ? MusicCache::PathFor(folder, song.name, key) : "";
  if (cached) {
    std::string why;
    if (dm::AudioClipPtr clip = MusicCache::Read(path, song.name, key, why)) return clip;
    if (!why.empty()) dm::log::Warn("the kept music track " + path + " " + why + "; made again");
  }
  std::string error;
  dm::AudioClipPtr clip = dm::synth::RenderSongClip(song, error);
  ++synthesised_;
  if (!clip) {
    dm::log::Error(error);
    return nullptr;
  }
  // A failed write costs only the next start some time; the clip is still good and is returned.
  if (cached && !MusicCache::Write(path, key, *clip, error))
    dm::log::Warn("cannot keep the music track " + song.name + ": " + error);
  return clip;
}

MusicRenders::Pending MusicRenders::Start(const dm::synth::Song& song, uint64_t key,
                                          const std::string& cacheFolder) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = renders_.find(song.name);
  if (it != renders_.end()) return it->second;
  // Song, key and folder are captured as copies, because the caller's may be gone before the
  // thread ends. `this` is not copied, so the object must outlive the task.
  Pending pending = std::async(std::launch::async, [this, song, key, cacheFolder] {
                      return Make(song, key, cacheFolder);
                    }).share();
  // The name alone is the map's key: a later Start with another key or folder gets this same
  // future, and a song that failed keeps its null clip.
  renders_.emplace(song.name, pending);
  return pending;
}

}  // namespace dunmarch
