// Robot projectiles in a small battle: each template flag shapes the flight,
// the life ends in the template's explosion or silently, contact hurts only
// the mech and always ends the shot, a shot-down shell ends once, and broken
// template entries are reported and left out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "enemies/enemy_cannon_ball.h"
#include "game/sound_names.h"
#include "platform/render/mesh_renderer.h"
#include "tests/enemies/robot_arms_fixture.h"

namespace dunmarch {
namespace {

// Builds one-entry shot templates, fires them through the shared robot fixture and steps the
// engine frame by frame to read velocities, particles, sounds and the mech's shield. The usual
// order is Plain, Use, Fire, Frames. Use has to come before Fire, because it swaps both the
// manager's templates and its pool of spent shots. The shell test skips Use and works on the
// fixture's own list. Time is counted in frames at 60 a second, so 30 frames are half a second.
// The kinds test needs no engine and feeds JSON straight to the content check.
class EnemyBulletFlight : public RobotArmsFixture {
 protected:
  // A template with no flag set, changed by the test; it becomes number 0.
  static EnemyBulletKind Plain() {
    // MakeTemplates builds nothing for a kind that is not valid, so the flag must be set here or
    // Fire would return null. Fields left alone keep the struct's starting values, and tests below
    // lean on those.
    EnemyBulletKind k;
    k.valid = true;
    k.name = "test shot";
    k.art = "enemies/shot_bolt.png";
    k.ballLayer = -1;
    return k;
  }
  void Use(const EnemyBulletKind& kind) {
    auto kinds = std::make_shared<EnemyBulletKinds>();
    kinds->kinds = {kind};
    SetRobotShotTemplates(*manager, EnemyBulletKinds::MakeTemplates(kinds));
    RobotShotPool(*manager) = ProjectilePool();  // parked copies of the old template
  }
  glm::vec3 Velocity(const EnemyBullet& shot) { return shot.myBody->velocity(); }
};

TEST_F(EnemyBulletFlight, PlainShotsKeepTheirLaunchAndLobbedOnesFallByTheirOwnGravity) {
  struct Case {
    bool useG;
    float fallPerSecond;
  };
  for (Case c : {Case{false, 0.0f}, Case{true, 4.0f}}) {
    EnemyBulletKind k = Plain();
    k.useG = c.useG;
    // Set in both rounds, so useG alone decides whether the shot falls.
    k.dirG = {0.0f, -4.0f, 0.0f};
    Use(k);
    EnemyBullet* shot = Fire(0, {2, 3, 0}, {3, 3, 0}, 1.0f, 4.0f);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->gameObject().tag(), "EnemyBullet");
    EXPECT_NEAR(Velocity(*shot).x, 4.0f, 1e-4f);
    // Half a second: the lobbed shot's downward speed reaches 4 * 0.5 = 2, while its sideways
    // speed stays 4 because this gravity has no x part.
    Frames(30);
    EXPECT_NEAR(Velocity(*shot).x, 4.0f, 1e-3f) << "useG " << c.useG;
    EXPECT_NEAR(Velocity(*shot).y, -c.fallPerSecond * 0.5f, 0.02f) << "useG " << c.useG;
    if (!c.useG) {
      EXPECT_NEAR(shot->transform().position().y, 3.0f, 1e-3f);
    }
    EXPECT_EQ(AllExplosions(), 0);
    // Ends the shot before the next round swaps the templates. The second round again expects zero
    // explosions in total, so ending a plain shot must not add one.
    shot->Explo();
  }
}

TEST_F(EnemyBulletFlight, GlowingShotsLeaveOneLightSparkOfTheirKindEveryTenthOfASecond) {
  EnemyBulletKind k = Plain();
  k.isLigthBut = true;
  k.lightNum = 2;
  Use(k);
  EnemyBullet* shot = Fire(0, {2, 3, 0}, {2, 5, 0}, 1.0f, 1.0f);
  ASSERT_NE(shot, nullptr);
  // Reads emitter 2 because lightNum is 2; the other two emitters are checked to be empty further
  // down.
  auto sparks = [&] { return effects->butPatEmitter[2]->particleCount(); };
  Frames(1);
  EXPECT_EQ(sparks(), 1) << "the first spark comes on the first frame";
  EXPECT_NEAR(effects->butPatEmitter[2]->particles().back().position.z,
              shot->transform().position().z - 0.1f, 1e-4f);
  int last = sparks();
  // Together with the first frame this makes 60 frames, one second of flight.
  for (int i = 0; i < 59; ++i) {
    Frames(1);
    EXPECT_LE(sparks() - last, 1) << "never more than one a frame";
    last = sparks();
  }
  // A spark every 6 frames falls on frames 1, 7, ... 55, which is 10. If rounding makes each wait
  // last 7 frames, they fall on 1, 8, ... 57, which is 9. Both are accepted.
  EXPECT_GE(sparks(), 9);
  EXPECT_LE(sparks(), 10);
  EXPECT_EQ(effects->butPatEmitter[0]->particleCount() + effects->butPatEmitter[1]->particleCount(),
            0);
  // A shot without the flag leaves none.
  shot->Explo();
  Use(Plain());
  Fire(0, {2, 3, 0}, {2, 5, 0}, 1.0f, 1.0f);
  // A third of a second, long enough for three more sparks if the flag were ignored. The equal
  // count also needs the first shot's sparks to be still alive.
  Frames(20);
  EXPECT_EQ(sparks(), last);
}

TEST_F(EnemyBulletFlight, SteeringShotsTurnTowardTheMechInTheirPlane) {
  struct Case {
    const char* where;
    float mechY;
    int frames;
    float turn;  // degrees the nose turns up
  };
  // The test sets no turning rate, so 90 degrees a second is what a kind has unless told
  // otherwise. At 60 frames a second that is 1.5 degrees a frame, or 15 degrees in ten frames.
  const float perFrame = 90.0f * kFrame;
  // Level with the mech, the first turn goes down, like a mech below.
  for (Case c : {Case{"below", 1.0f, 10, -10 * perFrame}, Case{"above", 7.0f, 10, 10 * perFrame},
                 Case{"level", 4.0f, 1, -perFrame}}) {
    EnemyBulletKind k = Plain();
    k.cluster = true;
    Use(k);
    mech->transform().setPosition({0, c.mechY, 0});
    EnemyBullet* shot = Fire(0, {-6, 4, 0}, {-5, 4, 0}, 1.0f, 2.0f);
    ASSERT_NE(shot, nullptr);
    Frames(c.frames);
    const glm::vec3 nose = shot->transform().forward();
    EXPECT_NEAR(nose.z, 0.0f, 1e-4f) << c.where << ": the nose stays in the screen plane";
    // The shot is launched along +x, so this angle starts at 0 and grows as the nose turns up; a
    // turn toward a mech below reads negative.
    const float up = glm::degrees(std::atan2(nose.y, nose.x));
    EXPECT_NEAR(up, c.turn, 0.05f) << c.where;
    // The path bends only through the push along the turning nose.
    const glm::vec3 v = Velocity(*shot);
    // The launch speed was 2 along x; the push along the nose adds to it, since the nose still
    // points mostly toward +x.
    EXPECT_GT(v.x, 2.0f) << c.where;
    EXPECT_EQ(v.y < 0.0f, c.turn < 0.0f) << c.where;
    // The bound is what a push of 10 a second would give if it pointed straight up or down the
    // whole time: about 1.67 after ten frames. The nose has turned 15 degrees at most, so the real
    // value must stay below it.
    EXPECT_LT(std::abs(v.y), 10.0f * kFrame * static_cast<float>(c.frames)) << c.where;
    shot->Explo();
  }
  // Launched straight up, it still turns in the screen plane toward the mech.
  mech->transform().setPosition({0, 1, 0});
  // Still fires the steering kind that the last round of the loop put in place.
  EnemyBullet* shot = Fire(0, {-6, 4, 0}, {-6, 5, 0}, 1.0f, 2.0f);
  Frames(10);
  const glm::vec3 nose = shot->transform().forward();
  EXPECT_NEAR(nose.z, 0.0f, 1e-4f);
  // The arguments are swapped compared with the loop: the angle is measured from straight up, and
  // positive means toward +x, where the mech stands.
  EXPECT_NEAR(glm::degrees(std::atan2(nose.x, nose.y)), 10 * perFrame, 0.05f);
}

TEST_F(EnemyBulletFlight, SmokingShotsTrailSmokeBackwardExceptWhileTimeStandsStill) {
  // Checks the fixture's own list, so that the smoke tested here is known to be used by a real
  // projectile. Use leaves that list alone.
  const EnemyBulletKind& rocket = bulletKinds->kinds[2];
  ASSERT_TRUE(rocket.haveSomke);
  EnemyBulletKind k = Plain();
  k.haveSomke = true;
  Use(k);
  EnemyBullet* shot = Fire(0, {-3, 4, 0}, {-3, 9, 0}, 1.0f, 1.0f);
  ASSERT_NE(shot, nullptr);
  dm::ParticleEmitter& smoke = *effects->enemyMissilePatEmitter;
  Frames(5);
  EXPECT_EQ(smoke.particleCount(), 5);
  // The shot climbs, so backward means a negative y speed.
  EXPECT_LT(smoke.particles().back().velocity.y, 0.0f) << "smoke leaves the tail";
  const glm::vec3 at = shot->transform().position();
  engine.time().setTimeScale(0.0f);
  // More than six seconds' worth of frames. Smoke, movement or ageing counted by frames instead of
  // by scaled time would show up here.
  Frames(400);
  EXPECT_EQ(smoke.particleCount(), 5);
  EXPECT_EQ(shot->transform().position(), at);
  EXPECT_FALSE(shot->exploded()) << "a frozen shot does not age";
}

TEST_F(EnemyBulletFlight, ItsLifeEndsInTheTemplatesExplosionOrSilently) {
  // The exploding kind must run first: its check on Explosions(4) is an absolute count, while the
  // totals and sounds are compared with the values read before each shot.
  for (int explotype : {4, -1}) {
    EnemyBulletKind k = Plain();
    k.explotype = explotype;
    k.life = 3.0f;
    Use(k);
    const int before = AllExplosions();
    const int booms = sound->Count(sounds::kExplosion);
    EnemyBullet* shot = Fire(0, {-3, 4, 0}, {-3, 9, 0}, 1.0f, 1.0f);
    ASSERT_NE(shot, nullptr);
    // A life of 3 seconds is 180 frames. The shot must still fly after 177 (2.95 s) and be over
    // after 181 (3.02 s), which leaves a few frames for rounding.
    Frames(177);
    EXPECT_FALSE(shot->exploded()) << "explotype " << explotype;
    Frames(4);
    EXPECT_TRUE(shot->exploded()) << "explotype " << explotype;
    EXPECT_EQ(AllExplosions() - before, explotype == -1 ? 0 : 1) << "explotype " << explotype;
    if (explotype != -1) {
      EXPECT_EQ(Explosions(explotype), 1);
      // Where it was after three seconds climbing at 1 a second.
      const glm::vec3 burst = effects->exploPatEmitter[4]->particles().back().position;
      EXPECT_NEAR(burst.x, -3.0f, 0.3f);
      EXPECT_NEAR(burst.y, 7.0f, 0.3f);
    }
    EXPECT_EQ(sound->Count(sounds::kExplosion) - booms, explotype == -1 ? 0 : 1);
  }
}

TEST_F(EnemyBulletFlight, ContactHurtsOnlyTheMechAndAlwaysEndsTheShot) {
  EnemyBulletKind k = Plain();
  k.explotype = 4;
  Use(k);
  // Into the ground beside the mech: it bursts, the mech is untouched.
  EnemyBullet* shot = Fire(0, {-4, 1, 0}, {-4, -1, 0}, 7.0f, 8.0f, 2.0f);
  ASSERT_NE(shot, nullptr);
  // At speed 8 the shot could cover 4 units in this time, while its aim point is only 2 below the
  // start.
  Frames(30);
  EXPECT_TRUE(shot->exploded());
  EXPECT_EQ(Explosions(4), 1);
  EXPECT_FLOAT_EQ(player->shield, 100.0f);

  // Into the mech: damage and a push along the nose, then the burst.
  shot = Fire(0, {-4, 1, 0}, {0, 1, 0}, 7.0f, 8.0f, 2.0f);
  // The aim point is 4 units away, 30 frames at speed 8; the rest is margin.
  Frames(40);
  EXPECT_TRUE(shot->exploded());
  // The count includes the burst on the ground above.
  EXPECT_EQ(Explosions(4), 2);
  // Fire's fourth value is the damage: 100 - 7 = 93. The exact match also means the shield must
  // not recover within these frames.
  EXPECT_FLOAT_EQ(player->shield, 93.0f);
  EXPECT_GT(mechBody->velocity().x, 1.0f) << "pushed along the shot's nose";
}

TEST_F(EnemyBulletFlight, AShellShotDownThroughItsCannonBallPartEndsOnceAndFliesAgainLater) {
  // Template 1 of the fixture's own list, since Use is not called in this test.
  EnemyBullet* shell = Fire(1, {-3, 4, 0}, {-3, 9, 0}, 1.0f, 1.0f);
  ASSERT_NE(shell, nullptr);
  dm::GameObject* ball = nullptr;
  for (dm::GameObject* child : shell->gameObject().children())
    if (child->CompareTag("CannonBall")) ball = child;
  ASSERT_NE(ball, nullptr) << "the shell can be shot down";
  EXPECT_NE(ball->GetComponent<EnemyCannonBall>(), nullptr);
  // What a player weapon does with what it hit.
  EnemyBulletBase* hit = ball->GetComponentInParent<EnemyBulletBase>();
  ASSERT_EQ(hit, shell);
  hit->Explo();
  hit->Explo();  // a second weapon in the same frame
  // Read from the list rather than written as a number, so choosing another explosion for the
  // shell does not break the test.
  const int kind = bulletKinds->kinds[1].explotype;
  EXPECT_EQ(Explosions(kind), 1);
  EXPECT_TRUE(shell->exploded());
  // Parked out of play: not drawn, stopped, far below the battle.
  for (dm::MeshRenderer* r : shell->gameObject().GetComponentsInChildren<dm::MeshRenderer>())
    EXPECT_FALSE(r->enabled());
  EXPECT_EQ(shell->myBody->velocity(), glm::vec3(0.0f));
  EXPECT_LT(shell->transform().position().y, -500.0f);

  EnemyBullet* again = Fire(1, {-3, 4, 0}, {-3, 9, 0}, 1.0f, 1.0f);
  EXPECT_EQ(again, shell) << "the spent shell is woken for the next shot";
  EXPECT_FALSE(again->exploded());
  // At speed 1 two frames lift the shell by about 0.03. The narrow range catches a shell still
  // parked far below or one that kept an old position.
  Frames(2);
  EXPECT_GT(again->transform().position().y, 4.0f);
  EXPECT_LT(again->transform().position().y, 4.5f);
  for (dm::MeshRenderer* r : again->gameObject().GetComponentsInChildren<dm::MeshRenderer>())
    EXPECT_TRUE(r->enabled());
}

TEST(EnemyBulletKinds, BrokenEntriesAreReportedWithFileEntryAndFieldAndLeftOut) {
  // A complete valid entry. Each case below spoils one field of a copy, so exactly one problem can
  // be expected.
  const nlohmann::json good = {{"name", "bolt"},      {"art", "enemies/shot_bolt.png"},
                               {"blend", "additive"}, {"size", {0.5, 0.2}},
                               {"radius", 0.1},       {"mass", 0.05},
                               {"layer", 10},         {"ballLayer", -1},
                               {"life", 3},           {"explotype", -1},
                               {"useG", false},       {"dirG", {0, 0, 0}},
                               {"isLigthBut", true},  {"lightNum", 1},
                               {"cluster", false},    {"clustPower", 90},
                               {"torquePower", 10},   {"haveSomke", false}};
  struct Case {
    const char* pointer;
    nlohmann::json value;  // null removes the field
    const char* expected;
  };
  const Case cases[] = {
      {"/life", nullptr, "field \"life\": missing"},
      {"/explotype", 6, "field \"explotype\": must be from -1 to 5"},
      {"/lightNum", 3, "field \"lightNum\": must be from 0 to 2"},
      {"/layer", 40, "field \"layer\": must be from 0 to 31"},
      {"/size", {0.5}, "field \"size\""},
      {"/blend", "glow", "field \"blend\""},
      {"/useG", 1, "field \"useG\": must be true or false"},
      {"/smoke", true, "\"smoke\""},
  };
  for (const Case& c : cases) {
    nlohmann::json broken = good;
    const nlohmann::json::json_pointer at(c.pointer);
    if (c.value.is_null()) {
      // The pointers are one level deep, so the last part of the path is the field's name.
      broken.erase(at.back());
    } else {
      // Writing through a pointer creates a key that is not there, which is how the "/smoke" case
      // adds an unknown field.
      broken[at] = c.value;
    }
    // The good entry comes first to show that a broken neighbour does not spoil it and that
    // entries are numbered from 0.
    const nlohmann::json doc = {{"projectiles", {good, broken}}};
    EnemyBulletKinds kinds;
    dm::ContentCheck check;
    // The last two numbers are the counts of explosion and light kinds. They set the upper limits
    // in the messages: 6 gives "-1 to 5" and 3 gives "0 to 2".
    EXPECT_FALSE(EnemyBulletKinds::FromJson(doc, "projectiles.json", kinds, check, 6, 3));
    // The broken entry keeps its place, because shots name their template by number and a removed
    // entry would shift the ones after it.
    ASSERT_EQ(kinds.kinds.size(), 2u) << c.pointer;
    EXPECT_TRUE(kinds.kinds[0].valid);
    EXPECT_FALSE(kinds.kinds[1].valid) << c.pointer;
    ASSERT_EQ(check.problems().size(), 1u) << c.pointer << "\n" << check.Report();
    const std::string& problem = check.problems()[0];
    // Both entries are called "bolt", so only the number tells which one is meant.
    EXPECT_NE(problem.find("projectiles.json: projectile 1 (\"bolt\")"), std::string::npos)
        << problem;
    EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
    const auto templates =
        EnemyBulletKinds::MakeTemplates(std::make_shared<EnemyBulletKinds>(kinds));
    EXPECT_TRUE(templates[0].build);
    EXPECT_FALSE(templates[1].build) << "a broken entry keeps its number but builds nothing";
  }
  EnemyBulletKinds kinds;
  dm::ContentCheck check;
  // An empty list is refused as well as a document without the list.
  EXPECT_FALSE(EnemyBulletKinds::FromJson({{"projectiles", nlohmann::json::array()}}, "p.json",
                                          kinds, check, 6, 3));
  EXPECT_FALSE(EnemyBulletKinds::FromJson({{"shots", 1}}, "p.json", kinds, check, 6, 3));
  ASSERT_FALSE(check.problems().empty());
  EXPECT_NE(check.problems()[0].find("p.json"), std::string::npos);
}

TEST_F(EnemyBulletFlight, ABrokenTemplateFiresNothingAndHarmsNothing) {
  auto kinds = std::make_shared<EnemyBulletKinds>();
  kinds->kinds = {EnemyBulletKind{}};  // not valid
  SetRobotShotTemplates(*manager, EnemyBulletKinds::MakeTemplates(kinds));
  // Taken before firing, so that anything a refused shot creates shows up in the count.
  const size_t objects = engine.objectCount();
  EXPECT_EQ(Fire(0, {2, 3, 0}, {3, 3, 0}, 1.0f, 4.0f), nullptr);
  // Number 5 lies past the end of the one-entry list and must be refused like the broken entry 0.
  EXPECT_EQ(Fire(5, {2, 3, 0}, {3, 3, 0}, 1.0f, 4.0f), nullptr);
  // Each Fire call makes two points of its own, so two calls add 4.
  EXPECT_EQ(engine.objectCount(), objects + 4) << "only the test's muzzle points";
  // Runs on for two frames, so that anything the refused shots left behind would get its turn.
  Frames(2);
}

}  // namespace
}  // namespace dunmarch
