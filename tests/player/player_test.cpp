// The mech: damage intake (shield first, attack factor, the revive at zero),
// shield delay and recovery, upgrade levels, pick-ups, knock-back, the push
// off robots, death, and the aim pose its clips give.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/animation.h"
#include "platform/physics/physics_types.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/kv_store.h"
#include "tests/player/mech_fixture.h"
#include "tests/support/battle_probe.h"
#include "weapons/weapon_records.h"

namespace dunmarch {
namespace {

class PlayerTest : public MechFixture {
 protected:
  // Fixes both maxima at 100 and writes the current values directly, without clamping, so a test
  // may start at or below zero health. Call it after Build, so that the expected numbers do not
  // depend on weapon record 0.
  void Full(float hp, float sh) {
    player->maxHP = player->maxShield = 100.0f;
    player->HP = hp;
    player->shield = sh;
  }
};

TEST_F(PlayerTest, TheShieldTakesAHitBeforeHealthAndWhatIsBeyondItIsLost) {
  Build();
  Full(100, 5);
  // The shield holds 5 of the 30; the other 25 are dropped, not passed on to health. The zero
  // direction and power rule out any knock-back.
  player->UnderAttack(30, {0, 0, 0}, 0);
  EXPECT_EQ(player->shield, 0.0f);
  EXPECT_EQ(player->HP, 100.0f);
  // With the shield now empty, the same hit goes wholly to health: 100 - 30 = 70.
  player->UnderAttack(30, {0, 0, 0}, 0);
  EXPECT_EQ(player->shield, 0.0f);
  EXPECT_EQ(player->HP, 70.0f);
}

TEST_F(PlayerTest, TheEnemiesAttackFactorScalesEveryHit) {
  Build();
  Full(100, 0);
  // With no shield the scaled hit lands on health alone: 10 x 1.5 = 15, and 100 - 15 = 85.
  GlobalData::enemyAttackModifer = 1.5f;
  player->UnderAttack(10, {0, 0, 0}, 0);
  EXPECT_FLOAT_EQ(player->HP, 85.0f);
}

TEST_F(PlayerTest, HealthReachingExactlyZeroAsksForTheReviveOnceAndIgnoresLaterHits) {
  dm::GameObject& o = engine->CreateObject("manager");
  engine->BeginBatch();
  BattleServices& manager = AddBattleManager(o);
  SetLevelRows(manager, {LevelDiffData()});
  engine->EndBatch();
  Build(&manager);
  Full(20, 0);
  // 20 - 20 lands exactly on zero, the boundary a "below zero" test would miss.
  player->UnderAttack(20, {0, 0, 0}, 0);
  EXPECT_EQ(player->HP, 0.0f);
  EXPECT_TRUE(player->isGod);
  EXPECT_FLOAT_EQ(engine->time().timeScale(), 0.3f);  // the revive's slow-motion lead-in
  // Being in god mode has to drop the whole hit: health stays at 0 instead of falling to -50, and
  // the direction and power, which would otherwise push, leave the body at rest.
  player->UnderAttack(50, {1, 0, 0}, 5);
  EXPECT_EQ(player->HP, 0.0f);
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f));  // no knock-back either
}

TEST_F(PlayerTest, EachHitRestartsTheShieldDelayAndOnlyThenTheShieldRegrows) {
  Build();
  Full(100, 50);
  player->UnderAttack(10, {0, 0, 0}, 0);  // shield 40
  Frames(12);                             // 0.2 s: still waiting
  player->UnderAttack(10, {0, 0, 0}, 0);  // shield 30, delay starts over
  // Thirty frames, or 0.5 s, have now passed since the first hit. Had the second hit not restarted
  // the delay, regrowth would already have begun and the shield would be above 30.
  Frames(18);                             // 0.3 s after the second hit
  EXPECT_FLOAT_EQ(player->shield, 30.0f);
  Frames(62);  // past the delay, then about a second of regrowth
  // The delay ends about 20 frames after the second hit, two of them in this stretch. The other 60
  // frames at 20 points a second give 20, so about 50 is expected; the tolerance of 0.5 covers one
  // frame's regrowth, a third of a point.
  EXPECT_NEAR(player->shield, 30.0f + 20.0f * (62 - 2) * kFrame, 0.5f);
  EXPECT_LE(player->shield, 100.0f);
}

TEST_F(PlayerTest, StoredUpgradeLevelsPickTheTablesEntryAndAboveNineUseNine) {
  Build();
  // The mech's record: armour (maximum health) and shield, each a start and a step.
  const WeaponRecordContent& record = *TestContent()->weapons->Find(0);
  struct Case {
    int armour, shield;  // stored, never the same in both keys
    int armourEntry, shieldEntry;
  };
  // Different levels in the two keys make a swapped read show up. Stored 12 and 11 are read as
  // entry 9, and -2 as entry 0.
  for (Case c : {Case{3, 0, 3, 0}, Case{0, 4, 0, 4}, Case{9, 2, 9, 2}, Case{12, 5, 9, 5},
                 Case{-2, 7, 0, 7}, Case{6, 11, 6, 9}}) {
    SCOPED_TRACE(testing::Message() << "armour " << c.armour << ", shield " << c.shield);
    engine->store().SetInt("gunUpgrade1Level0", c.armour);
    engine->store().SetInt("gunUpgrade2Level0", c.shield);
    // The mech is reused from case to case, so both values are spoilt first: only a real refill by
    // PlayerInti can bring them back to the new maxima.
    player->HP = 1.0f;
    player->shield = 1.0f;
    player->PlayerInti();
    const float health = record.startProp1 + static_cast<float>(c.armourEntry) * record.addProp1;
    const float shield = record.startProp2 + static_cast<float>(c.shieldEntry) * record.addProp2;
    EXPECT_FLOAT_EQ(player->maxHP, health);
    EXPECT_FLOAT_EQ(player->HP, health);
    EXPECT_FLOAT_EQ(player->maxShield, shield);
    EXPECT_FLOAT_EQ(player->shield, shield);
  }
}

TEST_F(PlayerTest, AHealthPickUpHealsAThirdCappedAtFullAndNeverRevives) {
  Build();
  struct Case {
    float hp, expected;
  };
  // Of 100, the pick-up gives 30: 50 becomes 80, while 90 would reach 120 and stops at 100. Zero
  // and below must stay as they are, since healing is no way back to life.
  for (Case c : {Case{90, 100}, Case{50, 80}, Case{0, 0}, Case{-5, -5}}) {
    Full(c.hp, 0);
    player->EatBonus(3);
    EXPECT_FLOAT_EQ(player->HP, c.expected) << "from " << c.hp;
  }
  // The last case left health at -5 and the shield at 0; this kind still fills the shield.
  player->EatBonus(4);
  EXPECT_EQ(player->shield, player->maxShield);
}

TEST_F(PlayerTest, KnockBackAddsTheNormalisedDirectionTimesPowerAndNothingWhenEitherIsZero) {
  Build();
  Full(100, 100);
  // A zero direction has no length to divide by, so it must add nothing rather than NaN.
  player->UnderAttack(1, {0, 0, 0}, 4);
  player->UnderAttack(1, {3, 0, 0}, 0);
  EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
  // (3, 4) has length 5, so the unit direction is (0.6, 0.8) and power 5 gives (3, 4) to a body at
  // rest.
  player->UnderAttack(1, {3, 4, 0}, 5);
  EXPECT_NEAR(body->velocity().x, 3.0f, 1e-5f);
  EXPECT_NEAR(body->velocity().y, 4.0f, 1e-5f);
}

TEST_F(PlayerTest, AHitFlashesEveryPartAndTheRestingTintReturnsAfterAFifthOfTheFlash) {
  Build();
  Full(100, 50);
  // front() on an empty list is undefined, so the test stops here if the mech has no renderers.
  ASSERT_FALSE(player->myRenderer.empty());
  dm::MeshRenderer* part = player->myRenderer.front().get();
  player->UnderAttack(1, {0, 0, 0}, 0);
  EXPECT_EQ(part->material().color, content->shieldInjuryColor);
  Frames(8);  // 0.13 s
  EXPECT_EQ(part->material().color, content->normalColor);
  // With the shield empty the next hit reaches health, which picks the other flash colour.
  Full(100, 0);
  player->UnderAttack(1, {0, 0, 0}, 0);
  EXPECT_EQ(part->material().color, content->healthInjuryColor);
}

TEST_F(PlayerTest, TouchingARobotPushesAwayAndLimitsTheWholeSpeedToTwo) {
  Build();
  dm::GameObject& robot = engine->CreateObject("robot");
  robot.setTag("Enemy");
  robot.transform().setPosition({0.5f, -1.0f, 0});
  // The contact is filled in by hand and passed straight to KickBtEnemy, so no physics step can
  // alter the velocity between the set-up and the checks.
  dm::Collision hit;
  hit.gameObject = &robot;
  body->setVelocity({0, -5, 0});  // falling onto it
  player->KickBtEnemy(hit);
  EXPECT_LE(glm::length(body->velocity()), 2.0f + 1e-5f);
  EXPECT_LT(body->velocity().x, 0.0f);  // the robot is to the right: pushed left
  dm::GameObject& crate = engine->CreateObject("crate");
  hit.gameObject = &crate;
  body->setVelocity({0, -5, 0});
  player->KickBtEnemy(hit);
  EXPECT_EQ(body->velocity(), glm::vec3(0, -5, 0));  // only robots push
}

TEST_F(PlayerTest, AfterDeathTheShieldStaysAndTheLegsIgnoreWalkingAndJumping) {
  Build();
  Full(0, 10);
  // With no delay left, a living mech would regain about 10 points in these 30 frames (20 a second
  // for 0.5 s). Only death explains a shield that stays at 10.
  player->shieldRecDelay = 0;
  player->PlayerDied();
  EXPECT_TRUE(player->isDead);
  Frames(30);
  EXPECT_EQ(player->shield, 10.0f);
  player->IsWalking(true);
  player->IJump(true);
  EXPECT_FALSE(player->isWalking);
  EXPECT_FALSE(player->isJumping);
}

TEST_F(PlayerTest, TheAimRelaxesToLevelWithoutAHoldAndAHoldKeepsItInsideTheWeaponsZone) {
  Build();
  player->AimAnimRate = 0.9f;
  Frames(30);
  EXPECT_NEAR(player->AimAnimRate, 0.5f, 0.01f);
  player->DontUseCurGun();
  player->UseThisGun(6);  // the saw: 0.25 .. 0.75
  player->AimAnimRate = 0.95f;
  // The hold clamps at once, without a frame: 0.95 comes down to the zone's upper end and, below,
  // 0.01 rises to its lower end.
  player->HoldWeapon();
  EXPECT_EQ(player->AimAnimRate, content->slots[6].zone.y);
  player->AimAnimRate = 0.01f;
  player->HoldWeapon();
  EXPECT_EQ(player->AimAnimRate, content->slots[6].zone.x);
  Frames(1);
  EXPECT_EQ(player->AimAnimRate, content->slots[6].zone.x);  // held this frame: no relaxing
}

// The controller's mapping from direction to fraction relies on the clips:
// fraction f must point the weapon (f - 0.5) x 180 degrees above level.
TEST_F(PlayerTest, EverySlotsAimClipPointsTheMuzzleAtTheFractionsAngle) {
  Build();
  dm::Animation* bodyAnim = player->myBodyPart->GetComponent<dm::Animation>();
  dm::Animation* armAnim = player->myArmPart->GetComponent<dm::Animation>();
  for (int slot = 0; slot < static_cast<int>(content->slots.size()); ++slot) {
    player->DontUseCurGun();
    player->UseThisGun(slot);
    for (float f : {0.3f, 0.5f, 0.7f}) {
      player->AimAnimRate = f;
      player->HoldWeapon();
      // Sampling poses the parts right away. Running a frame instead would also let the mech's own
      // update move the aim.
      bodyAnim->Sample();
      armAnim->Sample();
      dm::GameObject* muzzle = player->gunGO[slot]->FindChild("muzzle");
      const glm::vec3 d =
          muzzle->transform().position() - player->myArmPart->transform().position();
      // The fractions 0.3, 0.5 and 0.7 stand for -36, 0 and 36 degrees. Taking the size of d.x
      // measures the height above level whichever way the mech faces; a negative x would turn 36
      // degrees into 144.
      EXPECT_NEAR(glm::degrees(std::atan2(d.y, std::fabs(d.x))), (f - 0.5f) * 180.0f, 0.5f)
          << content->slots[slot].name << " at " << f;
    }
  }
}

TEST_F(PlayerTest, TakingASlotShowsItsWeaponAndHidesTheOldOne) {
  Build();
  EXPECT_EQ(player->curGunIndex, 4);
  EXPECT_TRUE(player->gunGO[4]->activeSelf());
  // The old slot is released before the new one is taken, which is what hides slot 4's weapon.
  player->DontUseCurGun();
  player->UseThisGun(1);
  EXPECT_FALSE(player->gunGO[4]->activeSelf());
  EXPECT_TRUE(player->gunGO[1]->activeSelf());
  EXPECT_EQ(controler->curGun, 1);
  EXPECT_EQ(player->myArmRendererFront->material().mainTextureOffset,
            player->myArmMatOffsetWithGun[1]);
}

}  // namespace
}  // namespace dunmarch
