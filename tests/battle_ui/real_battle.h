#pragma once
// The battle as the game builds it ("maingame" from the game's own content),
// on a store a test fills first, driven frame by frame with scripted input.
// Frames in a script count from the frame Play starts on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle_ui/gui_manager.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/input/scripted_input.h"
#include "platform/store/kv_store.h"
#include "player/player.h"
#include "tests/support/battle_probe.h"
#include "weapons/gun.h"

namespace dunmarch::testing {

class RealBattle {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // `controlType` 0 and 1 are the touch sets, 2 the desktop set.
  RealBattle(int controlType, const std::function<void(dm::KeyValueStore&)>& fill, int level = 0,
             int mode = 0);
  ~RealBattle();

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
  // Runs `frames` frames, feeding the script's events on their frames.
  void Play(const std::string& script, int frames) {
    dm::ScriptedInput input;
    std::string error;
    ASSERT_TRUE(input.Parse(script, "script", error)) << error;
    for (int f = 0; f < frames; ++f) {
      input.Feed(static_cast<uint64_t>(f), engine.input());
      engine.RunFrame(kFrame);
    }
  }

  Gun* InHand() const {
    if (mech == nullptr || mech->curGunIndex < 0 ||
        mech->curGunIndex >= static_cast<int>(mech->gunSpt.size()))
      return nullptr;
    return mech->gunSpt[static_cast<size_t>(mech->curGunIndex)].get();
  }

  dm::Engine engine;
  Player* mech = nullptr;
  GuiManager* gui = nullptr;
  BattleServices* manager = nullptr;
};

}  // namespace dunmarch::testing
