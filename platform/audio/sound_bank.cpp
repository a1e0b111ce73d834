/*
 * Maps names to render functions and keeps each clip after its first render. Get looks in the
 * cache, then runs the renderer and stores the result; Prewarm calls Get from several threads. One
 * mutex guards both maps and is held for lookups and updates, not while a sound renders.
 */
#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/threads.h"

namespace dm {

SoundBank& SoundBank::Shared() {
  static SoundBank bank;
  return bank;
}

void SoundBank::Register(const std::string& name, Renderer render) {
  std::lock_guard<std::mutex> lock(mutex_);
  renderers_[name] = std::move(render);
  clips_.erase(name);
}

std::vector<std::string> SoundBank::Names() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> names;
  for (const auto& [name, render] : renderers_) names.push_back(name);
  return names;
}

bool SoundBank::Has(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return renderers_.count(name) != 0;
}

AudioClipPtr SoundBank::Get(const std::string& name) {
  Renderer render;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    auto r = renderers_.find(name);
    // Copied, because Register may replace the stored renderer while this call is still running
    // it.
    if (r != renderers_.end()) render = r->second;
  }
  if (!render) {
    log::Warn("no synthesised sound called \"" + name + "\"");
    return nullptr;
  }
  // Rendered outside the lock so several sounds can render at once; a race
  // renders one twice and keeps the first, which is identical.
  AudioClipPtr clip = render();
  std::lock_guard<std::mutex> lock(mutex_);
  return clips_.emplace(name, clip).first->second;
}

void SoundBank::Prewarm(const std::vector<std::string>& names) {
  const unsigned cores = kThreadsAvailable ? std::thread::hardware_concurrency() : 1u;
  // hardware_concurrency may return 0, hence the floor of one. The calling thread counts as a
  // worker: 8 cores and 3 names start two threads.
  const unsigned workers =
      std::max(1u, std::min<unsigned>(cores, static_cast<unsigned>(names.size())));
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The shared counter hands each index to one worker, so a slow sound does not hold up the
    // others.
    for (size_t i = next++; i < names.size(); i = next++) Get(names[i]);
  };
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
}

}  // namespace dm
