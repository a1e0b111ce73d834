// Ground robots closing in on the standing mech on the battle's own ground:
// each stops short of the mech's hull at its strike distance and strikes
// from there, the mech moves only by a strike's knock-back, and every robot
// draws behind the mech.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/enemy.h"
#include "game/enemy_data.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/kv_store.h"
#include "player/player.h"
#include "scenes/battle_setup.h"
#include "tests/scenes/test_content.h"
#include "tests/support/battle_probe.h"

namespace dunmarch {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A development battle of one robot type (the robots come from the
// catalogue and stand on the battle's ground) with its spawners and the
// scene's own shooting switched off.
class WalkerReach : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalData::ResetAll();
    dm::log::SetQuiet(true);
  }
  void TearDown() override {
    dm::log::SetQuiet(false);
    GlobalData::ResetAll();
  }

  // Leaves only the robot spawned ahead of the mech.
  Enemy* OneAhead(int type) {
    dm::LaunchOptions options;
    std::string error;
    EXPECT_TRUE(SetUpBattle(engine_, options, TestContent(), error)) << error;
    engine_.store().SetInt("RetardLookPlayTut", 1);
    engine_.LoadSceneNow("maingame_robot_" + std::to_string(type));
    Frames(1);
    engine_.FindObject("robot showcase")->SetActive(false);
    engine_.FindObject("EnemyCreater")->SetActive(false);
    Enemy* ahead = nullptr;
    for (dm::GameObject* o : engine_.FindObjectsWithTag("Enemy")) {
      if (o->transform().position().x < MechX()) {
        engine_.Destroy(*o);
      } else {
        ahead = o->GetComponent<Enemy>();
      }
    }
    Frames(1);
    return ahead;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.RunFrame(kFrame);
  }
  float MechX() const { return Enemy::playerTF->transform().position().x; }
  float MechSpeed() const { return std::abs(Enemy::player->myRB->velocity().x); }
  bool Struck() const { return Enemy::player->shield < Enemy::player->maxShield; }
  // Gap between the robot's hull and the mech's along x; negative overlaps.
  float Gap(const Enemy& robot) const {
    const dm::Bounds m = Enemy::playerTF->GetComponent<dm::Collider>()->bounds();
    const dm::Bounds r = robot.gameObject().GetComponent<dm::Collider>()->bounds();
    return std::max(r.min.x - m.max.x, m.min.x - r.max.x);
  }

  // Gap between the nearest painted part of the robot and the mech's hull
  // along x; lit parts (the arc, the jet) are the strike itself.
  float PictureGap(const Enemy& robot) const {
    const dm::Bounds m = Enemy::playerTF->GetComponent<dm::Collider>()->bounds();
    float gap = 1e9f;
    for (const auto* r : robot.gameObject().GetComponentsInChildren<dm::MeshRenderer>()) {
      const dm::MaterialPtr& material = r->sharedMaterial();
      if (!r->mesh() || !material || material->blend != dm::BlendMode::kAlpha) continue;
      const glm::mat4 toWorld = r->transform().localToWorldMatrix();
      const float a = (toWorld * glm::vec4(r->mesh()->boundsMin(), 0.0f, 1.0f)).x;
      const float b = (toWorld * glm::vec4(r->mesh()->boundsMax(), 0.0f, 1.0f)).x;
      gap = std::min(gap, std::max(std::min(a, b) - m.max.x, m.min.x - std::max(a, b)));
    }
    return gap;
  }

  dm::Engine engine_;
};

struct Walker {
  const char* name;
  int type;
  bool strikes;
};

// One blow pushes the mech out of reach, not across the field into
// whatever stands behind it.
constexpr float kMaxSlide = 1.0f;

TEST_F(WalkerReach, EachWalkerStopsAtItsStrikeDistanceAndMovesTheMechOnlyByItsBlow) {
  const Walker walkers[] = {
      {"spark walker", 0, true}, {"flame walker", 2, true}, {"husk", 5, false}, {"brute", 6, true}};
  for (const Walker& w : walkers) {
    SCOPED_TRACE(w.name);
    Enemy* robot = OneAhead(w.type);
    ASSERT_NE(robot, nullptr);
    const glm::vec2 strikeRow = robot->aiDisArray.at(1);
    const float start = MechX();
    float closest = 1e9f, pictureClosest = 1e9f, peak = 0.0f;
    int frames = 0;
    for (; frames < 900 && !Struck(); ++frames) {
      Frames(1);
      closest = std::min(closest, Gap(*robot));
      // A strike's own swing may reach in; walking up and standing may not.
      if (!(robot->haveCurAction && robot->curAction == 1))
        pictureClosest = std::min(pictureClosest, PictureGap(*robot));
      if (!Struck()) {
        EXPECT_NEAR(MechX(), start, 1e-3f) << "the walker shoved the mech";
      }
    }
    EXPECT_GT(closest, 0.0f) << "the walker's hull met the mech's";
    EXPECT_GT(pictureClosest, 0.0f) << "the walker stands drawn inside the mech";
    EXPECT_GE(robot->playerDis, strikeRow.x);
    EXPECT_LE(robot->playerDis, strikeRow.y + 0.05f) << "stopped short of its strike distance";
    if (!w.strikes) {
      EXPECT_FALSE(Struck());
      continue;
    }
    ASSERT_TRUE(Struck());
    // The blow's knock-back, and nothing more, moves the mech: away from the
    // walker and less than a metre before the walker can strike again.
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      peak = std::max(peak, MechSpeed());
      EXPECT_LE(MechX(), start + 1e-3f);
    }
    EXPECT_LE(peak, robot->meleePower + 1e-3f);
    EXPECT_LT(start - MechX(), kMaxSlide);
    EXPECT_GT(Gap(*robot), 0.0f);
  }
}

TEST_F(WalkerReach, TheMechDrawsInFrontOfEveryRobotEitherWayItFaces) {
  // Drawables go far to near: a larger depth draws first, behind.
  Enemy* first = OneAhead(0);
  ASSERT_NE(first, nullptr);
  BattleServices* manager = BattleManagerOn(engine_.FindObject("GameManager"));
  const EnemyData* catalogue = EnemyCatalogueOf(*manager);
  ASSERT_NE(catalogue, nullptr);
  const glm::vec3 ground(MechX() + 3.0f, 0.0f, 0.0f);
  for (size_t type = 0; type < catalogue->enemyTemplate.size(); ++type)
    manager->GenEnemy(static_cast<int>(type), ground);
  Frames(1);
  float mechFarthest = -1e9f;
  for (const auto* r : Enemy::playerTF->GetComponentsInChildren<dm::MeshRenderer>())
    mechFarthest = std::max(mechFarthest, r->DrawDepth());
  const auto robots = engine_.FindObjectsWithTag("Enemy");
  ASSERT_GT(robots.size(), catalogue->enemyTemplate.size());
  for (int turn = 0; turn < 2; ++turn) {
    for (dm::GameObject* o : robots) {
      for (const auto* r : o->GetComponentsInChildren<dm::MeshRenderer>())
        EXPECT_GT(r->DrawDepth(), mechFarthest) << o->name() << " " << r->gameObject().name();
      if (turn == 0) o->GetComponent<Enemy>()->RotateBody();
    }
  }
}

}  // namespace
}  // namespace dunmarch
