// The battle manager's projectile services: copies of the projectile
// templates at the muzzle, turned as the caller asks, with damage and the
// rest written in before the projectile's first frame.
#include <gtest/gtest.h>

#include <vector>

#include "battle/game_manager.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace dunmarch {
namespace {

struct Shot : PlayerBulletBase {
  void SetDamage(float d) override {
    damage = d;
    ++sets;
  }
  float damage = -1.0f;
  int sets = 0;
};
struct Rocket : MissileBase {
  void Arm(float d, const dm::ObjectRef& target, float range) override {
    damage = d;
    attackTarget = target;
    this->range = range;
  }
  float damage = -1.0f, range = -1.0f;
  dm::ObjectRef attackTarget;
};
struct Shell : EnemyBulletBase {
  void Arm(float d, float s, float p) override {
    damage = d;
    speed = s;
    power = p;
    ++arms;
  }
  void Explo() override { manager->ParkEnemyBullet(*this); }
  void Stow() override {
    ++stows;
    gameObject().setTag("EnemyBullet");  // as a robot shot's spare waits
  }
  float damage = -1.0f, speed = -1.0f, power = -1.0f;
  int arms = 0, stows = 0;
  GameManager* manager = nullptr;
};

template <typename T>
dm::Template Carrying(const char* name) {
  return {name, [name](dm::Engine& e) -> dm::GameObject& {
            dm::GameObject& o = e.CreateObject(name);
            o.AddComponent<T>();
            return o;
          }};
}

class EffectsProjectiles : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalData::ResetAll();
    dm::log::SetQuiet(true);
    dm::GameObject& o = engine.CreateObject("manager");
    engine.BeginBatch();
    manager = &o.AddComponent<GameManager>();
    manager->playerBulletTemplate = {Carrying<Shot>("bullet")};
    manager->missileTemplate = Carrying<Rocket>("missile");
    manager->enemyBulletTemplate = {Carrying<Shell>("shell 0"), Carrying<Shell>("shell 1")};
    engine.EndBatch();
    muzzle = &engine.CreateObject("muzzle").transform();
    muzzle->setPosition({2, 1, -0.5f});
    muzzle->setEulerAngles({0, 90, 20});  // nose along +x, tipped about its own roll
  }
  void TearDown() override {
    dm::log::SetQuiet(false);
    GlobalData::ResetAll();
  }

  dm::Engine engine;
  GameManager* manager = nullptr;
  dm::Transform* muzzle = nullptr;
};

TEST_F(EffectsProjectiles, CriticalChanceDoublesTheBulletsDamage) {
  struct Case {
    float cr, expected;
  };
  for (Case c : {Case{0.0f, 12.0f}, Case{1.0f, 24.0f}}) {
    for (int i = 0; i < 40; ++i) {
      manager->GenPlayerBullet(0, *muzzle, 12.0f, 0.0f, c.cr);
      Shot* shot = static_cast<Shot*>(manager->newPlayerBulletSpt.get());
      ASSERT_NE(shot, nullptr);
      EXPECT_EQ(shot->sets, 1);
      EXPECT_FLOAT_EQ(shot->damage, c.expected) << "cr " << c.cr;
    }
  }
  int doubled = 0;
  for (int i = 0; i < 400; ++i) {
    manager->GenPlayerBullet(0, *muzzle, 10.0f, 0.0f, 0.25f);
    doubled += static_cast<Shot*>(manager->newPlayerBulletSpt.get())->damage > 10.0f ? 1 : 0;
  }
  EXPECT_GT(doubled, 60);
  EXPECT_LT(doubled, 140);
}

TEST_F(EffectsProjectiles, BulletsLeaveTheMuzzleWithinTheirSpread) {
  manager->GenPlayerBullet(0, *muzzle, 5.0f, 0.0f, 0.0f);
  dm::Transform& straight = manager->newPlayerBulletSpt->transform();
  EXPECT_EQ(straight.position(), muzzle->position());
  EXPECT_NEAR(glm::length(straight.forward() - muzzle->forward()), 0.0f, 1e-5f);
  float widest = 0.0f;
  for (int i = 0; i < 300; ++i) {
    manager->GenPlayerBullet(0, *muzzle, 5.0f, 0.2f, 0.0f);
    const glm::vec3 f = manager->newPlayerBulletSpt->transform().forward();
    EXPECT_NEAR(f.z, 0.0f, 1e-4f) << "the spread stays in the screen plane";
    widest = std::max(widest, std::acos(glm::clamp(f.x, -1.0f, 1.0f)));
  }
  // Forward (1, 0, 0) plus at most 0.2 sideways: never more than atan(0.2).
  EXPECT_LE(widest, std::atan(0.2f) + 1e-4f);
  EXPECT_GT(widest, std::atan(0.2f) * 0.6f);
}

TEST_F(EffectsProjectiles, MissileFacesItsFiringDirectionAndKnowsItsTarget) {
  dm::GameObject& robot = engine.CreateObject("robot");
  const glm::vec3 dir = glm::normalize(glm::vec3(1, 1, 0));
  manager->GenMissile(*muzzle, dir * 3.0f, 40.0f, &robot.transform(), 0.6f);
  Rocket* rocket = static_cast<Rocket*>(manager->newMissileSpt.get());
  ASSERT_NE(rocket, nullptr);
  EXPECT_NEAR(glm::length(rocket->transform().forward() - dir), 0.0f, 1e-5f);
  EXPECT_EQ(rocket->transform().position(), muzzle->position());
  EXPECT_FLOAT_EQ(rocket->damage, 40.0f);
  EXPECT_FLOAT_EQ(rocket->range, 0.6f);
  EXPECT_EQ(rocket->attackTarget.get(), &robot);
  manager->GenMissile(*muzzle, {0, 1, 0}, 40.0f, nullptr, 0.6f);
  rocket = static_cast<Rocket*>(manager->newMissileSpt.get());
  EXPECT_EQ(rocket->attackTarget.get(), nullptr);
  EXPECT_NEAR(glm::length(rocket->transform().forward() - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
}

TEST_F(EffectsProjectiles, RobotShotsTakeTheMuzzlesTurnOrPointAwayFromTheGunRoot) {
  manager->GenEnemyBullet(1, *muzzle, 8.0f, 6.0f, 2.0f);
  Shell* shell = static_cast<Shell*>(manager->newBulletSpt.get());
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->gameObject().name(), "shell 1");
  EXPECT_EQ(shell->damage, 8.0f);
  EXPECT_EQ(shell->speed, 6.0f);
  EXPECT_EQ(shell->power, 2.0f);
  EXPECT_NEAR(glm::length(shell->transform().forward() - muzzle->forward()), 0.0f, 1e-5f);

  dm::Transform& root = engine.CreateObject("gun root").transform();
  root.setPosition({2, 4, -0.5f});  // straight above the muzzle: the shot points down
  manager->GenEnemyBullet(0, *muzzle, root, 3.0f, 4.0f, 5.0f);
  shell = static_cast<Shell*>(manager->newBulletSpt.get());
  EXPECT_NEAR(glm::length(shell->transform().forward() - glm::vec3(0, -1, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(shell->transform().position(), muzzle->position());
  EXPECT_EQ(shell->speed, 4.0f);
}

TEST_F(EffectsProjectiles, SpentRobotShotsAreWokenForTheNextShotOfTheirTemplate) {
  auto fire = [&](int index) {
    manager->GenEnemyBullet(index, *muzzle, 1.0f, 2.0f, 3.0f);
    Shell* shell = static_cast<Shell*>(manager->newBulletSpt.get());
    shell->manager = manager;
    return shell;
  };
  Shell* first = fire(0);
  EXPECT_EQ(first->templateIndex, 0);
  first->transform().setPosition({9, 9, 9});
  first->Explo();
  const size_t objects = engine.objectCount();

  // Another template's shot does not take the parked copy (its dry rack
  // makes its own spares).
  Shell* other = fire(1);
  EXPECT_NE(other, first);
  const size_t withOther = objects + 1 + ProjectilePool::kMinSpares;
  EXPECT_EQ(engine.objectCount(), withOther);
  Shell* again = fire(0);
  EXPECT_EQ(again, first) << "the parked copy flies again";
  EXPECT_EQ(engine.objectCount(), withOther);
  EXPECT_EQ(again->arms, 2);
  EXPECT_EQ(again->transform().position(), muzzle->position());

  // A parked copy removed meanwhile (the revive clean-up) is not handed out.
  again->Explo();
  engine.Destroy(again->gameObject());
  engine.RunFrame(1.0f / 60.0f);
  Shell* fresh = fire(0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->gameObject().removalPending());
  EXPECT_EQ(fresh->arms, 1);
}

// A battle whose peak in flight keeps creeping up: every shot stays out.
TEST_F(EffectsProjectiles, ADryRobotShotRackMakesSparesAheadSoFewShotsBuildObjects) {
  std::vector<Shell*> flying;
  int building = 0;  // shots that had to build objects
  auto fire = [&] {
    const size_t before = engine.objectCount();
    manager->GenEnemyBullet(0, *muzzle, 1.0f, 2.0f, 3.0f);
    flying.push_back(static_cast<Shell*>(manager->newBulletSpt.get()));
    building += engine.objectCount() > before ? 1 : 0;
  };
  fire();
  EXPECT_EQ(manager->enemyBulletPool.parked(0), ProjectilePool::kMinSpares);
  EXPECT_EQ(manager->enemyBulletPool.parked(1), 0u) << "another template's rack is untouched";
  for (size_t i = 0; i < ProjectilePool::kMinSpares; ++i) fire();
  EXPECT_EQ(building, 1) << "the spares fly before anything new is built";
  for (size_t i = 1; i < flying.size(); ++i) {
    EXPECT_EQ(flying[i]->stows, 1) << "a spare waits parked until its first shot";
    EXPECT_EQ(flying[i]->arms, 1);
    EXPECT_EQ(flying[i]->templateIndex, 0);
    EXPECT_NE(flying[i], flying[i - 1]);
  }
  while (flying.size() < 200) fire();
  // Growth by a quarter of the copies made: a handful of batches, and never
  // many more spares waiting than a quarter of those in flight.
  EXPECT_LE(building, 20);
  EXPECT_LE(manager->enemyBulletPool.parked(0), flying.size() / 4 + ProjectilePool::kMinSpares);
}

// The revive's clean-up ends the shots in flight without their explosions
// and puts them back in their rack; anything else tagged as a robot shot,
// and every robot, is removed. Copies removed anyway are no longer counted,
// so the next dry rack builds a batch for what exists, not for what was.
TEST_F(EffectsProjectiles, ClearingTheFieldParksRobotShotsAndRemovedCopiesAreForgotten) {
  std::vector<Shell*> flying;
  for (int i = 0; i < 12; ++i) {
    manager->GenEnemyBullet(0, *muzzle, 1.0f, 2.0f, 3.0f);
    flying.push_back(static_cast<Shell*>(manager->newBulletSpt.get()));
    flying.back()->manager = manager;
    flying.back()->gameObject().setTag("EnemyBullet");
  }
  const size_t made = manager->enemyBulletPool.made(0);
  ASSERT_GE(made, 12u);
  const size_t waiting = manager->enemyBulletPool.parked(0);
  dm::GameObject& robot = engine.CreateObject("robot");
  robot.setTag("Enemy");
  dm::GameObject& stray = engine.CreateObject("stray shot");  // no shot of the manager's
  stray.setTag("CannonBall");
  const int stowsBefore = flying[0]->stows;
  manager->ClearField();
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(engine.FindObjectsWithTag("Enemy").empty());
  EXPECT_TRUE(engine.FindObjectsWithTag("CannonBall").empty());
  for (Shell* shot : flying) {
    EXPECT_TRUE(shot->parked());
    EXPECT_FALSE(shot->gameObject().removalPending());
  }
  EXPECT_EQ(flying[0]->stows, stowsBefore + 1) << "parked as a spare is, without its end";
  EXPECT_EQ(manager->enemyBulletPool.parked(0), waiting + flying.size());
  EXPECT_EQ(manager->enemyBulletPool.made(0), made) << "nothing built, nothing lost";
  manager->ClearField();  // parked shots stay as they are
  EXPECT_EQ(manager->enemyBulletPool.parked(0), waiting + flying.size());

  for (dm::GameObject* o : engine.FindObjectsWithTag("EnemyBullet")) engine.Destroy(*o);
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(manager->enemyBulletPool.made(0), 0u);
  manager->GenEnemyBullet(0, *muzzle, 1.0f, 2.0f, 3.0f);
  EXPECT_EQ(manager->enemyBulletPool.made(0), 1 + ProjectilePool::kMinSpares)
      << "a batch for the copies that exist";
}

TEST_F(EffectsProjectiles, MissingTemplatesOrSeatsCreateNothingHarmful) {
  const size_t objects = engine.objectCount();
  manager->GenPlayerBullet(3, *muzzle, 5.0f, 0.0f, 0.0f);
  manager->GenEnemyBullet(-1, *muzzle, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(engine.objectCount(), objects);
  manager->missileTemplate = {};
  manager->GenMissile(*muzzle, {1, 0, 0}, 1.0f, nullptr, 1.0f);
  EXPECT_EQ(engine.objectCount(), objects);
  // A template without the projectile's component still flies, undamaged.
  manager->playerBulletTemplate[0] = {
      "bare", [](dm::Engine& e) -> dm::GameObject& { return e.CreateObject("bare"); }};
  manager->GenPlayerBullet(0, *muzzle, 5.0f, 0.0f, 0.0f);
  EXPECT_EQ(manager->newPlayerBulletSpt.get(), nullptr);
  EXPECT_EQ(engine.objectCount(), objects + 1);
  // A robot shot template without one flies too, but keeps no spares it
  // could not park.
  manager->enemyBulletTemplate[0] = {
      "bare shot", [](dm::Engine& e) -> dm::GameObject& { return e.CreateObject("bare shot"); }};
  manager->GenEnemyBullet(0, *muzzle, 1.0f, 1.0f, 1.0f);
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(engine.objectCount(), objects + 2);
  EXPECT_EQ(manager->enemyBulletPool.parked(0), 0u);
}

TEST_F(EffectsProjectiles, HandlesToAShotReadNullOnceItIsParkedAndNeverReachItsNextFlight) {
  manager->GenEnemyBullet(0, *muzzle, 1.0f, 2.0f, 3.0f);
  Shell* shell = static_cast<Shell*>(manager->newBulletSpt.get());
  ASSERT_NE(shell, nullptr);
  shell->manager = manager;
  dm::GameObject& part = engine.CreateObject("ball", &shell->gameObject());
  dm::GameObject& robot = engine.CreateObject("robot");
  const FlightRef<EnemyBulletBase> flight = manager->newBulletSpt;
  const TargetRef lock(&part);  // a lock-on takes the shot's part
  const TargetRef robotLock(&robot);
  EXPECT_EQ(flight.get(), shell);
  EXPECT_EQ(lock.get(), &part);
  shell->Explo();
  shell->Explo();  // parked twice: still handed out once
  EXPECT_EQ(flight.get(), nullptr);
  EXPECT_EQ(lock.get(), nullptr);
  EXPECT_EQ(FlightRef<EnemyBulletBase>(shell).get(), nullptr) << "made while parked";
  manager->GenEnemyBullet(0, *muzzle, 1.0f, 2.0f, 3.0f);
  ASSERT_EQ(manager->newBulletSpt.get(), shell) << "the parked copy flies again";
  manager->GenEnemyBullet(0, *muzzle, 1.0f, 2.0f, 3.0f);
  EXPECT_NE(manager->newBulletSpt.get(), shell) << "one flight at a time";
  EXPECT_EQ(flight.get(), nullptr) << "the old flight's handle";
  EXPECT_EQ(lock.get(), nullptr);
  // A target that is no projectile ends only with its removal.
  EXPECT_EQ(robotLock.get(), &robot);
  engine.Destroy(robot);
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(robotLock.get(), nullptr);
}

}  // namespace
}  // namespace dunmarch
