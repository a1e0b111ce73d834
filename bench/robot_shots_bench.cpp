// A steady exchange of robot fire: cannons lobbing shells and flying gunners
// firing bolts at a mech that cannot die, on flat ground, with the battle's
// effect emitters. Shots burst on the mech and the ground and are parked and
// woken again, so after a warm-up a frame should make no heap allocation.
// Reports the frame cost (logic, physics, effects; no drawing) and the heap
// allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/effects_looks.h"
#include "battle/effects_setup.h"
#include "battle/game_manager.h"
#include "bench/heap_counter.h"
#include "enemies/canon.h"
#include "enemies/enemy_bullet.h"
#include "enemies/enemy_bullet_kinds.h"
#include "enemies/fly_gunner.h"
#include "game/content_paths.h"
#include "game/global_data.h"
#include "platform/content/content_check.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/edge_chain_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_colliders.h"
#include "player/player.h"

namespace {

// The Battle constructor builds the scene inside an engine batch, points the static fields of
// EnemyBullet and Enemy at it, then adds the robots and runs the warm-up, so the timed loop starts
// on a battle already under way. The benchmark takes its heap baseline after construction, which
// keeps setup allocations out of the result. The static fields outlive a Battle and its destructor
// clears them, so two Battles must not be alive at once.
constexpr int kCannons = 12;
constexpr int kGunners = 12;
// At 1/60 s a frame this is 15 simulated seconds.
constexpr int kWarmUpFrames = 900;
constexpr float kFrame = 1.0f / 60.0f;

dm::GameObject& Point(dm::Engine& e, dm::GameObject& parent, const glm::vec3& at) {
  dm::GameObject& o = e.CreateObject("point", &parent);
  o.transform().setLocalPosition(at);
  return o;
}

// K must have the fields set below. The callers fill in aiming and attack values on the returned
// reference before the first RunFrame.
template <typename K>
K& Robot(dm::Engine& e, const glm::vec3& at, bool gravity, glm::vec2 box) {
  dm::GameObject& o = e.CreateObject("robot");
  o.setTag("Enemy");
  o.setLayer(9);
  o.transform().setPosition(at);
  dm::RigidBody& body = o.AddComponent<dm::RigidBody>();
  body.setUseGravity(gravity);
  body.setDrag(2.0f);
  body.setFreezeRotation(true);
  o.AddComponent<dm::BoxCollider>().setSize(box);
  K& k = o.AddComponent<K>();
  k.myTF = &o;
  k.myBody = &body;
  k.selfDestroyDis = 1000.0f;
  k.HPMax = 1e9f;
  return k;
}

struct Battle {
  dm::Engine engine;
  dunmarch::GameManager* manager = nullptr;

  Battle() {
    using namespace dunmarch;
    dm::log::SetQuiet(true);
    // Resetting comes before the three modifiers are set, so that the reset cannot undo them.
    GlobalData::ResetAll();
    GlobalData::enemyAttackModifer = 1.0f;
    GlobalData::enemyHPModifer = 1.0f;
    GlobalData::enemySpeedModifer = 1.0f;
    dm::ContentCheck check;
    EffectLooks looks;
    EffectLooks::Load(ContentPath("effects/emitters.json"), looks, check);
    auto kinds = std::make_shared<EnemyBulletKinds>();
    // The looks have to be loaded by now, because the sizes of their two emitter lists are passed
    // in here.
    EnemyBulletKinds::Load(ContentPath("enemies/projectiles.json"), *kinds, check,
                           static_cast<int>(looks.Count(&GameManager::exploPatEmitter)),
                           static_cast<int>(looks.Count(&GameManager::butPatEmitter)));
    engine.BeginBatch();
    manager = &engine.CreateObject("manager").AddComponent<GameManager>();
    BuildEffects(engine, looks, *manager);
    manager->enemyBulletTemplate = EnemyBulletKinds::MakeTemplates(kinds);
    SetUpRobotShotLayers(engine.Get<dm::PhysicsWorld>(), *kinds);
    dm::GameObject& ground = engine.CreateObject("ground");
    ground.setTag("Ground");
    ground.AddComponent<dm::EdgeChainCollider>().setPoints({{-100, 0}, {100, 0}});
    dm::GameObject& mech = engine.CreateObject("mech");
    mech.setTag("Player");
    mech.setLayer(8);
    dm::RigidBody& body = mech.AddComponent<dm::RigidBody>();
    // A kinematic body is not moved by gravity or contacts, so the shots cannot push the target
    // away.
    body.setBodyType(dm::BodyType::kKinematic);
    dm::BoxCollider& hull = mech.AddComponent<dm::BoxCollider>();
    hull.setSize({0.8f, 2.0f});
    // With a height of 2, a centre at y = 1 puts the hull's bottom on the ground line at y = 0.
    hull.setCenter({0, 1});
    Player& player = mech.AddComponent<Player>();
    player.isGod = true;
    engine.EndBatch();
    // These are set before any robot is created or any frame runs, so both find the manager and
    // the target in place.
    EnemyBullet::manager = manager;
    EnemyBullet::player = &player;
    Enemy::manager = manager;
    Enemy::player = &player;
    Enemy::playerTF = &mech;
    for (int i = 0; i < kCannons; ++i) {
      // Robots alternate sides: cannon 0 stands at x = 4.5, cannon 1 at -4.8 and the last at -7.8,
      // each facing x = 0.
      const float side = i % 2 == 0 ? 1.0f : -1.0f;
      Canon& c = Robot<Canon>(engine, {side * (4.5f + 0.3f * static_cast<float>(i)), 0.6f, 0}, true,
                              {1.4f, 1.1f});
      c.facingLeft = side > 0.0f;
      // The bands meet without gaps from -400 to 400. The cannons start 4.5 to 7.8 from x = 0,
      // inside the 3 to 9 band.
      c.aiDisArray = {{9, 400}, {3, 9}, {0, 3}, {-400, 0}};
      c.aiActionArray = {0, 1, 2, 3};
      c.rangeDamage = {10};
      c.bulletSpeed = 7.0f;
      // Multiplying x by -side mirrors the points, so both lie on the side facing x = 0, with
      // firePos further out and higher than fireDir.
      c.fireDir = &Point(engine, c.gameObject(), {-0.3f * side, 0.6f, 0});
      c.firePos = &Point(engine, c.gameObject(), {-1.2f * side, 0.9f, 0});
    }
    for (int i = 0; i < kGunners; ++i) {
      const float side = i % 2 == 0 ? 1.0f : -1.0f;
      FlyGunner& g = Robot<FlyGunner>(
          engine, {side * (3.0f + 0.4f * static_cast<float>(i)), 3.5f, 0}, false, {1.0f, 0.7f});
      g.facingLeft = side > 0.0f;
      // The gunners start 3 to 7.4 from x = 0, within the 2 to 8 band that shootRange repeats.
      // Their height of 3.5 is the middle of allowHeight.
      g.aiDisArray = {{8, 400}, {2, 8}, {-0.5f, 2}, {-400, -0.5f}};
      g.aiActionArray = {0, 1, 2, 3};
      g.shootRange = {2, 8};
      g.allowHeight = {3, 4};
      g.rangeDamage = {6};
      g.coolDown = {0.4f, 0};
      g.coolDownTime = {0.5f, 0.3f};
      g.myGunRoot = {&Point(engine, g.gameObject(), {-0.3f * side, -0.3f, 0})};
      g.myGunFirePoint = {&Point(engine, g.gameObject(), {-1.0f * side, -0.6f, 0})};
    }
    for (int i = 0; i < kWarmUpFrames; ++i) engine.RunFrame(kFrame);
  }
  // This body runs before the engine member is destroyed, so the shared pointers are cleared while
  // their objects still exist.
  ~Battle() {
    dunmarch::Enemy::ClearShared();
    dunmarch::EnemyBullet::manager = nullptr;
    dunmarch::EnemyBullet::player = nullptr;
    dunmarch::GlobalData::ResetAll();
  }
};

void BM_RobotShotsSteadyFrame(benchmark::State& state) {
  Battle battle;
  const uint64_t before = dm_bench::HeapAllocations();
  int64_t frames = 0;
  for (auto _ : state) {
    battle.engine.RunFrame(kFrame);
    ++frames;
  }
  const uint64_t made = dm_bench::HeapAllocations() - before;
  // The fixed iteration count keeps the divisor at 3000, so 30 allocations in the whole run would
  // show as 0.01.
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(made) / static_cast<double>(frames));
  // A snapshot of both pools after the last frame, not an average.
  state.counters["parked shots"] = benchmark::Counter(static_cast<double>(
      battle.manager->enemyBulletPool.parked(0) + battle.manager->enemyBulletPool.parked(1)));
}
// A fixed count also spares the library its trial runs, each of which would build and warm up
// another Battle.
BENCHMARK(BM_RobotShotsSteadyFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
