// The endless ground: random flat and rough draws, the fixed sequence with
// stretch, the chain growing ahead of the camera and removal behind it.
#include <gtest/gtest.h>

#include <memory>

#include "game/global_data.h"
#include "platform/core/engine.h"
#include "world/camera_controler.h"
#include "world/ground_manager.h"

namespace dunmarch {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A piece `length` long that starts where the previous one ends; its name
// tells which template it came from.
dm::Template Piece(const std::string& name, float length, float rise = 0.0f) {
  return {name, [=](dm::Engine& e) -> dm::GameObject& {
            dm::GameObject& o = e.CreateObject(name);
            o.setTag("Ground");
            GroundElement& g = o.AddComponent<Ground1>();
            g.afterOffset = {length, rise, 0};
            return o;
          }};
}

class Ground : public ::testing::Test {
 protected:
  void SetUp() override { GlobalData::ResetAll(); }
  void TearDown() override { GlobalData::ResetAll(); }

  GroundManager& Make(bool random, bool withStart = true) {
    GlobalData::randomGround = random;
    camera = &engine->CreateObject("camera");
    engine->BeginBatch();
    cameraControler = &camera->AddComponent<CameraControler>();
    engine->EndBatch();
    cameraControler->followX = false;
    if (withStart) {
      dm::GameObject& s = engine->CreateObject("start");
      s.transform().setPosition({-10, 0, 0});
      start = &s.AddComponent<Ground1>();
      start->afterOffset = {20, 0, 0};
    }
    dm::GameObject& o = engine->CreateObject("ground");
    engine->BeginBatch();
    GroundManager& g = o.AddComponent<GroundManager>();
    g.cameraControler = cameraControler;
    g.cameraTF = camera;
    g.perCreatDis = 30.0f;
    g.groundTemplate = {Piece("flat", 10), Piece("rough", 6, 1)};
    g.randomFlatGroundArray = {0};
    g.randomShitGroundArray = {1};
    if (withStart) g.startGround = start;
    engine->EndBatch();
    return g;
  }
  std::vector<std::string> Chain(const GroundManager& g) const {
    std::vector<std::string> names;
    for (GroundElement* p = g.lastGround.get(); p != nullptr; p = p->myNextGroundElement.get())
      names.push_back(p->gameObject().name());
    return names;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
  }
  void CameraTo(float x) { camera->transform().setPosition({x, 0, 0}); }

  std::unique_ptr<dm::Engine> engine = std::make_unique<dm::Engine>();
  dm::GameObject* camera = nullptr;
  CameraControler* cameraControler = nullptr;
  GroundElement* start = nullptr;
};

TEST_F(Ground, FlatRunsGrowLessLikelyAndRoughResetsTheChance) {
  struct Case {
    float flatRate;
    std::vector<std::string> expected;
  };
  // A rate of 0 makes the piece after a flat one certainly rough; the reset
  // to 1 after a rough one makes the next certainly flat (unless the draw is
  // exactly 1). A rate of 1 never lets a rough piece in.
  const std::vector<Case> cases = {
      {0.0f, {"start", "flat", "rough", "flat", "rough", "flat", "rough"}},
      {1.0f, {"start", "flat", "flat", "flat", "flat", "flat", "flat"}},
  };
  for (const Case& c : cases) {
    engine = std::make_unique<dm::Engine>();
    GroundManager& g = Make(true);
    g.flatRate = c.flatRate;
    for (int i = 0; i < 6; ++i) g.CreatARandomGround();
    EXPECT_EQ(Chain(g), c.expected) << "flatRate " << c.flatRate;
  }
}

TEST_F(Ground, DefaultRatesRarelyLetTwoRoughPiecesFollowEachOther) {
  GroundManager& g = Make(true);
  int rough = 0, roughPairs = 0;
  std::string previous;
  for (int i = 0; i < 2000; ++i) {
    g.CreatARandomGround();
    const std::string name = g.newGround->gameObject().name();
    rough += name == "rough";
    roughPairs += name == "rough" && previous == "rough";
    previous = name;
  }
  EXPECT_GT(rough, 400);  // about one in three after the flat chance halves each time
  EXPECT_EQ(roughPairs, 0);
}

TEST_F(Ground, PiecesJoinEndToEndAndStretchPushesTheNextOnesOut) {
  GroundManager& g = Make(false);
  g.newGroundArray = {0, 0, 0, 1, 0};
  g.newGroundScaleArray = {0.0f, -1.0f, 0.5f};   // shorter than the sequence
  for (int i = 0; i < 7; ++i) g.CreatAGround();  // two more than the sequence: ignored
  const auto names = Chain(g);
  ASSERT_EQ(names.size(), 6u);
  std::vector<float> xs;
  std::vector<float> scales;
  for (GroundElement* p = g.lastGround.get(); p != nullptr; p = p->myNextGroundElement.get()) {
    xs.push_back(p->transform().position().x);
    scales.push_back(p->transform().localScale().x);
  }
  EXPECT_EQ(xs, (std::vector<float>{-10, 10, 20, 30, 45, 51}));
  EXPECT_EQ(scales, (std::vector<float>{1, 1, 1, 1.5f, 1, 1}));
  EXPECT_FLOAT_EQ(g.nextPoint.x, 61.0f);
  EXPECT_FLOAT_EQ(g.nextPoint.y, 1.0f);  // the rough piece climbs one unit
  EXPECT_EQ(g.curGroundIndex, 5);
}

TEST_F(Ground, GrowsOnePiecePerFrameUntilFarEnoughAheadThenRests) {
  GroundManager& g = Make(true);
  g.flatRate = 1.0f;
  // Open end at 10; the camera at 0 wants it at 30 or beyond: two flat pieces.
  Frames(1);
  EXPECT_EQ(g.PieceCount(), 2);
  Frames(1);
  EXPECT_EQ(g.PieceCount(), 3);
  EXPECT_FLOAT_EQ(g.nextPoint.x, 30.0f);
  Frames(50);
  EXPECT_EQ(g.PieceCount(), 3);
}

TEST_F(Ground, RemovesStrictlyOldestFirstAndMovesTheCameraBound) {
  GroundManager& g = Make(true);
  g.flatRate = 1.0f;
  Frames(3);
  const auto before = Chain(g);
  ASSERT_EQ(before.size(), 3u);  // start (ends 10), flat (20), flat (30)
  CameraTo(200.0f);              // a jump far past every piece
  Frames(1);
  // One removal per frame, the oldest: the start piece, ending at x 10.
  EXPECT_EQ(g.lastGround->transform().position().x, 10.0f);
  EXPECT_FLOAT_EQ(cameraControler->cameraLeftEnd, 10.0f + g.cameraDeletval2);
  Frames(1);
  EXPECT_FLOAT_EQ(cameraControler->cameraLeftEnd, 20.0f + g.cameraDeletval2);
  EXPECT_EQ(g.lastGround->transform().position().x, 20.0f);
  Frames(60);
  // The chain caught up with the camera; everything behind it is gone and
  // the newest piece was never removed.
  ASSERT_TRUE(g.lastGround);
  EXPECT_GE(g.lastGround->myEndPositionX, 200.0f - g.cameraDeletval1);
  EXPECT_GE(g.nextPoint.x, 200.0f + g.perCreatDis);
  EXPECT_LE(g.PieceCount(), 7);
}

TEST_F(Ground, WithoutAStartPieceTheChainBeginsAtTheManager) {
  GroundManager& g = Make(true, false);
  g.flatRate = 1.0f;
  Frames(1);
  ASSERT_TRUE(g.lastGround);
  EXPECT_EQ(g.lastGround.get(), g.newGround.get());
  EXPECT_EQ(g.lastGround->transform().position().x, 0.0f);
  Frames(5);
  EXPECT_EQ(g.PieceCount(), 3);
}

TEST_F(Ground, EmptyPiecePoolsAddNothingInsteadOfFailing) {
  GroundManager& g = Make(true);
  g.randomFlatGroundArray.clear();
  Frames(3);
  EXPECT_EQ(g.PieceCount(), 1);
}

}  // namespace
}  // namespace dunmarch
