#pragma once
// A battle built as the player gets it on a touch device: the first start's
// store, the content's "maingame" set up and loaded, one frame run; then
// driven frame by frame with scripted touches. Tests of the scenes around a
// battle (the demo) take the engine's start alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/store/kv_store.h"
#include "scenes/game_content.h"
#include "tests/support/battle_probe.h"

namespace dunmarch {

class GuiManager;
class Player;

namespace testing {

struct BattleStart {
  int level = 0;
  int mode = 0;
  // Seeds the engine's random source before anything draws from it.
  std::optional<uint32_t> seed;
  // Writes to the store after the first start, before the battle is built.
  std::function<void(dm::KeyValueStore&)> fill;
  // The menus are set up too, for a battle that ends back on them.
  bool menus = false;
  // The test content when null.
  std::shared_ptr<const GameContent> content;
};

class BattleFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void TearDown() override;

  // Class-wide state cleared, the log quiet, the engine a touch device's.
  void StartEngine();
  // StartEngine, then the battle; wrap in ASSERT_NO_FATAL_FAILURE.
  void EnterBattle(const BattleStart& start);

  void Frame() { engine_.RunFrame(kFrame); }
  void Touch(dm::InputEvent::Kind kind, glm::vec2 at, int finger);

  dm::Engine engine_;
  BattleServices* manager_ = nullptr;
  Player* mech_ = nullptr;
  GuiManager* gui_ = nullptr;
};

}  // namespace testing
}  // namespace dunmarch
