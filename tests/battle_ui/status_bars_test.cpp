// The health and shield bars stay inside their frames at every window size,
// whether the battle was started at that size or the window changed after
// (a resize, F11), and whether the bar is full, half or empty.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "battle_ui/battle_hud.h"
#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/ui/screen_picture.h"
#include "player/player.h"
#include "player/player_stat.h"
#include "tests/scenes/test_content.h"
#include "tests/support/battle_probe.h"

namespace dunmarch {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string Show(const dm::Rect& r) {
  std::ostringstream out;
  out << "[" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "]";
  return out.str();
}

// Edges may touch, since equality counts as inside and there is no tolerance: a bar of width 0 at
// x = 10 is inside a frame that starts at x = 10.
bool Inside(const dm::Rect& inner, const dm::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

dm::ScreenPicture* Picture(dm::Engine& engine, const char* id) {
  dm::GameObject* o = engine.FindObject(id);
  return o != nullptr ? o->GetComponent<dm::ScreenPicture>() : nullptr;
}

TEST(StatusBars, EveryBarStaysInsideItsFrameAtEveryWindowSize) {
  ASSERT_NE(TestContent(), nullptr);
  const glm::ivec2 sizes[] = {{960, 540}, {1280, 720}, {1920, 1080}};
  for (const glm::ivec2 built : sizes) {
    // GlobalData is static and outlives each engine, so every build size starts from a reset copy.
    GlobalData::ResetAll();
    dm::Engine engine;
    dm::AppConfig config;
    config.screenSize = built;
    // The window size has to be in place before BuildBattleHud, so that the HUD is built at this
    // size.
    engine.SetApp(std::make_unique<dm::AppServices>(config));
    BattleServices& manager = AddBattleManager(engine.CreateObject("manager"));
    const BattleHud hud = BuildBattleHud(engine, TestContent()->hud, manager, nullptr);
    Player& player = engine.CreateObject("mech").AddComponent<Player>();
    // With both maxima at 100, a fill of 0.5 becomes 50 points of health and of shield.
    player.maxHP = player.maxShield = 100.0f;
    PlayerStat* stat = hud.playerStat.get();
    ASSERT_NE(stat, nullptr);
    stat->player = &player;
    engine.RunFrame(kFrame);
    const struct {
      const char* bar;
      const char* frame;
    } pairs[] = {{"hpBar", "hpFrame"}, {"shieldBar", "shieldFrame"}};
    // The same HUD goes through all three sizes in turn: one built at 1920 is shown at 960, then
    // 1280, then 1920.
    for (const glm::ivec2 window : sizes) {
      engine.app().setScreenSize(window);
      engine.RunFrame(kFrame);
      for (float fill : {1.0f, 0.5f, 0.0f}) {
        player.HP = player.shield = 100.0f * fill;
        // HP and shield are written directly and no frame runs before the measuring, so the bars
        // are refreshed by hand.
        stat->ReNewGUI();
        for (const auto& p : pairs) {
          SCOPED_TRACE(std::string(p.bar) + " built at " + std::to_string(built.x) + ", shown at " +
                       std::to_string(window.x) + ", filled " + std::to_string(fill));
          dm::ScreenPicture* bar = Picture(engine, p.bar);
          dm::ScreenPicture* frame = Picture(engine, p.frame);
          ASSERT_NE(bar, nullptr);
          ASSERT_NE(frame, nullptr);
          const dm::Rect b = bar->GetScreenRect();
          const dm::Rect f = frame->GetScreenRect();
          EXPECT_TRUE(Inside(b, f)) << Show(b) << " is not inside " << Show(f);
          // A bar that never grew would pass the containment check, so a full one must also exceed
          // 60% of its frame's width: over 120 in a frame 200 wide.
          if (fill == 1.0f) {
            EXPECT_GT(b.width, f.width * 0.6f) << "a full bar fills its frame";
          }
        }
      }
    }
  }
  GlobalData::ResetAll();
}

}  // namespace
}  // namespace dunmarch
