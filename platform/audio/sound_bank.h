#pragma once
// The synthesised sounds by name, rendered on first use and kept for the
// run. Rendering is deterministic, so a cached clip is the same as a fresh one.
//
//   "click", "purchase", "pickup", "explosion0" .. "explosion3", "music.demo"
//
// Prewarm renders a list at start-up, spread over the machine's cores.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace dm {

class SoundBank {
 public:
  // The bank shared by the whole process.
  static SoundBank& Shared();

  // The clip called `name`, or null (logged) for a name the bank does not know.
  AudioClipPtr Get(const std::string& name);
  bool Has(const std::string& name) const;
  void Prewarm(const std::vector<std::string>& names);
  static std::vector<std::string> Names();

 private:
  static AudioClipPtr Render(const std::string& name);

  mutable std::mutex mutex_;
  std::map<std::string, AudioClipPtr> clips_;
};

}  // namespace dm
