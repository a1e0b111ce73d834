#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/audio/synth_presets.h"
#include "platform/audio/synth_sequencer.h"
#include "platform/core/log.h"

namespace dm {

SoundBank& SoundBank::Shared() {
  static SoundBank bank;
  return bank;
}

std::vector<std::string> SoundBank::Names() {
  std::vector<std::string> names = {"click", "purchase", "pickup"};
  for (int i = 0; i < synth::kExplosionVariants; ++i)
    names.push_back("explosion" + std::to_string(i));
  names.push_back("music.demo");
  return names;
}

bool SoundBank::Has(const std::string& name) const {
  const std::vector<std::string> names = Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

AudioClipPtr SoundBank::Render(const std::string& name) {
  if (name == "click") return AudioClip::FromMono(name, synth::Click());
  if (name == "purchase") return AudioClip::FromMono(name, synth::PurchaseChime());
  if (name == "pickup") return AudioClip::FromMono(name, synth::Pickup());
  for (int i = 0; i < synth::kExplosionVariants; ++i) {
    if (name == "explosion" + std::to_string(i))
      return AudioClip::FromMono(name, synth::Explosion(i));
  }
  if (name == "music.demo") {
    std::string error;
    synth::Song song = synth::DemoSong();
    song.name = name;
    AudioClipPtr clip = synth::RenderSongClip(song, error);
    if (!clip) log::Error(error);
    return clip;
  }
  return nullptr;
}

AudioClipPtr SoundBank::Get(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
  }
  if (!Has(name)) {
    log::Warn("no synthesised sound called \"" + name + "\"");
    return nullptr;
  }
  // Rendered outside the lock so several sounds can render at once; a race
  // renders one twice and keeps the first, which is identical.
  AudioClipPtr clip = Render(name);
  std::lock_guard<std::mutex> lock(mutex_);
  return clips_.emplace(name, clip).first->second;
}

void SoundBank::Prewarm(const std::vector<std::string>& names) {
  const unsigned workers = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(),
                                                           static_cast<unsigned>(names.size())));
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < names.size(); i = next++) Get(names[i]);
  };
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
}

}  // namespace dm
