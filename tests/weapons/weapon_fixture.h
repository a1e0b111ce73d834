#pragma once
// The real mech with its seven weapons from content, the battle manager with
// the battle's effects, masks, layers and projectile templates, and real
// robots (the Enemy base) made by hand. Effects live long so a test can
// count what a shot showed.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_effects.h"
#include "battle/effects_setup.h"
#include "enemies/enemy.h"
#include "enemies/enemy_bullet.h"
#include "enemies/enemy_bullet_kinds.h"
#include "platform/physics/edge_chain_collider.h"
#include "platform/physics/physics_world.h"
#include "tests/enemies/robot_fixture.h"
#include "tests/scenes/test_content.h"
#include "tests/support/battle_probe.h"
#include "weapons/missile.h"
#include "weapons/player_bullet.h"
#include "weapons/projectile_templates.h"

namespace dunmarch {

// Mech slots, in the order of content/mech/mech.json.
enum Slot { kShotgun = 0, kSniper, kLaser, kGauss, kMachinegun, kMissile, kSaw };

// Removed when its hit routine takes it to zero, as the walkers are.
class TestRobot : public Enemy {
 public:
  void Die() override { RemoveSelf(); }
};

class WeaponFixture : public RobotFixture {
 protected:
  void SetUp() override {
    RobotFixture::SetUp();
    const GameContent& c = *TestContent();
    engine->BeginBatch();
    effects = &EffectsOf(*manager);
    BuildEffects(*engine, c.maingame.effects, *effects);
    engine->EndBatch();
    // The manager woke before its emitters existed: hand the flashes their materials.
    effects->gunFirePatMat.clear();
    for (auto& flash : effects->gunFirePatRenderer)
      effects->gunFirePatMat.push_back(flash->material);
    for (auto* list : {&effects->gunShellPatEmitter, &effects->exploPatEmitter})
      for (auto& e : *list) LiveLong(*e);
    LiveLong(*effects->gunHitSparkPatEmitter);
    LiveLong(*effects->missileTagPatEmitter);
    c.layers.ApplyTo(engine->Get<dm::PhysicsWorld>());
    SetMasks(*manager, c.layers.playerGunMask, c.layers.enemyMask);
    Gun::playerGunMask = c.layers.playerGunMask;
    Missile::manager = manager;
    Missile::enemyMask = c.layers.enemyMask;
    PlayerBullet::manager = manager;
    const int shots = c.layers.Layer("playerBullet");
    SetPlayerShotTemplates(*manager,
                           {MakePlayerBulletTemplate(c.weapons->records[1].projectile, shots)},
                           MakeMissileTemplate(c.weapons->records[6].projectile, shots));
    SetRobotShotTemplates(*manager, EnemyBulletKinds::MakeTemplates(c.maingame.robotShots));
    SetUpRobotShotLayers(engine->Get<dm::PhysicsWorld>(), *c.maingame.robotShots);
    EnemyBullet::manager = manager;
    EnemyBullet::player = player;
  }
  void TearDown() override {
    EnemyBullet::manager = nullptr;
    EnemyBullet::player = nullptr;
    RobotFixture::TearDown();
  }
  static void LiveLong(dm::ParticleEmitter& e) {
    e.minEnergy = 1000.0f;
    e.maxEnergy = 1000.0f;
    e.setMaxParticles(4096);
  }

  // The weapon of `slot` in hand with `ammo` rounds, damage rolls fixed at 1x.
  template <typename K>
  K& Arm(int slot, float ammo = 50.0f) {
    player->DontUseCurGun();
    player->UseThisGun(slot);
    Gun* gun = player->gunSpt[static_cast<size_t>(slot)].get();
    gun->ammo = ammo;
    gun->mindamage = gun->maxdamage = 1.0f;
    K* kind = dynamic_cast<K*>(gun);
    EXPECT_NE(kind, nullptr) << "slot " << slot;
    return *kind;
  }
  // One granted shot of the weapon in hand, carried out this frame.
  void Shoot(Gun& gun) {
    gun.nextShoot = 0.0f;
    gun.shotBlock = 0;
    gun.FireGun();
    Frames(1);
  }
  // The muzzle's height: robots placed there stand in the line of fire.
  glm::vec3 Muzzle(const Gun& gun) const { return gun.firePosTF->transform().position(); }
  TestRobot& Robot(const glm::vec3& at, float mass = 1.0f) {
    TestRobot& r = MakeRobot<TestRobot>(at, mass);
    r.HP = r.HPMax = 1000.0f;
    return r;
  }
  // A wall of ground at x, from far below to far above the line of fire.
  dm::GameObject& Wall(float x) {
    dm::GameObject& g = engine->CreateObject("ground");
    g.setTag("Ground");
    g.AddComponent<dm::EdgeChainCollider>().setPoints({{x, -20.0f}, {x, 20.0f}});
    return g;
  }
  int Sparks() const { return effects->gunHitSparkPatEmitter->particleCount(); }
  int Shells(int type) const {
    return effects->gunShellPatEmitter[static_cast<size_t>(type)]->particleCount();
  }

  BattleEffects* effects = nullptr;
};

}  // namespace dunmarch
