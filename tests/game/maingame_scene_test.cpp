// The battle scene as built from its content: a minute of the stand-in
// walking adds and removes ground, and broken flags or layouts stop the start.
#include <gtest/gtest.h>

#include <fstream>

#include "game/battle_setup.h"
#include "game/content_paths.h"
#include "game/game_manager.h"
#include "game/global_data.h"
#include "game/maingame_layout.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "world/camera_controler.h"
#include "world/ground_manager.h"

namespace dunmarch {
namespace {

// Builds the battle scene from its content files and checks it at both ends: a long walk must keep
// the ground and the object count bounded, and bad input must stop the start with a message.
// SetUpBattle has to succeed before the scene is loaded, since it takes in the launch options and
// prepares the engine. The layout test works on files alone and needs no engine. The global data
// and the quiet log are shared by the whole process, so both are restored after each test.
class MaingameScene : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalData::ResetAll();
    dm::log::SetQuiet(true);  // missing pictures are logged, not needed here
  }
  void TearDown() override {
    dm::log::SetQuiet(false);
    GlobalData::ResetAll();
  }
};

TEST_F(MaingameScene, AMinuteOfWalkingAddsAndRemovesGroundAndMovesTheLeftBound) {
  dm::Engine engine;
  dm::LaunchOptions options;
  options.level = 3;
  options.mode = 1;
  options.standIn = true;
  std::string error;
  ASSERT_TRUE(SetUpBattle(engine, options, error)) << error;
  engine.LoadSceneNow("maingame");
  EXPECT_EQ(GlobalData::levelTextureType, 0);  // level 3's own scenery
  GroundManager* ground = engine.FindObject("Ground")->GetComponent<GroundManager>();
  CameraControler* camera = engine.FindObject("Main Camera")->GetComponent<CameraControler>();
  GameManager* manager = engine.FindObject("GameManager")->GetComponent<GameManager>();
  // The peaks of the first minute are the yardstick for the second.
  size_t peakObjects = 0;
  int peakPieces = 0;
  for (int i = 0; i < 3600; ++i) {
    engine.RunFrame(1.0f / 60.0f);
    peakObjects = std::max(peakObjects, engine.objectCount());
    peakPieces = std::max(peakPieces, ground->PieceCount());
  }
  const float walked = engine.FindObject("StandIn")->transform().position().x;
  EXPECT_NEAR(walked, 180.0f, 1.0f);
  EXPECT_GT(camera->cameraLeftEnd, 100.0f);  // ground behind was removed
  EXPECT_LE(peakPieces, 8);
  // The end of the laid ground must stay at least perCreatDis ahead of the camera, or the walker
  // would run out of floor.
  EXPECT_GE(ground->nextPoint.x, camera->transform().position().x + ground->perCreatDis);
  EXPECT_EQ(manager->totalRun, 540.0f);
  EXPECT_EQ(manager->progressString, "180/540");
  // Another minute brings the walk to about 360, still short of the 540 goal, so the battle does
  // not end and disturb the count.
  for (int i = 0; i < 3600; ++i) engine.RunFrame(1.0f / 60.0f);
  EXPECT_LE(engine.objectCount(), peakObjects + 8);  // no growth over a second minute
}

TEST_F(MaingameScene, DevelopmentFlagsOutOfRangeStopTheStart) {
  struct Case {
    int level, mode;
    const char* expected;
  };
  // 11 and 3 are the first values past the upper limits, and -5 is below the lower one. The mode
  // of -1 in the level cases must not draw a complaint of its own first.
  for (Case c : {Case{11, -1, "--level must be from 0 to 10, not 11"},
                 Case{2, 3, "--mode must be 0 (kill)"}, Case{-5, -1, "--level must be"}}) {
    dm::Engine engine;
    dm::LaunchOptions options;
    options.level = c.level;
    options.mode = c.mode;
    std::string error;
    EXPECT_FALSE(SetUpBattle(engine, options, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  dm::Engine engine;
  dm::LaunchOptions options;
  // The highest level allowed. No mode is given, yet the start must choose the endless one by
  // itself.
  options.level = 10;
  std::string error;
  ASSERT_TRUE(SetUpBattle(engine, options, error)) << error;
  EXPECT_EQ(GlobalData::curMode, 99);  // the endless battle
}

TEST_F(MaingameScene, ABrokenLayoutNamesTheFieldAndNeverCrashes) {
  nlohmann::json good;
  std::ifstream(ContentPath("scenes/maingame.json")) >> good;
  struct Case {
    std::function<void(nlohmann::json&)> breakIt;
    std::string expected;
  };
  // Each edit breaks one rule and leaves the rest of the layout valid, so the message can come
  // from that rule alone. The last case relies on the shipped cameraDeletval1 being below 40.
  const std::vector<Case> cases = {
      {[](nlohmann::json& d) { d["camera"].erase("orthographicSize"); },
       ": camera, field \"orthographicSize\": missing"},
      {[](nlohmann::json& d) {
         // Points must run from left to right, and -3 lies left of the first point at 0.
         d["pieces"][2]["points"][1] = {-3, 0};
       },
       ": pieces row 2, field \"points\": entry 1 must lie right of the one before"},
      {[](nlohmann::json& d) {
         d["pieces"][0]["points"][0] = {1, 0};
       },
       ": pieces row 0, field \"points\": must start at [0, 0]"},
      {[](nlohmann::json& d) {
         // The reference matters: a copy of each piece would leave the document unchanged.
         for (auto& p : d["pieces"]) p["kind"] = "flat";
       },
       ", field \"pieces\": needs at least one flat and one rough piece"},
      {[](nlohmann::json& d) {
         // The z of 1.5 is the broken part, as it has to stay below 1; the x of 10 is allowed.
         d["background"]["smallBuildingGenZone"] = {10, 0, 1.5};
       },
       ": background, field \"smallBuildingGenZone\": needs x above 0 and z from 0 to below 1"},
      {[](nlohmann::json& d) { d["ground"]["cameraDeletval2"] = 40; },
       ": ground, field \"cameraDeletval2\": must not exceed cameraDeletval1"},
  };
  const std::string path = ::testing::TempDir() + "/maingame_broken.json";
  for (const Case& c : cases) {
    // Works on a copy, so the good document serves every case.
    nlohmann::json doc = good;
    c.breakIt(doc);
    // Writing replaces the previous case's file, and the stream closes with the statement, before
    // the layout is loaded.
    std::ofstream(path) << doc.dump();
    MaingameLayout layout;
    std::string error;
    EXPECT_FALSE(MaingameLayout::Load(path, layout, error));
    // The path is joined directly to the expected text, so the message must name the file right
    // before the field.
    EXPECT_NE(error.find(path + c.expected), std::string::npos)
        << "wanted: " << c.expected << "\n got: " << error;
  }
  MaingameLayout layout;
  std::string error;
  // The untouched layout must load, which shows that the failures above come from the edits.
  EXPECT_TRUE(MaingameLayout::Load(ContentPath("scenes/maingame.json"), layout, error)) << error;
}

}  // namespace
}  // namespace dunmarch
