// Every screen as a player looks at it, at the smallest window, at 720p and
// at 4K, in English and Chinese: the menus, options and their pages, the
// level select with its help, choices and awards, the shop with every weapon
// and its strip turned through a whole round, and the battle in each control
// set with its pause, fall, give-up and result windows. Each state is
// reached as a player reaches it (the game's scenes, clicks and keys), then
// measured: no text or icon on a border, no two texts touching, nothing
// showing through a panel in front of it (tests/support/screen_looks.h).
//
// DM_LOOKS_SHOTS=DIR also draws each state and writes it to DIR as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle_ui/gui_manager.h"
#include "game/common.h"
#include "game/saved_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/ui/screen_picture.h"
#include "platform/window/presentation.h"
#include "player/player.h"
#include "screens/level_select_manager.h"
#include "screens/upgrade_manager.h"
#include "tests/battle_ui/real_battle.h"
#include "tests/screens/real_screens.h"
#include "tests/support/screen_looks.h"
#include "tests/support/window_grace.h"

namespace dunmarch {
namespace {

using Param = std::tuple<glm::ivec2, int>;

std::string Where(const Param& p) {
  const glm::ivec2 s = std::get<0>(p);
  return std::to_string(s.x) + "x" + std::to_string(s.y) +
         (std::get<1>(p) == 1 ? "_Chinese" : "_English");
}

// Measures each state and, when asked, draws it to a file.
class Looker {
 public:
  Looker(dm::Engine& engine, const Param& param) : engine_(engine), param_(param) {
    engine_.app().setScreenSize(std::get<0>(param));
    const char* dir = std::getenv("DM_LOOKS_SHOTS");
    if (dir == nullptr || *dir == '\0') return;
    shots_ = dir;
    std::filesystem::create_directories(shots_);
    std::string error;
    target_ = dm::OffscreenTarget::Create(std::get<0>(param), error);
    EXPECT_TRUE(target_) << error;
    if (target_) engine_.Get<dm::Renderer>().AttachTarget(target_->renderer());
  }
  ~Looker() {
    if (target_) engine_.Get<dm::Renderer>().DetachTarget();
  }

  void Look(const std::string& state, const std::vector<std::string>& roots) {
    std::vector<dm::GameObject*> objects;
    for (const std::string& r : roots) objects.push_back(engine_.FindObject(r));
    const std::vector<std::string> faults = LooksFaults(objects, std::get<0>(param_));
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << Where(param_) << ", " << state << ":" << all;
    if (target_) {
      std::string file = state;
      std::replace(file.begin(), file.end(), ' ', '_');
      engine_.Get<dm::Renderer>().RequestCapture(shots_ + "/" + file + "_" + Where(param_) +
                                                 ".png");
      engine_.RunFrame(1.0f / 60.0f);
    }
  }

 private:
  dm::Engine& engine_;
  Param param_;
  std::string shots_;
  std::unique_ptr<dm::OffscreenTarget> target_;
};

class ScreenLooks : public ::testing::TestWithParam<Param> {
 protected:
  int lang() const { return std::get<1>(GetParam()); }
};

// A click on a picture's centre, once the screen takes presses.
void Click(testing::RealScreens& s, const std::string& id) {
  s.Play("", ::dunmarch::testing::kWindowSettleFrames);
  s.Play("0 mouse-down " + s.At(id) + "\n1 mouse-up " + s.At(id) + "\n", 3);
}

TEST_P(ScreenLooks, TheTitleMenuAndOptions) {
  testing::RealScreens s("looks-menus-" + Where(GetParam()), lang());
  Looker look(s.engine(), GetParam());
  s.Open("title_language");
  look.Look("title language", {"Screen"});
  s.store().SetInt(SavedKeys::kLangType, lang());
  s.Open("menu");
  look.Look("menu opening", {"Screen"});
  s.Play("", ::dunmarch::testing::kWindowSettleFrames);
  s.Play("0 mouse-down 2 2\n1 mouse-up 2 2\n", 3);
  look.Look("menu", {"Screen"});
  for (const char* page : {"butCredit", "butLeader", "butAchv"}) {
    Click(s, page);
    look.Look(std::string("menu ") + page, {"Screen"});
    s.Play("", ::dunmarch::testing::kWindowSettleFrames);
    s.Play("0 mouse-down 2 2\n1 mouse-up 2 2\n", 3);
  }
  s.Open("option");
  look.Look("options", {"Screen"});
  Click(s, "butKeys");
  look.Look("keys page", {"Screen"});
  Click(s, "keyRow4");
  look.Look("keys page waiting for a key", {"Screen"});
  s.Play("0 key escape\n", 2);
  Click(s, "butKeysBack");
  Click(s, "butSettings");
  look.Look("sound and display", {"Screen"});
}

TEST_P(ScreenLooks, TheLevelSelectWithItsHelpChoicesAndAwards) {
  testing::RealScreens s("looks-levels-" + Where(GetParam()), lang());
  Looker look(s.engine(), GetParam());
  s.store().SetInt(SavedKeys::kRetardLookLevelTut, 0);
  s.Open("levelselect");
  look.Look("level select help 1", {"Screen"});
  Click(s, "helpShower");
  look.Look("level select help 2", {"Screen"});
  // The first levels open, the rest locked; each open one with its award.
  for (int level = 0; level < 10; ++level) {
    s.store().SetInt(SavedKeys::Indexed(SavedKeys::kOccupyLevel, level), level < 4 ? 100 : 0);
  }
  for (int level = 0; level < 10; ++level) {
    LevelSelectManager::curLevel = level;
    const bool open = level <= 4;
    s.store().SetInt(SavedKeys::kLastGameTaveoverAnArea, open ? 1 : 0);
    s.store().SetInt(SavedKeys::kLastGameTaveoverAreaNum, level);
    s.Open("levelselect");
    const std::string name = "level " + std::to_string(level + 1);
    look.Look(name + (open ? " with its award" : " locked"), {"Screen"});
    if (!open) continue;
    s.Play("", ::dunmarch::testing::kWindowSettleFrames);
    s.Play("0 mouse-down 2 2\n1 mouse-up 2 2\n", 3);
    look.Look(name, {"Screen"});
    Click(s, "playBut");
    look.Look(name + " mode choice", {"Screen"});
  }
}

TEST_P(ScreenLooks, TheShopWithEveryWeaponAndItsStripTurned) {
  testing::RealScreens s("looks-shop-" + Where(GetParam()), lang());
  Looker look(s.engine(), GetParam());
  s.store().SetInt(SavedKeys::kMoney, 987654321);
  s.store().SetInt(SavedKeys::kGem, 98765);
  // Every other weapon owned: both panels, the owned one with its longest counts.
  for (int i = 0; i < 10; ++i) {
    s.store().SetInt(SavedKeys::Indexed(SavedKeys::kGunHave, i), i % 2 == 0 ? 1 : 0);
    s.store().SetInt(SavedKeys::Indexed(SavedKeys::kGunAmmo, i), 9999);
  }
  s.Open("upgrade");
  UpgradeManager* u = s.Manager<UpgradeManager>();
  ASSERT_NE(u, nullptr);
  for (size_t i = 0; i < u->gunData.size(); ++i) {
    u->RefleshGunInfo(static_cast<int>(i));
    s.Play("", 1);
    look.Look("shop weapon " + std::to_string(i), {"Screen"});
  }
  for (float at = 0.0f; at < UpgradeManager::iconCount; at += 0.5f) {
    UpgradeManager::iconpos = at;
    u->lastFrameInGunIconRect = true;  // held, as a drag holds it
    s.Play("", 1);
    look.Look("shop strip at " + std::to_string(static_cast<int>(at * 10)), {"Screen"});
  }
  u->lastFrameInGunIconRect = false;
  u->ShowTips(lang() == 1 ? "金钱不足" : "No enough money");
  s.Play("", 1);
  look.Look("shop message", {"Screen"});
}

// The battle in a control set, with every weapon's rounds in three digits.
void Battle(const Param& param, int controlType) {
  testing::RealBattle b(controlType, [&](dm::KeyValueStore& store) {
    store.SetInt("langType", std::get<1>(param));
    for (int i = 0; i < 10; ++i) {
      store.SetInt(SavedKeys::Indexed(SavedKeys::kGunHave, i), 1);
      store.SetInt(SavedKeys::Indexed(SavedKeys::kGunAmmo, i), 999);
    }
  });
  ASSERT_NE(b.gui, nullptr);
  Looker look(b.engine, param);
  const std::vector<std::string> hud{"BattleHud"};
  const std::string set = "battle set " + std::to_string(controlType);
  b.Frames(2);
  look.Look(set, hud);
  b.Play("0 key 2\n", 20);  // the shotgun, 999 rounds
  look.Look(set + " shotgun in hand", hud);
  b.Play("0 key escape\n", 3);
  ASSERT_EQ(GuiManager::controlphase, Common::PAUSED_STATS);
  look.Look(set + " paused", hud);
  b.Play("0 key escape\n", 3);
  b.mech->UnderAttack(1.0e6f, glm::vec3(1.0f, 0.0f, 0.0f), 0.0f);
  b.mech->UnderAttack(1.0e6f, glm::vec3(1.0f, 0.0f, 0.0f), 0.0f);
  for (int f = 0; f < 400 && GuiManager::controlphase != Common::IS_REVIVE_STATS; ++f) b.Frames(1);
  ASSERT_EQ(GuiManager::controlphase, Common::IS_REVIVE_STATS);
  b.Frames(::dunmarch::testing::kWindowSettleFrames);
  look.Look(set + " mech down", hud);
  auto press = [&](const dm::Ref<dm::ScreenPicture>& button) {
    b.Frames(::dunmarch::testing::kWindowSettleFrames);
    const glm::vec2 c = button->GetScreenRect().center();
    const std::string at =
        std::to_string(static_cast<int>(c.x)) + " " + std::to_string(static_cast<int>(c.y));
    b.Play("0 mouse-down " + at + "\n2 mouse-up " + at + "\n", 4);
  };
  press(b.gui->returnGUI);
  ASSERT_EQ(GuiManager::controlphase, Common::IS_GIVEUP_STATS);
  look.Look(set + " give up", hud);
  press(b.gui->giveUpYesGUI);
  for (int f = 0; f < 600 && GuiManager::controlphase != Common::RESULT_STATS; ++f) b.Frames(1);
  ASSERT_EQ(GuiManager::controlphase, Common::RESULT_STATS);
  b.Frames(120);
  look.Look(set + " result", hud);
}

TEST_P(ScreenLooks, TheBattleInEachControlSetWithItsWindows) {
  for (int set : {0, 1, 2}) {
    SCOPED_TRACE(set);
    Battle(GetParam(), set);
  }
}

INSTANTIATE_TEST_SUITE_P(ThreeSizesTwoLanguages, ScreenLooks,
                         ::testing::Combine(::testing::Values(glm::ivec2(640, 360),
                                                              glm::ivec2(1280, 720),
                                                              glm::ivec2(3840, 2160)),
                                            ::testing::Values(0, 1)),
                         [](const auto& info) { return Where(info.param); });

}  // namespace
}  // namespace dunmarch
