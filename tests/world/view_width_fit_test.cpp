// The battle at the window shapes players use, built as the game builds it
// and walked through by the autoplayer: robots appear outside the view, the
// ground covers the whole view at every frame (added before it shows,
// removed only once out of sight), the background covers the width, and a
// tall window still shows a fair way ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "autoplay/auto_player.h"
#include "enemies/enemy.h"
#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/store/kv_store.h"
#include "scenes/battle_setup.h"
#include "screens/first_start.h"
#include "tests/scenes/test_content.h"
#include "tests/support/class_wide_state.h"
#include "world/camera_controler.h"
#include "world/ground_element.h"
#include "world/ground_manager.h"
#include "world/view_width_fit.h"

namespace dunmarch {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Any placed trigger's spawn point (under the ground pieces) near `x`.
bool PlacedBySomeTrigger(const dm::GameObject& o, float x) {
  if (o.name() == "brushPos" && std::abs(o.transform().position().x - x) < 1.0f) return true;
  for (const dm::GameObject* child : o.children())
    if (PlacedBySomeTrigger(*child, x)) return true;
  return false;
}

class ViewWidth : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void TearDown() override { ResetClassWideState(); }
};

TEST_P(ViewWidth, RobotsGroundAndBackgroundWorkFromTheVisibleWidth) {
  const glm::ivec2 window = GetParam();
  ResetClassWideState();
  dm::log::SetQuiet(true);
  dm::Engine engine;
  dm::AppConfig config;
  config.screenSize = window;
  engine.SetApp(std::make_unique<dm::AppServices>(config));
  engine.random().Seed(3);
  RunFirstStart(engine.store(), TestContent()->firstStart, 0);
  engine.store().SetInt("RetardLookPlayTut", 1);
  GlobalData::controlType = 0;
  dm::LaunchOptions options;
  options.level = 1;
  options.mode = GlobalData::kAdvanceMode;
  std::string error;
  ASSERT_TRUE(SetUpBattle(engine, options, TestContent(), error)) << error;
  engine.LoadSceneNow("maingame");
  engine.RunFrame(kFrame);
  ASSERT_NE(AttachAutoPlayer(engine, AutoPlayerSkill::FromLevel(1.0f), 3), nullptr);
  dm::GameObject* cameraObject = engine.FindObject("Main Camera");
  ASSERT_NE(cameraObject, nullptr);
  dm::Camera* camera = cameraObject->GetComponent<dm::Camera>();
  const CameraControler* follow = cameraObject->GetComponent<CameraControler>();
  ASSERT_NE(follow, nullptr);
  GroundManager* ground = engine.FindObject("Ground") != nullptr
                              ? engine.FindObject("Ground")->GetComponent<GroundManager>()
                              : nullptr;
  ASSERT_NE(ground, nullptr);
  const float aspect = static_cast<float>(window.x) / static_cast<float>(window.y);
  std::set<const dm::GameObject*> seen;
  int robots = 0;
  const float startX = cameraObject->transform().position().x;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    engine.RunFrame(kFrame);
    const float camX = cameraObject->transform().position().x;
    // A shake pulses the size either side of its size at rest for a moment:
    // the least view ahead holds at rest, and what is seen is measured as shown.
    const float half = camera->orthographicSize() * aspect;
    const std::string at = "frame " + std::to_string(frame);
    ASSERT_GE(follow->normalCameraSize * aspect, 6.99f) << at << ": too little to see ahead";
    ASSERT_GE(ground->nextPoint.x, camX + half) << at << ": the ground ends in view";
    // The start piece reaches far left of its origin; pieces laid after it start at theirs.
    GroundElement* oldest = ground->lastGround.get();
    if (oldest != nullptr && oldest != ground->startGround.get()) {
      const float start = oldest->myEndPositionX - oldest->afterOffset.x;
      ASSERT_LE(start, camX - half + 0.5f) << at << ": ground removed while in view";
    }
    for (dm::GameObject* o : engine.FindObjectsWithTag("Enemy")) {
      if (!seen.insert(o).second) continue;
      // Robots the ground pieces' placed triggers bring stand where the
      // designer put them; the random spawner's must come from out of view.
      if (PlacedBySomeTrigger(ground->gameObject(), o->transform().position().x)) continue;
      ++robots;
      EXPECT_GT(std::abs(o->transform().position().x - camX), half)
          << at << ": a robot appeared in view";
    }
  }
  EXPECT_GT(robots, 3);
  EXPECT_GT(cameraObject->transform().position().x - startX, 30.0f) << "the battle moved on";
  for (const char* layer : {"sky", "mountains", "hills"}) {
    dm::GameObject* l = engine.FindObject(layer);
    ASSERT_NE(l, nullptr) << layer;
    const float width =
        l->transform().lossyScale().x * (std::string(layer) == "sky" ? 34.0f : 30.0f);
    EXPECT_GE(width, 2.0f * camera->orthographicSize() * aspect)
        << layer << " leaves bars at the sides";
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ViewWidth,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2560, 1080),
                                           glm::ivec2(3840, 1080), glm::ivec2(720, 1280)),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace dunmarch
