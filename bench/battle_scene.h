#pragma once
// The game's own battle, headless on an off-screen target, for the frame
// benchmarks and the allocation tests: level 0 unless another is named, seed
// 7, a returning player (no help page), its own temporary data folder, warmed
// up for two seconds so robots arrive and fight as the frames run (or not at
// all, for a battle measured from its first frame). Another battle scene
// (the weapon showcase) can be named instead of "maingame".
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/launch_options.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/store/kv_store.h"
#include "platform/window/presentation.h"
#include "scenes/game_setup.h"

namespace dm_bench {

inline constexpr float kBattleFrame = 1.0f / 60.0f;

struct BattleScene {
  static constexpr int kWarmUpFrames = 120;

  dm::Engine engine;
  std::unique_ptr<dm::OffscreenTarget> target;
  std::filesystem::path dataDir;
  std::string error;
  bool ok = false;

  explicit BattleScene(glm::ivec2 size, const std::string& scene = "maingame", int level = 0,
                       int warmUpFrames = kWarmUpFrames) {
    dm::log::SetQuiet(true);
    dataDir =
        std::filesystem::temp_directory_path() / ("dm-battle-scene-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    engine.random().Seed(7);
    dm::LaunchOptions options;
    options.headless = true;
    options.level = level;
    options.seed = 7;
    options.dataDir = dataDir.string();
    if (!dunmarch::MakeGameSetup().setUp(engine, options, error)) return;
    engine.store().SetInt("RetardLookPlayTut", 1);  // a player who has seen the help
    target = dm::OffscreenTarget::Create(size, error);
    if (!target) return;
    engine.Get<dm::Renderer>().AttachTarget(target->renderer());
    engine.LoadSceneNow(scene);
    for (int i = 0; i < warmUpFrames; ++i) engine.RunFrame(kBattleFrame);
    ok = true;
  }
  ~BattleScene() {
    engine.Get<dm::Renderer>().DetachTarget();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
  }
};

}  // namespace dm_bench
