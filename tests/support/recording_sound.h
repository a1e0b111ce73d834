#pragma once
// The tests' sound player: it plays nothing and records what it is asked to
// play, the effects by name and the music by track (-1 for a stop).
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/sound_player.h"

namespace dunmarch {

class RecordingSound : public SoundPlayer {
 public:
  void Play(std::string_view name) override { played.emplace_back(name); }
  void PlayMusic(int track) override { music.push_back(track); }
  void StopMusic() override { music.push_back(-1); }
  // How often the effect `name` was played.
  int Count(std::string_view name) const {
    return static_cast<int>(std::count(played.begin(), played.end(), name));
  }

  std::vector<std::string> played;
  std::vector<int> music;
};

}  // namespace dunmarch
