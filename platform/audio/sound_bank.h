#pragma once
// Synthesised sounds by name, rendered on first use and kept for the run.
// The bank knows no sound of its own: whoever owns a sound (the game, the
// showcase) registers its name with a function that renders it. Rendering is
// deterministic, so a cached clip is the same as a fresh one.
//
// Prewarm renders a list at start-up, spread over the machine's cores.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace dm {

class SoundBank {
 public:
  using Renderer = std::function<AudioClipPtr()>;

  // The bank shared by the whole process.
  static SoundBank& Shared();

  // Names a sound. Registering a name again replaces its renderer and drops
  // the clip rendered from the old one.
  void Register(const std::string& name, Renderer render);

  // The clip called `name`, or null (logged) for a name the bank does not know.
  AudioClipPtr Get(const std::string& name);
  bool Has(const std::string& name) const;
  void Prewarm(const std::vector<std::string>& names);
  // Every registered name, sorted.
  std::vector<std::string> Names() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Renderer> renderers_;
  std::map<std::string, AudioClipPtr> clips_;
};

}  // namespace dm
