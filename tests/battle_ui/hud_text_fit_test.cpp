// The battle HUD's texts at the window sizes players use, from the smallest
// window to 4K, in English and Chinese: each text inside the panel or button
// it belongs to and clear of the other texts there, with the longest counts
// the level table can produce in the goal counter and the result window.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle_ui/battle_hud.h"
#include "battle_ui/battle_hud_layout.h"
#include "battle_ui/gui_manager.h"
#include "game/common.h"
#include "game/content_paths.h"
#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "tests/support/battle_probe.h"
#include "tests/support/layout_checks.h"

namespace dunmarch {
namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: with a at x 0
// and width 10, and b at x 10, the second test is 10 < 10 on b's side and fails.
bool Overlap(const dm::Rect& a, const dm::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The longest counts each goal shows: its total over its total.
std::map<std::string, std::string> LongestCounts() {
  // A file that cannot be read, or a row lacking one of the three totals, throws from parse or at,
  // so a broken table fails the test instead of yielding counts of zero.
  std::ifstream in(ContentPath("levels/levels.json"));
  const nlohmann::json doc = nlohmann::json::parse(in);
  double kill = 0, run = 0, surv = 0;
  for (const nlohmann::json& row : doc.at("levels")) {
    kill = std::max(kill, row.at("killModeTotal").get<double>());
    run = std::max(run, row.at("runModeTotal").get<double>());
    surv = std::max(surv, row.at("survModeTotal").get<double>());
  }
  // The cast drops the fraction that to_string would print for a double, so a total of 1500.0
  // becomes "1500/1500".
  auto count = [](double total) {
    const std::string t = std::to_string(static_cast<long long>(total));
    return t + "/" + t;
  };
  // The keys are also the ids of the goal labels in the HUD, which the test looks up by them. The
  // endless goal takes no total from the table, so its count is a fixed string.
  return {{"goalKill", count(kill)},
          {"goalRun", count(run)},
          {"goalSurv", count(surv)},
          {"goalEndless", "99999"}};
}

// Texts the battle writes, at their longest.
const std::map<std::string, std::string> kLongestWritten = {
    {"bulletCountText", "9999"},
    {"winLine0", "- 9999 -"},
    {"winLine1", "- 999999 -"},
    {"winLine2", "- 100% (+30%) -"},
};

// The parameters are the window size and the value given to GlobalData::langType, where 1 is
// Chinese and 0 English.
class HudTexts : public ::testing::TestWithParam<std::tuple<glm::ivec2, int>> {};

TEST_P(HudTexts, EveryTextFitsItsPanelAndKeepsClearOfTheOthers) {
  const auto [size, lang] = GetParam();
  BattleHudLayout layout;
  dm::ContentCheck check;
  ASSERT_TRUE(BattleHudLayout::Load(ContentPath("ui/battle_hud.json"), layout, check))
      << check.Report();
  // The language is set after the reset, so the reset cannot overwrite it, and before the HUD is
  // built.
  GlobalData::ResetAll();
  GlobalData::langType = lang;
  dm::Engine engine;
  dm::AppConfig config;
  config.screenSize = size;
  engine.SetApp(std::make_unique<dm::AppServices>(config));
  BattleServices& manager = AddBattleManager(engine.CreateObject("manager"));
  BuildBattleHud(engine, layout, manager, nullptr);
  // This is the only frame run, and it comes before the longest strings are written, so no later
  // update can replace them before they are measured.
  engine.RunFrame(1.0f / 60.0f);

  dm::GameObject* hud = engine.FindObject("BattleHud");
  ASSERT_NE(hud, nullptr);
  auto textOf = [&](const std::string& id) -> dm::ScreenText* {
    dm::GameObject* o = Descendant(*hud, id);
    return o == nullptr ? nullptr : o->GetComponent<dm::ScreenText>();
  };
  // A missing object or picture gives a zero-sized rectangle rather than a null dereference.
  auto pictureRect = [&](const std::string& id) {
    dm::GameObject* o = Descendant(*hud, id);
    dm::ScreenPicture* p = o == nullptr ? nullptr : o->GetComponent<dm::ScreenPicture>();
    return p == nullptr ? dm::Rect{} : p->GetScreenRect();
  };
  for (const auto& [id, text] : kLongestWritten) {
    if (dm::ScreenText* t = textOf(id)) t->setText(text);
  }
  const dm::Rect screen{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
  const std::string where =
      std::to_string(size.x) + "x" + std::to_string(size.y) + (lang == 1 ? " Chinese" : " English");
  const std::map<std::string, std::string> counts = LongestCounts();

  // The goal counter: each goal's label beside its longest count.
  dm::ScreenText* count = textOf("progressText");
  ASSERT_NE(count, nullptr);
  // All goals share the one counter text, so each pass writes that goal's count first and reads
  // the rectangle afterwards.
  for (const auto& [label, longest] : counts) {
    dm::ScreenText* l = textOf(label);
    ASSERT_NE(l, nullptr) << label;
    count->setText(longest);
    const dm::Rect panel = pictureRect("progressPanel");
    EXPECT_TRUE(Inside(l->GetScreenRect(), panel))
        << where << ": \"" << l->text() << "\" " << Shown(l->GetScreenRect()) << " outside "
        << Shown(panel);
    EXPECT_TRUE(Inside(count->GetScreenRect(), panel))
        << where << ": \"" << longest << "\" " << Shown(count->GetScreenRect()) << " outside "
        << Shown(panel);
    EXPECT_FALSE(Overlap(l->GetScreenRect(), count->GetScreenRect()))
        << where << ": \"" << l->text() << "\" runs into \"" << longest << "\"";
  }
  // The loop ends on the count of the last key in map order, goalSurv. Setting one goal's count
  // here fixes what the checks below measure for progressText.
  count->setText(counts.at("goalRun"));

  // Holds the rectangles already checked in each panel. Every text is compared with the earlier
  // ones only, so for A, B and C the pairs are B-A, C-A and C-B, each tested once.
  std::map<std::string, std::vector<std::pair<std::string, dm::Rect>>> byPanel;
  for (const HudText& t : layout.texts) {
    dm::ScreenText* text = textOf(t.id);
    ASSERT_NE(text, nullptr) << t.id;
    const dm::Rect r = text->GetScreenRect();
    EXPECT_GT(r.height, 0.0f) << where << ": " << t.id << " draws nothing";
    EXPECT_TRUE(Inside(r, screen)) << where << ": " << t.id << " " << Shown(r) << " off screen";
    // A text with no panel is held only to the screen bounds.
    if (t.panel.empty()) continue;
    const dm::Rect panel = pictureRect(t.panel);
    EXPECT_TRUE(Inside(r, panel)) << where << ": " << t.id << " \"" << text->text() << "\" "
                                  << Shown(r) << " outside " << t.panel << " " << Shown(panel);
    // The goal labels share one place; only the battle's own shows.
    if (t.id.rfind("goal", 0) == 0) continue;
    for (const auto& [other, otherRect] : byPanel[t.panel]) {
      EXPECT_FALSE(Overlap(r, otherRect)) << where << ": " << t.id << " runs into " << other;
    }
    // Added after the comparison, so a text never meets itself. Goal labels have already skipped
    // ahead and are never stored; their clearance from the counter was checked in the earlier
    // loop.
    byPanel[t.panel].push_back({t.id, r});
  }
  // Keeps this case's language from reaching later tests. A failed ASSERT returns before this
  // line, which the reset at the start of the next case makes up for.
  GlobalData::ResetAll();
}

// Four sizes times two languages give eight cases.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, HudTexts,
    ::testing::Combine(::testing::Values(glm::ivec2(640, 360), glm::ivec2(1280, 720),
                                         glm::ivec2(2560, 1440), glm::ivec2(3840, 2160)),
                       ::testing::Values(0, 1)),
    [](const auto& info) {
      // Test names must be unique and may not contain spaces or punctuation, hence forms such as
      // 1280x720_Chinese.
      const glm::ivec2 s = std::get<0>(info.param);
      return std::to_string(s.x) + "x" + std::to_string(s.y) +
             (std::get<1>(info.param) == 1 ? "_Chinese" : "_English");
    });

}  // namespace
}  // namespace dunmarch
