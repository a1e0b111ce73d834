#pragma once
// A battle on a bare engine for the robots' weapons, fliers and cannon: the
// battle manager with the scene's effect emitters (their particles made to
// live long, so a test counts every emission), a sound player that records,
// flat ground tagged "Ground" along y = 0, a standing mech tagged "Player"
// at x = 0, and the robot projectile templates from their content.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_effects.h"
#include "battle/effects_looks.h"
#include "battle/effects_setup.h"
#include "enemies/enemy.h"
#include "enemies/enemy_bullet.h"
#include "enemies/enemy_bullet_kinds.h"
#include "enemies/enemy_weapon.h"
#include "enemies/fly_bomb.h"
#include "game/content_paths.h"
#include "game/global_data.h"
#include "game/sound_player.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/edge_chain_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_colliders.h"
#include "player/player.h"
#include "tests/support/battle_probe.h"
#include "tests/support/recording_sound.h"

namespace dunmarch {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMechLayer = 8;
// MakeRobot puts bodies on this layer and SetUp puts it in FlyBomb::enemyMask. The two must agree,
// or bombs would look for robots on the wrong layer.
constexpr int kRobotLayer = 9;

class RobotArmsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalData::ResetAll();
    GlobalData::enemyAttackModifer = 1.0f;
    GlobalData::enemyHPModifer = 1.0f;
    GlobalData::enemySpeedModifer = 1.0f;
    dm::log::SetQuiet(true);  // a manager without level rows says so
    dm::ContentCheck check;
    ASSERT_TRUE(EffectLooks::Load(ContentPath("effects/emitters.json"), looks, check))
        << check.Report();
    auto kinds = std::make_shared<EnemyBulletKinds>();
    ASSERT_TRUE(
        EnemyBulletKinds::Load(ContentPath("enemies/projectiles.json"), *kinds, check,
                               static_cast<int>(looks.Count(&BattleEffects::exploPatEmitter)),
                               static_cast<int>(looks.Count(&BattleEffects::butPatEmitter))))
        << check.Report();
    bulletKinds = kinds;
    // As the battle scene sets them: robot shots never touch each other.
    SetUpRobotShotLayers(engine.Get<dm::PhysicsWorld>(), *bulletKinds);

    engine.BeginBatch();
    dm::GameObject& o = engine.CreateObject("manager");
    manager = &AddBattleManager(o);
    effects = &EffectsOf(*manager);
    BuildEffects(engine, looks, *effects);
    for (auto* list :
         {&effects->exploPatEmitter, &effects->butPatEmitter, &effects->scrapPatEmitter})
      for (auto& e : *list) LiveLong(*e);
    LiveLong(*effects->enemyMissilePatEmitter);
    SetRobotShotTemplates(*manager, EnemyBulletKinds::MakeTemplates(bulletKinds));
    sound = &engine.CreateObject("sound").AddComponent<RecordingSound>();
    GlobalData::sound2D = sound;

    dm::GameObject& ground = engine.CreateObject("ground");
    ground.setTag("Ground");
    ground.AddComponent<dm::EdgeChainCollider>().setPoints({{-200.0f, 0.0f}, {200.0f, 0.0f}});

    mech = &engine.CreateObject("mech");
    mech->setTag("Player");
    mech->setLayer(kMechLayer);
    mechBody = &mech->AddComponent<dm::RigidBody>();
    mechBody->setUseGravity(false);
    mechBody->setFreezeRotation(true);
    dm::BoxCollider& hull = mech->AddComponent<dm::BoxCollider>();
    hull.setSize({0.8f, 2.0f});
    hull.setCenter({0.0f, 1.05f});
    player = &mech->AddComponent<Player>();
    player->myRB = mechBody;
    SetMech(*manager, player, mech);
    engine.EndBatch();

    EnemyBullet::manager = manager;
    EnemyBullet::player = player;
    EnemyWeapon::manager = manager;
    EnemyWeapon::playerTF = mech;
    Enemy::manager = manager;
    Enemy::playerTF = mech;
    Enemy::player = player;
    FlyBomb::enemyMask = dm::LayerBit(kRobotLayer) | dm::LayerBit(FlyBomb::kArmedLayer);
  }
  void TearDown() override {
    EnemyBullet::manager = nullptr;
    EnemyBullet::player = nullptr;
    EnemyWeapon::manager = nullptr;
    EnemyWeapon::playerTF = nullptr;
    Enemy::ClearShared();
    FlyBomb::enemyMask = 0;
    dm::log::SetQuiet(false);
    GlobalData::ResetAll();
  }

  static void LiveLong(dm::ParticleEmitter& e) {
    e.minEnergy = 1000.0f;
    e.maxEnergy = 1000.0f;
    e.setMaxParticles(4096);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
  dm::Transform& Point(const glm::vec3& at) {
    dm::GameObject& o = engine.CreateObject("point");
    o.transform().setPosition(at);
    return o.transform();
  }
  // A shot of template `index` from `from` toward `toward` (the muzzle's
  // pivot sits behind it).
  EnemyBullet* Fire(int index, const glm::vec3& from, const glm::vec3& toward, float damage,
                    float speed, float power = 0.0f) {
    dm::Transform& muzzle = Point(from);
    dm::Transform& root = Point(from - glm::normalize(toward - from));
    manager->GenEnemyBullet(index, muzzle, root, damage, speed, power);
    return dynamic_cast<EnemyBullet*>(NewestRobotShot(*manager).get());
  }
  // A robot of kind K: a 1 x 1 box body on the robots' layer, flying
  // unless `gravity`.
  template <typename K>
  K& MakeRobot(const glm::vec3& at, bool gravity = false, float mass = 1.0f) {
    dm::GameObject& o = engine.CreateObject("robot");
    o.setTag("Enemy");
    o.setLayer(kRobotLayer);
    o.transform().setPosition(at);
    dm::RigidBody& body = o.AddComponent<dm::RigidBody>();
    body.setMass(mass);
    body.setUseGravity(gravity);
    body.setFreezeRotation(true);
    o.AddComponent<dm::BoxCollider>();
    K& k = o.AddComponent<K>();
    k.myTF = &o;
    k.myBody = &body;
    return k;
  }
  // A bare point on `parent` at `local`.
  dm::GameObject& Part(dm::GameObject& parent, const char* name, const glm::vec3& local) {
    dm::GameObject& o = engine.CreateObject(name, &parent);
    o.transform().setLocalPosition(local);
    return o;
  }
  int Explosions(int kind) const {
    return effects->exploPatEmitter[static_cast<size_t>(kind)]->particleCount();
  }
  int AllExplosions() const {
    int n = 0;
    for (const auto& e : effects->exploPatEmitter) n += e->particleCount();
    return n;
  }

  dm::Engine engine;
  EffectLooks looks;
  std::shared_ptr<const EnemyBulletKinds> bulletKinds;
  BattleServices* manager = nullptr;
  BattleEffects* effects = nullptr;
  RecordingSound* sound = nullptr;
  dm::GameObject* mech = nullptr;
  dm::RigidBody* mechBody = nullptr;
  Player* player = nullptr;
};

}  // namespace dunmarch
