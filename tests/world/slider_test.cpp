// Slopes in the battle: the mech and a walking robot cross the slope pieces
// of the battle's content both ways at a constant height above the slope
// (walking level into a slope under gravity climbs and drops it in steps of
// a few centimetres),
// stand still on it without sliding back, and fall under gravity again once
// off it; a flying robot is left alone; a stretched slope keeps its piece
// joined to its neighbours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle_ui/gui_manager.h"
#include "enemies/enemy.h"
#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/edge_chain_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_colliders.h"
#include "platform/store/kv_store.h"
#include "player/player_controler.h"
#include "scenes/battle_setup.h"
#include "spawning/enemy_trigger.h"
#include "tests/scenes/test_content.h"
#include "weapons/gun.h"
#include "world/ground_manager.h"
#include "world/slider.h"

namespace dunmarch {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalData::ResetAll();
    dm::log::SetQuiet(true);
    dm::AppConfig config;
    config.platform = dm::Platform::kAndroid;
    engine_.SetApp(std::make_unique<dm::AppServices>(config));
    dm::LaunchOptions options;
    options.level = 0;
    options.mode = 0;
    std::string error;
    ASSERT_TRUE(SetUpBattle(engine_, options, TestContent(), error)) << error;
    engine_.store().SetInt("RetardLookPlayTut", 1);
    engine_.LoadSceneNow("maingame");
    engine_.FindObject("EnemyCreater")->SetActive(false);  // only the test's own walkers
    Frames(1);
    mech_ = engine_.FindObject("Player");
    ASSERT_NE(mech_, nullptr);
    controler_ = mech_->GetComponent<PlayerControler>();
    body_ = mech_->GetComponent<dm::RigidBody>();
    ground_ = engine_.FindObject("Ground")->GetComponent<GroundManager>();
  }
  void TearDown() override {
    Gun::ClearShared();
    Slider::ClearShared();
    GlobalData::ResetAll();
    GuiManager::controlphase = 0;
    dm::log::SetQuiet(false);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.RunFrame(kFrame);
  }

  // Lays the named piece at the end of the chain and returns it.
  SliderSet* Lay(const std::string& name, float stretch = 0.0f) {
    for (size_t i = 0; i < ground_->groundTemplate.size(); ++i) {
      if (ground_->groundTemplate[i].name != name) continue;
      ground_->newGroundArray.assign(1, static_cast<int>(i));
      ground_->newGroundScaleArray.assign(1, stretch);
      ground_->curGroundIndex = 0;
      ground_->CreatAGround();
      GroundElement* piece = ground_->newGround.get();
      // Only the test's own walkers: the piece's spawn triggers go.
      for (EnemyTrigger* t : piece->gameObject().GetComponentsInChildren<EnemyTrigger>())
        engine_.Destroy(t->gameObject());
      return dynamic_cast<SliderSet*>(piece);
    }
    ADD_FAILURE() << "no ground piece " << name;
    return nullptr;
  }

  // The slope's surface as a line in world units.
  static void SlopeLine(const SliderSet& set, glm::vec2& low, glm::vec2& high) {
    const dm::GameObject& slope = *set.sliderPart.get();
    const std::vector<glm::vec2>& pts = slope.GetComponent<dm::EdgeChainCollider>()->points();
    low = glm::vec2(slope.transform().TransformPoint(glm::vec3(pts.front(), 0)));
    high = glm::vec2(slope.transform().TransformPoint(glm::vec3(pts.back(), 0)));
  }
  static float Height(const glm::vec2& low, const glm::vec2& high, const glm::vec2& p) {
    const glm::vec2 d = glm::normalize(high - low);
    const glm::vec2 r = p - low;
    return d.x * r.y - d.y * r.x;  // signed distance above the line
  }

  void HoldWalk(bool right, bool down) {
    GuiManager* gui = controler_->guiManager.get();
    const dm::Rect& r = right ? gui->rightButRect : gui->leftButRect;
    dm::InputEvent e;
    e.kind = down ? dm::InputEvent::Kind::kTouchDown : dm::InputEvent::Kind::kTouchUp;
    e.position = r.center();
    e.fingerId = 1;
    engine_.input().Push(e);
  }

  // Moves `step` each frame until x passes `until`, and records the height
  // above the slope while the body is over its middle part.
  struct Crossing {
    float lowest = 1e9f, highest = -1e9f;
    int frames = 0;
  };
  template <typename Step>
  Crossing Cross(dm::GameObject& walker, const SliderSet& set, bool right, Step step) {
    glm::vec2 low, high;
    SlopeLine(set, low, high);
    const float from = low.x + 1.0f, to = high.x - 1.0f;
    const float until = right ? high.x + 2.0f : low.x - 2.0f;
    Crossing c;
    for (; c.frames < 900; ++c.frames) {
      step();
      Frames(1);
      const glm::vec2 at(walker.transform().position());
      if (at.x > from && at.x < to) {
        const float h = Height(low, high, at);
        c.lowest = std::min(c.lowest, h);
        c.highest = std::max(c.highest, h);
      }
      if (right ? at.x > until : at.x < until) break;
    }
    return c;
  }

  dm::Engine engine_;
  dm::GameObject* mech_ = nullptr;
  PlayerControler* controler_ = nullptr;
  dm::RigidBody* body_ = nullptr;
  GroundManager* ground_ = nullptr;
};

TEST_F(SliderTest, TheMechCrossesBothSlopesBothWaysAtAConstantHeightAndStandsStillOnThem) {
  for (const char* name : {"slope_up", "slope_down"}) {
    SliderSet* set = Lay(name);
    ASSERT_NE(set, nullptr);
    glm::vec2 low, high;
    SlopeLine(*set, low, high);
    const glm::vec2 start(set->downPart->transform().position());
    mech_->transform().setPosition(
        {start.x + 0.5f, start.y + 1.5f, mech_->transform().position().z});
    body_->setVelocity(glm::vec3(0.0f));
    Frames(60);  // lands on the lower flat part
    const float resting = mech_->transform().position().y - start.y;
    HoldWalk(true, true);
    const Crossing up = Cross(*mech_, *set, true, [] {});
    HoldWalk(true, false);
    EXPECT_LT(up.frames, 900) << name << ": the mech did not get across";
    EXPECT_LT(up.highest - up.lowest, 0.005f) << name << " rightward";
    EXPECT_FALSE(controler_->needUseSpcMoveDir) << name << ": off the slope, walking is level";
    EXPECT_TRUE(body_->useGravity()) << name;

    // Back onto the middle of the slope, then stop there.
    HoldWalk(false, true);
    for (int i = 0; i < 600 && mech_->transform().position().x > (low.x + high.x) * 0.5f; ++i)
      Frames(1);
    HoldWalk(false, false);
    Frames(2);
    const glm::vec3 stopped = mech_->transform().position();
    Frames(60);
    EXPECT_LT(glm::length(mech_->transform().position() - stopped), 0.01f)
        << name << ": the mech slid on the slope";
    HoldWalk(false, true);
    const Crossing back = Cross(*mech_, *set, false, [] {});
    HoldWalk(false, false);
    EXPECT_LT(back.highest - back.lowest, 0.005f) << name << " leftward";
    EXPECT_NEAR(back.lowest, up.lowest, 0.005f) << name << ": the same height both ways";
    // As high above the slope as it stands on flat ground: neither sunk
    // into the slope nor carried above it.
    EXPECT_NEAR(up.lowest, resting, 0.1f) << name;
    Frames(30);
    EXPECT_TRUE(body_->useGravity()) << name;
  }
}

TEST_F(SliderTest, AWalkingRobotFollowsTheSlopeAndAFlyingOneIsLeftAlone) {
  SliderSet* set = Lay("slope_up");
  ASSERT_NE(set, nullptr);
  const glm::vec2 start(set->downPart->transform().position());
  auto robot = [&](const char* name, bool walks) -> Enemy& {
    dm::GameObject& o = engine_.CreateObject(name);
    o.setTag("Enemy");
    o.transform().setPosition({start.x + 1.0f, start.y + 1.0f, 0.0f});
    dm::RigidBody& rb = o.AddComponent<dm::RigidBody>();
    rb.setFreezeRotation(true);
    o.AddComponent<dm::CapsuleCollider>();
    Enemy& enemy = o.AddComponent<Enemy>();
    enemy.setEnabled(false);  // no actions: the test walks it
    enemy.useGravity = walks;
    enemy.facingLeft = false;
    enemy.moveSpeed = 2.0f;
    return enemy;
  };
  Enemy& walker = robot("walker", true);
  Frames(60);
  const Crossing up = Cross(walker.gameObject(), *set, true, [&] { walker.WalkStep(false); });
  EXPECT_LT(up.frames, 900);
  EXPECT_LT(up.highest - up.lowest, 0.005f);
  EXPECT_FALSE(walker.needUseSpcMoveDir);
  const Crossing down = Cross(walker.gameObject(), *set, false, [&] { walker.WalkStep(true); });
  EXPECT_LT(down.highest - down.lowest, 0.005f);
  EXPECT_NEAR(down.lowest, up.lowest, 0.005f);
  EXPECT_TRUE(walker.gameObject().GetComponent<dm::RigidBody>()->useGravity());

  Enemy& flyer = robot("flyer", false);
  dm::RigidBody& flyerBody = *flyer.gameObject().GetComponent<dm::RigidBody>();
  Frames(60);
  bool touched = false;
  for (int i = 0; i < 400; ++i) {
    flyer.WalkStep(false);
    Frames(1);
    touched = touched || flyer.needUseSpcMoveDir || !flyerBody.useGravity();
  }
  EXPECT_FALSE(touched) << "a flying robot keeps its own movement";
}

TEST_F(SliderTest, AStretchedSlopeStaysJoinedAndMovesTheNextPieceOnByItsGrowth) {
  SliderSet* plain = Lay("slope_up");
  ASSERT_NE(plain, nullptr);
  glm::vec2 low, high;
  SlopeLine(*plain, low, high);
  const float length = glm::length(high - low);
  const glm::vec3 entry = ground_->nextPoint;
  SliderSet* stretched = Lay("slope_up", 1.0f);  // twice as long a slope
  ASSERT_NE(stretched, nullptr);
  SlopeLine(*stretched, low, high);
  EXPECT_NEAR(glm::length(high - low), 2.0f * length, 1e-3f);
  const glm::vec3 down = stretched->downPart->transform().position();
  EXPECT_NEAR(down.x, entry.x, 1e-3f) << "the lower flat part still meets the previous piece";
  EXPECT_NEAR(down.y, entry.y, 1e-3f);
  const glm::vec2 downEnd =
      glm::vec2(down) +
      glm::vec2(stretched->downPart->GetComponent<dm::EdgeChainCollider>()->points().back());
  EXPECT_LT(glm::length(downEnd - low), 1e-3f) << "the lower flat part meets the slope";
  EXPECT_LT(glm::length(glm::vec2(stretched->upPart->transform().position()) - high), 1e-3f)
      << "the upper flat part meets the slope";
  const glm::vec3 plainExit = entry + plain->afterOffset;  // same shape, laid unstretched
  const glm::vec3 growth = glm::vec3(glm::normalize(high - low) * length, 0.0f);
  EXPECT_LT(glm::length(ground_->nextPoint - (plainExit + growth + plain->preOffset)), 1e-3f)
      << "the next piece attaches one slope length further on";
}

}  // namespace
}  // namespace dunmarch
