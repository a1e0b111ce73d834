// The battle scene as built from its content: a minute of the stand-in
// walking adds and removes ground, pieces join edge to edge and bodies stand
// on their crust line, and broken flags or layouts stop the start.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "game/content_paths.h"
#include "game/enemy_data.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/edge_chain_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_colliders.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/textures.h"
#include "platform/store/kv_store.h"
#include "scenes/battle_setup.h"
#include "scenes/maingame_layout.h"
#include "tests/scenes/test_content.h"
#include "tests/support/battle_probe.h"
#include "world/camera_controler.h"
#include "world/ground_manager.h"
#include "world/ground_surface.h"

namespace dunmarch {
namespace {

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

  // The battle with the walking stand-in; returns its endless ground.
  GroundManager& Battle() {
    dm::LaunchOptions options;
    options.level = 3;
    options.mode = 1;
    options.standIn = true;
    std::string error;
    EXPECT_TRUE(SetUpBattle(engine_, options, TestContent(), error)) << error;
    engine_.store().SetInt("RetardLookPlayTut", 1);  // the first battle's help has been seen
    engine_.LoadSceneNow("maingame");
    return *engine_.FindObject("Ground")->GetComponent<GroundManager>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.RunFrame(1.0f / 60.0f);
  }

  dm::Engine engine_;
};

TEST_F(MaingameScene, EveryRobotAndShotOfTheBattleIsBuiltWithoutReadingAPicture) {
  Battle();
  BattleServices* manager = BattleManagerOn(engine_.FindObject("GameManager"));
  ASSERT_NE(manager, nullptr);
  const int read = engine_.Get<dm::Textures>().filesRead();
  EXPECT_GT(read, 0);
  int built = 0;
  auto build = [&](const dm::Template& t) {
    if (!t.build) return;
    engine_.Instantiate(t, glm::vec3(0.0f, 50.0f, 0.0f));
    ++built;
  };
  for (const dm::Template& t : EnemyCatalogueOf(*manager)->enemyTemplate) build(t);
  for (const dm::Template& t : RobotShotTemplates(*manager)) build(t);
  build(BonusTemplate(*manager));
  for (const dm::Template& t : PlayerBulletTemplates(*manager)) build(t);
  build(MissileTemplate(*manager));
  EXPECT_GE(built, 8);
  EXPECT_EQ(engine_.Get<dm::Textures>().filesRead(), read);
}

// Lays the named piece at the chain's end, as a level's fixed sequence does.
GroundElement* Lay(GroundManager& g, const std::string& name, float stretch = 0.0f) {
  for (size_t i = 0; i < g.groundTemplate.size(); ++i) {
    if (g.groundTemplate[i].name != name) continue;
    g.newGroundArray.assign(1, static_cast<int>(i));
    g.newGroundScaleArray.assign(1, stretch);
    g.curGroundIndex = 0;
    g.CreatAGround();
    return g.newGround.get();
  }
  ADD_FAILURE() << "no ground piece " << name;
  return nullptr;
}

glm::vec2 World(const dm::GameObject& o, const glm::vec2& local) {
  return glm::vec2(o.transform().TransformPoint(glm::vec3(local, 0.0f)));
}

// The piece's walk line in world units: its own edge, or its parts' edges
// (a slope piece's flat parts and slope) joined in order.
std::vector<glm::vec2> WalkLine(const GroundElement& piece) {
  std::vector<glm::vec2> line;
  for (dm::EdgeChainCollider* edge :
       piece.gameObject().GetComponentsInChildren<dm::EdgeChainCollider>()) {
    for (const glm::vec2& p : edge->points()) {
      const glm::vec2 at = World(edge->gameObject(), p);
      if (line.empty() || glm::length(at - line.back()) > 1e-3f) line.push_back(at);
    }
  }
  return line;
}

float DistanceToLine(const std::vector<glm::vec2>& line, const glm::vec2& p) {
  float best = 1e9f;
  for (size_t i = 1; i < line.size(); ++i) {
    const glm::vec2 a = line[i - 1], ab = line[i] - a;
    const float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    best = std::min(best, glm::length(p - (a + ab * t)));
  }
  return best;
}

TEST_F(MaingameScene, AMinuteOfWalkingAddsAndRemovesGroundAndMovesTheLeftBound) {
  dm::Engine engine;
  dm::LaunchOptions options;
  options.level = 3;
  options.mode = 1;
  options.standIn = true;
  std::string error;
  ASSERT_TRUE(SetUpBattle(engine, options, TestContent(), error)) << error;
  engine.store().SetInt("RetardLookPlayTut", 1);
  engine.LoadSceneNow("maingame");
  EXPECT_EQ(GlobalData::levelTextureType, 0);  // level 3's own scenery
  GroundManager* ground = engine.FindObject("Ground")->GetComponent<GroundManager>();
  CameraControler* camera = engine.FindObject("Main Camera")->GetComponent<CameraControler>();
  BattleServices* manager = BattleManagerOn(engine.FindObject("GameManager"));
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
  EXPECT_GE(ground->nextPoint.x, camera->transform().position().x + ground->perCreatDis);
  EXPECT_EQ(TotalRun(*manager), 540.0f);
  EXPECT_EQ(manager->ProgressString(), "180/540");
  for (int i = 0; i < 3600; ++i) engine.RunFrame(1.0f / 60.0f);
  EXPECT_LE(engine.objectCount(), peakObjects + 8);  // no growth over a second minute
}

TEST_F(MaingameScene, NeighbouringPiecesMeetEdgeToEdgeAndTheirTexturesCarryOn) {
  GroundManager& ground = Battle();
  // Every kind of piece after every other, then a stretched one, as the
  // fixed sequence of a level lays them.
  for (const dm::Template& a : ground.groundTemplate) {
    for (const dm::Template& b : ground.groundTemplate) {
      Lay(ground, a.name);
      Lay(ground, b.name);
    }
  }
  Lay(ground, ground.groundTemplate[0].name, 0.35f);
  Lay(ground, ground.groundTemplate[1].name);
  Frames(2);
  int joins = 0;
  for (GroundElement* a = ground.lastGround.get(); a != nullptr && a->myNextGroundElement;
       a = a->myNextGroundElement.get()) {
    GroundElement* b = a->myNextGroundElement.get();
    const std::string pair = a->gameObject().name() + " then " + b->gameObject().name();
    const dm::GameObject* crustA = a->gameObject().FindChild("crust");
    const dm::GameObject* crustB = b->gameObject().FindChild("crust");
    ASSERT_TRUE(crustA != nullptr && crustB != nullptr) << pair;
    // The crust strips share their end edge: no wedge opens at the join.
    const auto& va = crustA->GetComponent<dm::MeshRenderer>()->mesh()->vertices();
    const auto& vb = crustB->GetComponent<dm::MeshRenderer>()->mesh()->vertices();
    for (int k = 0; k < 2; ++k) {
      const glm::vec2 end = World(*crustA, va[va.size() - 2 + k].position);
      const glm::vec2 start = World(*crustB, vb[k].position);
      EXPECT_LT(glm::length(end - start), 1e-3f) << pair << ", crust edge " << k;
    }
    // So do the walk lines, and both pieces' textures end on a whole repeat,
    // so the next one's carries on without a seam.
    EXPECT_LT(glm::length(WalkLine(*a).back() - WalkLine(*b).front()), 1e-3f) << pair;
    for (const char* part : {"body", "crust"}) {
      const float u = a->gameObject()
                          .FindChild(part)
                          ->GetComponent<dm::MeshRenderer>()
                          ->material()
                          .mainTextureScale.x;
      EXPECT_FLOAT_EQ(u, std::round(u)) << pair << ", " << part;
    }
    ++joins;
  }
  EXPECT_GE(joins, 74);
}

TEST_F(MaingameScene, BodiesRestOnTheCrustLineAndSlideOverJoins) {
  GroundManager& ground = Battle();
  Frames(1);
  // A ball dropped over flat runs, bumps and slopes of every piece settles
  // with its centre one radius from the walk line the crust is drawn along.
  constexpr float kRadius = 0.5f;
  struct Drop {
    GroundElement* piece;
    float along;  // fraction of the piece's length
    float x;
    dm::RigidBody* body;
  };
  std::vector<Drop> drops;
  for (const dm::Template& t : ground.groundTemplate) {
    GroundElement* piece = Lay(ground, t.name);
    ASSERT_NE(piece, nullptr);
    for (float along : {0.1f, 0.3f, 0.5f, 0.7f}) {
      const std::vector<glm::vec2> line = WalkLine(*piece);
      const float x = line.front().x + (line.back().x - line.front().x) * along;
      dm::GameObject& ball = engine_.CreateObject("ball");
      ball.transform().setPosition({x, 3.0f, 0.0f});
      dm::RigidBody& body = ball.AddComponent<dm::RigidBody>();
      body.setFreezeRotation(true);
      ball.AddComponent<dm::CircleCollider>().setRadius(kRadius);
      drops.push_back({piece, along, x, &body});
    }
  }
  Frames(150);
  for (const Drop& d : drops) {
    const glm::vec2 at(d.body->position());
    const std::vector<glm::vec2> line = WalkLine(*d.piece);
    const std::string where = d.piece->gameObject().name() + " at " + std::to_string(d.along);
    EXPECT_NEAR(DistanceToLine(line, at), kRadius, 0.02f) << where;
    // Dropped where friction holds it, it stays put.
    float slope = 0.0f;
    for (size_t i = 1; i < line.size(); ++i) {
      if (line[i - 1].x <= d.x && d.x <= line[i].x)
        slope = std::abs((line[i].y - line[i - 1].y) / (line[i].x - line[i - 1].x));
    }
    if (slope < 0.3f) {
      EXPECT_LT(glm::length(d.body->velocity()), 0.05f) << where;
    }
  }

  // A box sliding without friction crosses from one piece into the next
  // without catching on the join or hopping over it.
  struct Slide {
    const char* from;
    const char* to;
  };
  for (const Slide& s : {Slide{"flat_long", "flat_short"}, Slide{"flat_bumps", "rough_dip"},
                         Slide{"rough_ramp", "rough_mound"}}) {
    GroundElement* a = Lay(ground, s.from);
    ASSERT_NE(Lay(ground, s.to), nullptr);
    Frames(1);  // the new chains find their neighbours
    const float join = WalkLine(*a).back().x;
    dm::GameObject& box = engine_.CreateObject("box");
    box.transform().setPosition({join - 2.5f, 0.5f, 0.0f});
    dm::RigidBody& body = box.AddComponent<dm::RigidBody>();
    body.setFreezeRotation(true);
    box.AddComponent<dm::BoxCollider>().setFriction(0.0f);
    Frames(10);
    body.setVelocity({6.0f, 0.0f, 0.0f});
    float slowest = 6.0f, highest = -1.0f;
    for (int i = 0; i < 45; ++i) {  // 4.5 units: over the join and onto the next flat run
      Frames(1);
      slowest = std::min(slowest, body.velocity().x);
      highest = std::max(highest, body.velocity().y);
    }
    const std::string pair = std::string(s.from) + " then " + s.to;
    EXPECT_GT(box.transform().position().x, join + 1.0f) << pair;
    EXPECT_GT(slowest, 5.5f) << pair;
    EXPECT_LT(highest, 0.5f) << pair;
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f) << pair;  // standing on the line
  }
}

TEST_F(MaingameScene, DevelopmentFlagsOutOfRangeStopTheStart) {
  struct Case {
    int level, mode;
    const char* expected;
  };
  for (Case c : {Case{11, -1, "--level must be from 0 to 10, not 11"},
                 Case{2, 3, "--mode must be 0 (kill)"}, Case{-5, -1, "--level must be"}}) {
    dm::Engine engine;
    dm::LaunchOptions options;
    options.level = c.level;
    options.mode = c.mode;
    std::string error;
    EXPECT_FALSE(SetUpBattle(engine, options, TestContent(), error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  dm::Engine engine;
  dm::LaunchOptions options;
  options.level = 10;
  std::string error;
  ASSERT_TRUE(SetUpBattle(engine, options, TestContent(), error)) << error;
  EXPECT_EQ(GlobalData::curMode, 99);  // the endless battle
}

TEST_F(MaingameScene, ABrokenLayoutNamesTheFieldAndNeverCrashes) {
  nlohmann::json good;
  std::ifstream(ContentPath("scenes/maingame.json")) >> good;
  struct Case {
    std::function<void(nlohmann::json&)> breakIt;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {[](nlohmann::json& d) { d["camera"].erase("orthographicSize"); },
       ": camera, field \"orthographicSize\": missing"},
      {[](nlohmann::json& d) {
         d["pieces"][2]["points"][1] = {-3, 0};
       },
       ": pieces row 2, field \"points\": entry 1 must lie right of the one before"},
      {[](nlohmann::json& d) {
         d["pieces"][0]["points"][0] = {1, 0};
       },
       ": pieces row 0, field \"points\": must start at [0, 0]"},
      {[](nlohmann::json& d) {
         d["pieces"][6]["points"] = {{0, 0}, {3, 0}, {11, 2.2}};
       },
       ": pieces row 6, field \"slope\": a slope piece has four points"},
      {[](nlohmann::json& d) {
         for (auto& p : d["pieces"]) p["kind"] = "flat";
       },
       ", field \"pieces\": needs at least one flat and one rough piece"},
      {[](nlohmann::json& d) {
         d["background"]["smallBuildingGenZone"] = {10, 0, 1.5};
       },
       ": background, field \"smallBuildingGenZone\": needs x above 0 and z from 0 to below 1"},
      {[](nlohmann::json& d) { d["ground"]["cameraDeletval2"] = 40; },
       ": ground, field \"cameraDeletval2\": must not exceed cameraDeletval1"},
  };
  const std::string path = ::testing::TempDir() + "/maingame_broken.json";
  for (const Case& c : cases) {
    nlohmann::json doc = good;
    c.breakIt(doc);
    std::ofstream(path) << doc.dump();
    MaingameLayout layout;
    dm::ContentCheck check;
    EXPECT_FALSE(MaingameLayout::Load(path, layout, check));
    EXPECT_NE(check.Report().find(path + c.expected), std::string::npos)
        << "wanted: " << c.expected << "\n got: " << check.Report();
  }
  MaingameLayout layout;
  dm::ContentCheck check;
  EXPECT_TRUE(MaingameLayout::Load(ContentPath("scenes/maingame.json"), layout, check))
      << check.Report();
}

}  // namespace
}  // namespace dunmarch
