// The flying bomb: which rows it may choose armed and unarmed, its arming
// wait and armed picture, the dive, the blast that hurts the robots around
// it by distance (never the mech), and the burst on the mech.
#include <gtest/gtest.h>

#include "enemies/fly_bomb.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "tests/enemies/robot_arms_fixture.h"

namespace dunmarch {
namespace {

constexpr float kWide = 100.0f;

class FlyBombTest : public RobotArmsFixture {
 protected:
  // A bomb with the four rows, each reaching as far as `zones` say.
  FlyBomb& MakeBomb(const glm::vec3& at, std::vector<glm::vec2> zones) {
    FlyBomb& b = MakeRobot<FlyBomb>(at);
    b.aiDisArray = std::move(zones);
    b.aiActionArray = {0, 1, 2, 3};
    b.coolDown = {0.0f};
    b.coolDownTime = {1.2f};
    b.rangeDamage = {30.0f};
    b.selfDestroyDis = 1000.0f;
    dm::GameObject& picture = Part(b.gameObject(), "picture", {0, 0, 0});
    b.animRenderer = &picture.AddComponent<dm::MeshRenderer>(dm::Mesh::Quad({1, 1}),
                                                             dm::Material::Make(nullptr));
    return b;
  }
};

TEST_F(FlyBombTest, AnUnarmedBombNeverDivesAndAnArmedOneNeverHovers) {
  // Every row but arming holds the mech; only the armed state decides.
  const std::vector<glm::vec2> zones = {{-kWide, kWide}, {50, 60}, {-kWide, kWide}, {50, 60}};
  FlyBomb& bomb = MakeBomb({-4, 3, 0}, zones);
  Frames(1);
  EXPECT_TRUE(bomb.haveCurAction);
  EXPECT_EQ(bomb.curAction, 2) << "unarmed, it hovers";
  bomb.LeaveCurAction();
  bomb.readyToExplo = true;
  Frames(1);
  EXPECT_EQ(bomb.curAction, 0) << "armed, it dives";
}

TEST_F(FlyBombTest, ArmingWaitsTheCoolDownTwiceDividedThenShowsTheArmedPictureOnLayer17) {
  GlobalData::enemySpeedModifer = 1.25f;
  FlyBomb& bomb = MakeBomb({-4, 3, 0}, {{-kWide, kWide}, {-kWide, kWide}, {50, 60}, {50, 60}});
  Frames(1);
  ASSERT_EQ(bomb.curAction, 1);
  // 1.2 s divided by 1.25 at creation and again when arming: 0.768 s.
  EXPECT_NEAR(bomb.coolDown[0], 0.768f, 1e-4f);
  Frames(45);  // 0.75 s
  EXPECT_FALSE(bomb.readyToExplo);
  EXPECT_EQ(bomb.gameObject().layer(), kRobotLayer);
  Frames(2);
  EXPECT_TRUE(bomb.readyToExplo);
  EXPECT_EQ(bomb.gameObject().layer(), FlyBomb::kArmedLayer);
  EXPECT_FLOAT_EQ(bomb.animRenderer->material().mainTextureOffset.x, 0.5f);
  Frames(1);
  EXPECT_EQ(bomb.curAction, 0) << "armed, the next choice is the dive";
}

TEST_F(FlyBombTest, ADivingBombHeadsForTheMechAndClimbsWhileBelowIt) {
  mech->transform().setPosition({0, 6, 0});
  FlyBomb& bomb = MakeBomb({-4, 3, 0}, {{-kWide, kWide}, {50, 60}, {50, 60}, {50, 60}});
  bomb.readyToExplo = true;
  bomb.turboForce = 600.0f;
  Frames(20);
  const glm::vec3 v = bomb.myBody->velocity();
  EXPECT_GT(v.x, 0.0f) << "toward the mech";
  // Thrust toward the mech plus the climb: more up than the dive alone gives.
  const glm::vec3 toward = glm::normalize(glm::vec3(4, 3, 0));
  EXPECT_GT(v.y / v.x, toward.y / toward.x);
}

TEST_F(FlyBombTest, ShotDownItsBlastHurtsTheRobotsAroundItByDistanceButNeverTheMech) {
  GlobalData::enemyAttackModifer = 1.5f;
  const glm::vec3 at(-5, 3, 0);
  FlyBomb& bomb = MakeBomb(at, {});
  bomb.range = 0.3f;
  bomb.power = 5.0f;
  // Unit boxes: the near faces of a and b are 0.1 and 0.2 from the bomb,
  // c's is 0.5 away, d's box holds the bomb's centre.
  Enemy& a = MakeRobot<Enemy>(at + glm::vec3(0.6f, 0, 0));
  Enemy& b = MakeRobot<Enemy>(at + glm::vec3(-0.7f, 0, 0));
  Enemy& c = MakeRobot<Enemy>(at + glm::vec3(0, 1.0f, 0));
  Enemy& d = MakeRobot<Enemy>(at + glm::vec3(0, -0.3f, 0));
  for (Enemy* e : {&a, &b, &c, &d}) e->selfDestroyDis = 1000.0f;
  Frames(1);
  const float shield = player->shield;
  bomb.TakeHit(500.0f, {0, 0, 0});
  bomb.TakeHit(500.0f, {0, 0, 0});  // a second shot in the same frame
  const float full = 30.0f * 1.5f;
  EXPECT_NEAR(100.0f - a.HP, full * (1.0f - 0.1f / 0.3f), 0.05f);
  EXPECT_NEAR(100.0f - b.HP, full * (1.0f - 0.2f / 0.3f), 0.05f);
  EXPECT_FLOAT_EQ(c.HP, 100.0f);
  EXPECT_NEAR(100.0f - d.HP, full, 1e-3f);
  EXPECT_GT(a.myBody->velocity().x, 0.0f) << "pushed away from the bomb";
  EXPECT_LT(b.myBody->velocity().x, 0.0f);
  EXPECT_FLOAT_EQ(player->shield, shield);
  EXPECT_EQ(Kills(*manager), 1);
  EXPECT_EQ(Explosions(FlyBomb::kBlastExplosion), 1);
  EXPECT_NEAR(effects->exploPatEmitter[5]->particles().back().position.z, -0.2f, 1e-4f);
  const dm::ObjectRef gone = &bomb.gameObject();
  Frames(1);
  EXPECT_FALSE(gone);
}

TEST_F(FlyBombTest, OnlyAnArmedBombBurstsOnTheMechAndItPaysNothing) {
  for (bool armed : {false, true}) {
    FlyBomb& bomb = MakeBomb({-1.5f, 1, 0}, {});
    bomb.readyToExplo = armed;
    bomb.myBody->setVelocity({4, 0, 0});
    const dm::ObjectRef ref = &bomb.gameObject();
    const float shield = player->shield;
    Frames(30);
    EXPECT_EQ(static_cast<bool>(ref), !armed) << "armed " << armed;
    // The shield starts to come back a third of a second after the hit.
    EXPECT_NEAR(shield - player->shield, armed ? 30.0f : 0.0f, 1.0f) << "armed " << armed;
    EXPECT_EQ(Explosions(FlyBomb::kBlastExplosion), armed ? 1 : 0);
    EXPECT_EQ(Kills(*manager), 0);
    EXPECT_EQ(LevelMoney(*manager), 0);
    if (ref) engine.Destroy(*ref.get());
    Frames(1);
    mech->transform().setPosition({0, 0, 0});
    mechBody->setVelocity({0, 0, 0});
  }
}

}  // namespace
}  // namespace dunmarch
