// The time-to-kill test bench: a real battle, one robot placed, the weapon
// held on it with the mouse frame by frame. Its times follow the weapons'
// records (upgrade levels included), and every shot a one-shot weapon fires
// at its cooldown lands where it was aimed.
#include <gtest/gtest.h>

#include <string>

#include "enemies/enemy.h"
#include "platform/core/engine.h"
#include "scenes/kill_clock.h"
#include "tests/scenes/test_content.h"
#include "tests/support/class_wide_state.h"
#include "weapons/gun.h"

namespace dunmarch {
namespace {

constexpr int kShotgun = 2;
constexpr int kSniper = 3;
constexpr int kSaw = 7;
constexpr int kFlameWalker = 2;
constexpr int kCannon = 3;
constexpr int kBrute = 6;
constexpr int kRocketBattery = 7;

class KillClockBench : public ::testing::Test {
 protected:
  void SetUp() override { ResetClassWideState(); }
  void TearDown() override { ResetClassWideState(); }
};

TEST_F(KillClockBench, TheSniperNeedsTheShotsItsUpgradeLevelSays) {
  // Level 5's flame walker has 60 x 1.4 = 84 health. A level-0 round does
  // 55 x 0.8..1.2, at most 66: two shots, one 1.2 s cooldown apart. A
  // level-9 round does at least (55 + 9 x 11) x 0.8 = 123.2: the first shot.
  struct Case {
    int upgrade;
    float atLeast;
    float below;
  } cases[] = {{0, 1.2f, 2.4f}, {9, 0.0f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upgrade);
    ResetClassWideState();
    dm::Engine engine;
    KillClockSetup setup;
    setup.level = 4;
    setup.record = kSniper;
    setup.upgrade = c.upgrade;
    setup.robotType = kFlameWalker;
    setup.ahead = 8.0f;
    setup.limitSeconds = 5.0f;
    const KillClockResult r = TimeToKill(engine, TestContent(), setup);
    ASSERT_TRUE(r.built);
    ASSERT_TRUE(r.killed);
    EXPECT_GE(r.seconds, c.atLeast);
    EXPECT_LT(r.seconds, c.below);
  }
}

TEST_F(KillClockBench, TheSawAtLevelZeroCutsDownTheCannonsThatBackOffFromTheFeet) {
  // Each cut throws the robot back, and the cannon and rocket battery back
  // away as well: a blade too small or too weak lets them out of its reach
  // before they fall (a 1.1 blade of 22 a cut never finished either). Six
  // seeds each: 126 health (level 5) at 26 x 0.8..1.2 a cut every 0.1 s
  // takes four to six cuts.
  for (int robot : {kCannon, kRocketBattery}) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(std::to_string(robot) + " seed " + std::to_string(seed));
      ResetClassWideState();
      dm::Engine engine;
      KillClockSetup setup;
      setup.level = 4;
      setup.record = kSaw;
      setup.robotType = robot;
      setup.ahead = 2.0f;
      setup.limitSeconds = 5.0f;
      setup.seed = seed;
      const KillClockResult r = TimeToKill(engine, TestContent(), setup);
      ASSERT_TRUE(r.built);
      EXPECT_TRUE(r.killed);
      EXPECT_GE(r.seconds, 0.3f);
      EXPECT_LT(r.seconds, 1.0f);
    }
  }
}

TEST_F(KillClockBench, EveryShotgunShotAtItsCooldownLandsOnTheAim) {
  // A brute placed 3 units ahead walks up to strike, made too tough to
  // fall: each shot the shotgun fires, pressed again as soon as it may,
  // must hurt it, also the ones that leave while the last shot's pump
  // (0.3 s after a shot, 0.6 s long) is still turning the arm.
  dm::Engine engine;
  KillClockSetup setup;
  setup.record = kShotgun;
  setup.robotType = kBrute;
  setup.ahead = 3.0f;
  KillClock clock;
  ASSERT_TRUE(clock.Build(engine, TestContent(), setup));
  Enemy* brute = clock.robot();
  ASSERT_NE(brute, nullptr);
  const float rounds = clock.gun()->ammo;
  int shots = 0, hurt = 0;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    brute->HP = brute->HPMax = 1e7f;
    const float before = brute->HP;
    const float ammo = clock.gun()->ammo;
    ASSERT_TRUE(clock.Step());
    if (clock.gun()->ammo < ammo) ++shots;
    // The hit routine takes the health off within the shot's frame.
    if (brute->HP < before) ++hurt;
  }
  EXPECT_GE(shots, 8) << "one shot per 0.6 s cooldown over 6 s";
  EXPECT_EQ(rounds - clock.gun()->ammo, static_cast<float>(shots));
  EXPECT_EQ(hurt, shots);
}

}  // namespace
}  // namespace dunmarch
