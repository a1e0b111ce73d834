// An endless battle with every weapon, revived again and again: the field
// is cleared at each revive, and the shots of robots and mech go back to
// their racks instead of being built anew, so the physics world stays the
// size the first minute made it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle_ui/gui_manager.h"
#include "game/common.h"
#include "game/global_data.h"
#include "game/projectile_seams.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/screen_picture.h"
#include "tests/support/battle_fixture.h"

namespace dunmarch {
namespace {

constexpr int kEndlessLevel = 10;

class LongBattle : public ::dunmarch::testing::BattleFixture {
 protected:
  void SetUp() override {
    ::dunmarch::testing::BattleStart start;
    start.level = kEndlessLevel;
    start.mode = GlobalData::kEndlessMode;
    start.seed = 10925;
    ASSERT_NO_FATAL_FAILURE(EnterBattle(start));
    kinds_ = RobotShotTemplates(*manager_).size();
    peak_.assign(kinds_, 0);
  }

  // The robots' shots that exist, per template: all of them, and those in
  // flight.
  struct Shots {
    std::vector<size_t> copies, flying;
  };
  Shots CountShots() {
    Shots s{std::vector<size_t>(kinds_, 0), std::vector<size_t>(kinds_, 0)};
    for (dm::GameObject* o : engine_.FindObjectsWithTag("EnemyBullet")) {
      const EnemyBulletBase* shot = o->GetComponent<EnemyBulletBase>();
      if (shot == nullptr || shot->templateIndex < 0) continue;
      const size_t kind = static_cast<size_t>(shot->templateIndex);
      if (kind >= kinds_) continue;
      ++s.copies[kind];
      if (!shot->parked()) ++s.flying[kind];
    }
    return s;
  }
  // What a rack may hold: the most of its shots ever in flight at once, and
  // the one batch of spares a dry rack makes ahead of a new high.
  static size_t Need(size_t peak) { return peak + std::max(ProjectilePool::kMinSpares, peak / 4); }

  // One frame, with the racks held to the battle's need.
  void WatchedFrame() {
    Frame();
    if (peak_.empty()) return;
    const Shots s = CountShots();
    for (size_t kind = 0; kind < kinds_; ++kind) {
      peak_[kind] = std::max(peak_[kind], s.flying[kind]);
      if (s.copies[kind] > Need(peak_[kind]) && overNeed_.empty()) {
        overNeed_ = "shot " + std::to_string(kind) + ": " + std::to_string(s.copies[kind]) +
                    " copies for at most " + std::to_string(peak_[kind]) + " in flight, at " +
                    std::to_string(engine_.time().timeSinceLevelLoad()) + " s";
      }
    }
  }

  // The robots fight the mech, which stands and takes it, until it falls;
  // then a finger takes the revive. True once the field is cleared; false
  // as soon as a rack holds more than the need.
  bool FallAndRevive() {
    for (int frames = 0; GuiManager::controlphase != Common::IS_REVIVE_STATS; ++frames) {
      if (frames > 60 * 180 || !overNeed_.empty()) return false;
      WatchedFrame();
    }
    for (int i = 0; i < 30; ++i) WatchedFrame();  // a moment to read the window
    const glm::vec2 revive = gui_->reviveGUI->GetScreenRect().center();
    Touch(dm::InputEvent::Kind::kTouchDown, revive, 7);
    WatchedFrame();
    Touch(dm::InputEvent::Kind::kTouchUp, revive, 7);
    WatchedFrame();  // the clean-up's removals take effect at the end of this frame
    return GuiManager::controlphase == Common::FIGHT_STATS;
  }

  // The physics world without the robots the spawner sends after a revive.
  size_t BodiesBesideRobots() {
    size_t robots = 0;
    for (dm::GameObject* o : engine_.FindObjectsWithTag("Enemy"))
      robots += o->GetComponent<dm::RigidBody>() != nullptr ? 1 : 0;
    return engine_.Get<dm::PhysicsWorld>().bodyCount() - robots;
  }

  size_t kinds_ = 0;
  std::vector<size_t> peak_;
  std::string overNeed_;  // the first moment a rack held more than the need
};

// A revive ends the robots' shots in flight without their explosions and
// puts them back in their racks, so no revive builds them again: after 50
// revives the world holds the mech and what the racks needed, and no more.
TEST_F(LongBattle, FiftyRevivesKeepTheShotRacksToTheBattlesPeakNeed) {
  do {
    ASSERT_TRUE(FallAndRevive()) << "the robots never got the mech " << overNeed_;
  } while (engine_.time().timeSinceLevelLoad() < 60.0f);
  const size_t firstMinute = BodiesBesideRobots();
  size_t shotsThen = 0;
  for (size_t n : CountShots().copies) shotsThen += n;
  size_t fired = 0;
  for (size_t n : peak_) fired += n;
  ASSERT_GT(fired, 0u) << "the robots fired nothing: nothing would show a leak";
  const size_t others = firstMinute - shotsThen;  // the mech and its like
  for (int revive = 0; revive < 50; ++revive) {
    ASSERT_TRUE(FallAndRevive()) << "revive " << revive << " " << overNeed_;
    const Shots s = CountShots();
    size_t need = others;
    for (size_t kind = 0; kind < kinds_; ++kind) {
      EXPECT_EQ(s.flying[kind], 0u) << "revive " << revive << ": shot " << kind << " still flies";
      need += Need(peak_[kind]);
    }
    ASSERT_LE(BodiesBesideRobots(), need + need / 10)
        << "revive " << revive << " at " << engine_.time().timeSinceLevelLoad() << " s";
  }
  EXPECT_EQ(overNeed_, "");
}

}  // namespace
}  // namespace dunmarch
