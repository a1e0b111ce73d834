#pragma once
// Rendered music kept between runs: one file per track in the user's cache
// folder, named after the track and a key made from its pattern file, so a
// start synthesises only what changed since the last. A file is the clip's
// samples (this machine's byte order) behind a header of a magic word, the
// key, the sample count and a checksum; a file that does not match in every
// one is refused with the reason, and the caller renders the track again.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace dunmarch::MusicCache {

// The key of a track rendered from these pattern-file bytes by this
// version of the synthesiser.
uint64_t KeyOf(std::string_view patternBytes);
// Where `song`'s track with `key` lives in `folder`.
std::string PathFor(const std::string& folder, const std::string& song, uint64_t key);
// The clip kept at `path`, or null with `why` ("" when there is no file).
dm::AudioClipPtr Read(const std::string& path, const std::string& name, uint64_t key,
                      std::string& why);
// Keeps `clip` at `path` (whole or not at all) and removes the song's files
// of other keys beside it.
bool Write(const std::string& path, uint64_t key, const dm::AudioClip& clip, std::string& error);

}  // namespace dunmarch::MusicCache
