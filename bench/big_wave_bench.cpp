// "Big wave": the battle scene on the endless level with 300 robots of every
// kind the catalogue can build acting around a mech that cannot die, about
// 500 robot projectiles in flight and 2,000 effect particles, while the
// mech's fire lands on the robots about 30 times a second (hit routines,
// flashes, sparks). Measured side by side in the same run:
//   BM_BigWaveFrame       one frame of logic, physics, animation and
//                         particles (no drawing), with the heap allocations
//                         per frame after warm-up counted by the program;
//   BM_BigWaveRawBox2D    Box2D alone stepping the same bodies and shapes,
//                         copied from the warmed-up battle, for the same
//                         number of fixed steps per frame.
// Targets: the frame at most twice the raw step, under 2 ms, 0 allocations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "battle_ui/gui_manager.h"
#include "bench/heap_counter.h"
#include "enemies/enemy.h"
#include "enemies/enemy_bullet.h"
#include "enemies/fly_bomb.h"
#include "game/content_paths.h"
#include "game/game_manager.h"
#include "game/global_data.h"
#include "platform/content/content_check.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/particles/particle_emitter.h"
#include "platform/physics/collider.h"
#include "platform/physics/edge_chain_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_colliders.h"
#include "player/player.h"
#include "scenes/game_content.h"
#include "scenes/maingame_scene.h"

namespace {

using namespace dunmarch;

constexpr int kRobots = 300;
constexpr int kShotsInFlight = 500;
constexpr int kParticles = 2000;
constexpr float kHitsPerSecond = 30.0f;
constexpr int kWarmUpFrames = 600;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = dm::Time::kFixedStep;
constexpr int kEndlessLevel = 10;

// Keeps the wave going: fires robot shots from points above the robots so
// that about 500 are in flight, tops the effects up to 2,000 particles, and
// lands the mech's fire on the robots.
class WaveDirector : public dm::Component {
 public:
  dm::Ref<GameManager> manager;
  std::vector<dm::ObjectRef> muzzles;
  std::vector<dm::ObjectRef> robots;
  dm::Ref<dm::ParticleEmitter> dust;

  void Update() override {
    GameManager* m = manager.get();
    if (m == nullptr) return;
    FireShots(*m);
    TopUpParticles(*m);
    LandHits();
  }

  // Shots flying now: spent ones wait parked in the manager's pool.
  int ShotsInFlight() {
    int n = 0;
    for (dm::GameObject* o : engine().FindObjectsWithTag("EnemyBullet"))
      n += o->activeSelf() ? 1 : 0;
    if (GameManager* m = manager.get()) {
      for (size_t kind = 0; kind < m->enemyBulletTemplate.size(); ++kind)
        n -= static_cast<int>(m->enemyBulletPool.parked(kind));
    }
    return n;
  }

  static int Particles(GameManager& m) {
    int n = 0;
    auto add = [&n](const dm::Ref<dm::ParticleEmitter>& e) {
      if (dm::ParticleEmitter* p = e.get()) n += p->particleCount();
    };
    for (auto* list : {&m.gunFirePatEmitter, &m.gunShellPatEmitter, &m.scrapPatEmitter,
                       &m.exploPatEmitter, &m.butPatEmitter}) {
      for (const auto& e : *list) add(e);
    }
    for (auto* one : {&m.gunLinePatEmitter, &m.gunHitSparkPatEmitter, &m.missileSmokePatEmitter,
                      &m.missileExploPatEmitter, &m.missileTagPatEmitter, &m.damageSparkPatEmitter,
                      &m.sawPatEmitter, &m.laserPatEmitter, &m.gaussPatEmitter,
                      &m.enemyMissilePatEmitter, &m.enemyFlameEmitter, &m.bonusPatEmitter}) {
      add(*one);
    }
    return n;
  }

  // Shots per frame that hold about 500 in flight (measured after warm-up).
  float shotsPerFrame = 3.0f;

 private:
  void FireShots(GameManager& m) {
    shotBudget_ += shotsPerFrame;
    dm::Random& random = engine().random();
    while (shotBudget_ >= 1.0f && !muzzles.empty()) {
      shotBudget_ -= 1.0f;
      dm::GameObject* muzzle =
          muzzles[static_cast<size_t>(random.Range(0, static_cast<int>(muzzles.size())))].get();
      if (muzzle == nullptr) continue;
      // Up and away at a slant, so shots cross the field before they land.
      const float angle = random.Range(20.0f, 70.0f) * (random.Value() < 0.5f ? 1.0f : -1.0f);
      muzzle->transform().setEulerAngles({-angle, 90.0f, 0.0f});
      const int kind = random.Value() < 0.6f ? 0 : 1;
      m.GenEnemyBullet(kind, muzzle->transform(), 1.0f, 7.0f, 0.0f);
    }
  }

  // Sparks where the shots land, and the dust the crowd kicks up for the rest.
  void TopUpParticles(GameManager& m) {
    dm::Random& random = engine().random();
    for (int k = 0; k < 4 && !robots.empty(); ++k) {
      dm::GameObject* r =
          robots[static_cast<size_t>(random.Range(0, static_cast<int>(robots.size())))].get();
      if (r != nullptr) m.CallGunHit(r->transform().position() + glm::vec3(0, 1, 0), 6);
    }
    dm::ParticleEmitter* d = dust.get();
    if (d == nullptr) return;
    const int missing = kParticles - Particles(m) - d->particleCount();
    if (missing > 0) d->Emit(missing);
  }

  void LandHits() {
    hitBudget_ += kHitsPerSecond * engine().time().deltaTime();
    dm::Random& random = engine().random();
    while (hitBudget_ >= 1.0f && !robots.empty()) {
      hitBudget_ -= 1.0f;
      dm::GameObject* r =
          robots[static_cast<size_t>(random.Range(0, static_cast<int>(robots.size())))].get();
      if (r == nullptr) continue;
      if (Enemy* e = r->GetComponent<Enemy>()) e->TakeHit(1.0f, glm::vec3(0.3f, 0.0f, 0.0f));
    }
  }

  float shotBudget_ = 0.0f;
  float hitBudget_ = 0.0f;
};

struct BigWave {
  dm::Engine engine;
  std::shared_ptr<GameContent> content = std::make_shared<GameContent>();
  GameManager* manager = nullptr;
  WaveDirector* director = nullptr;
  int kinds = 0;

  BigWave() {
    dm::log::SetQuiet(true);
    GlobalData::ResetAll();
    dm::ContentCheck check;
    if (!LoadGameContent(ContentRoot(), *content, check)) return;
    GlobalData::curLevel = kEndlessLevel;
    GlobalData::curMode = GameManager::kEndlessMode;
    std::shared_ptr<const GameContent> shared = content;
    engine.RegisterScene("maingame", [shared](dm::Engine& e) { BuildMaingame(e, *shared, {}); });
    engine.LoadSceneNow("maingame");
    manager = engine.FindObject("GameManager")->GetComponent<GameManager>();
    // A fresh store would open the first battle's help, which slows time.
    if (GuiManager* gui = manager->guiManager.get()) gui->helpShower = nullptr;
    if (Player* mech = Enemy::player.get()) mech->isGod = true;
    engine.RunFrame(kFrame);
    SpawnRobots();
    director = &engine.CreateObject("wave").AddComponent<WaveDirector>();
    director->manager = manager;
    director->dust = &MakeDust();
    for (dm::GameObject* r : engine.FindObjectsWithTag("Enemy")) {
      director->robots.emplace_back(r);
      dm::GameObject& muzzle = engine.CreateObject("muzzle");
      muzzle.transform().setPosition(r->transform().position() + glm::vec3(0, 3.0f, 0));
      director->muzzles.emplace_back(&muzzle);
    }
    for (int i = 0; i < kWarmUpFrames; ++i) engine.RunFrame(kFrame);
    // Settle the firing rate on 500 in flight.
    for (int round = 0; round < 3; ++round) {
      const int inFlight = director->ShotsInFlight();
      if (inFlight > 0) director->shotsPerFrame *= static_cast<float>(kShotsInFlight) / inFlight;
      for (int i = 0; i < kWarmUpFrames; ++i) engine.RunFrame(kFrame);
    }
  }

  dm::ParticleEmitter& MakeDust() {
    dm::GameObject& o = engine.CreateObject("dust");
    o.transform().setPosition({0.0f, 0.3f, -0.3f});
    dm::ParticleEmitter& e = o.AddComponent<dm::ParticleEmitter>();
    e.setMaxParticles(kParticles);
    e.ellipsoid = {20.0f, 0.3f, 0.0f};
    e.minEnergy = 1.5f;
    e.maxEnergy = 2.5f;
    e.minSize = 0.2f;
    e.maxSize = 0.5f;
    e.rndVelocity = {0.6f, 0.4f, 0.0f};
    e.worldVelocity = {0.0f, 0.5f, 0.0f};
    e.sizeGrow = 0.4f;
    return e;
  }

  void SpawnRobots() {
    std::vector<int> types;
    for (const EnemyEntry& e : content->robots->entries()) {
      const std::vector<dm::Template>& t = manager->enemyData->enemyTemplate;
      if (e.type < static_cast<int>(t.size()) && t[static_cast<size_t>(e.type)].build)
        types.push_back(e.type);
    }
    kinds = static_cast<int>(types.size());
    if (types.empty()) return;
    for (int i = 0; i < kRobots; ++i) {
      // Spread over the start piece both sides of the mech, clear of it.
      float x = -20.0f + 40.0f * static_cast<float>(i) / kRobots;
      if (x > -1.5f && x < 1.5f) x += 3.0f;
      manager->GenEnemy(types[static_cast<size_t>(i) % types.size()], {x, 0.0f, 0.0f});
    }
    engine.RunFrame(kFrame);
    // Nothing dies in a steady wave: the fight goes on at full size.
    for (dm::GameObject* r : engine.FindObjectsWithTag("Enemy")) {
      if (Enemy* e = r->GetComponent<Enemy>()) {
        e->HP = 1e9f;
        e->HPMax = 1e9f;
        e->selfDestroyDis = 1000.0f;
      }
      // Flying bombs hover and never arm, so none is spent on the mech.
      if (FlyBomb* bomb = r->GetComponent<FlyBomb>()) {
        for (float& cd : bomb->coolDownTime) cd = 1e9f;
        for (float& cd : bomb->coolDown) cd = 1e9f;
      }
    }
  }

  ~BigWave() {
    Enemy::ClearShared();
    GlobalData::ResetAll();
  }
};

BigWave& Wave() {
  static BigWave wave;
  return wave;
}

void BM_BigWaveFrame(benchmark::State& state) {
  BigWave& wave = Wave();
  const uint64_t before = dm_bench::HeapAllocations();
  int64_t frames = 0;
  for (auto _ : state) {
    wave.engine.RunFrame(kFrame);
    ++frames;
  }
  const uint64_t made = dm_bench::HeapAllocations() - before;
  state.counters["allocs/frame"] = static_cast<double>(made) / static_cast<double>(frames);
  state.counters["robots"] = static_cast<double>(wave.engine.FindObjectsWithTag("Enemy").size());
  state.counters["kinds"] = wave.kinds;
  state.counters["shots"] = wave.director->ShotsInFlight();
  state.counters["particles"] =
      WaveDirector::Particles(*wave.manager) + wave.director->dust->particleCount();
  state.counters["contacts"] =
      static_cast<double>(wave.engine.Get<dm::PhysicsWorld>().touchingPairs());
}
BENCHMARK(BM_BigWaveFrame)->Unit(benchmark::kMillisecond)->Iterations(3000);

// --- the same bodies in Box2D alone -----------------------------------------

struct LayerFilter : b2ContactFilter {
  const dm::PhysicsWorld* world = nullptr;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return world->LayersCollide(static_cast<int>(a->GetUserData().pointer),
                                static_cast<int>(b->GetUserData().pointer));
  }
};

b2BodyType TypeOf(const dm::RigidBody* body) {
  if (body == nullptr) return b2_staticBody;
  switch (body->bodyType()) {
    case dm::BodyType::kKinematic:
      return b2_kinematicBody;
    case dm::BodyType::kStatic:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

void AddShape(b2Body& body, const dm::Collider& c, const glm::vec3& bodyPos) {
  const dm::GameObject& o = c.gameObject();
  const glm::vec3 scale = o.transform().lossyScale();
  const glm::vec3 at = o.transform().position();
  b2FixtureDef fd;
  fd.isSensor = c.isTrigger();
  fd.density = 1.0f;
  fd.userData.pointer = static_cast<uintptr_t>(o.layer());
  const auto local = [&](const glm::vec2& p) {
    return b2Vec2(at.x - bodyPos.x + p.x * scale.x, at.y - bodyPos.y + p.y * scale.y);
  };
  if (const auto* box = dynamic_cast<const dm::BoxCollider*>(&c)) {
    b2PolygonShape s;
    s.SetAsBox(0.5f * box->size().x * std::abs(scale.x), 0.5f * box->size().y * std::abs(scale.y),
               local(box->center()), 0.0f);
    fd.shape = &s;
    body.CreateFixture(&fd);
  } else if (const auto* circle = dynamic_cast<const dm::CircleCollider*>(&c)) {
    b2CircleShape s;
    s.m_radius = circle->radius() * std::abs(scale.x);
    s.m_p = local(circle->center());
    fd.shape = &s;
    body.CreateFixture(&fd);
  } else if (const auto* capsule = dynamic_cast<const dm::CapsuleCollider*>(&c)) {
    b2PolygonShape s;
    s.SetAsBox(capsule->radius(), 0.5f * capsule->height(), local(capsule->center()), 0.0f);
    fd.shape = &s;
    body.CreateFixture(&fd);
  } else if (const auto* chain = dynamic_cast<const dm::EdgeChainCollider*>(&c)) {
    std::vector<b2Vec2> pts;
    for (const glm::vec2& p : chain->points()) pts.push_back(local(p));
    if (pts.size() < 2) return;
    // Box2D's chains are solid on the right of travel; ours from above.
    std::reverse(pts.begin(), pts.end());
    const b2Vec2 before = 2.0f * pts.front() - pts[1];
    const b2Vec2 after = 2.0f * pts.back() - pts[pts.size() - 2];
    b2ChainShape s;
    s.CreateChain(pts.data(), static_cast<int32>(pts.size()), before, after);
    fd.shape = &s;
    body.CreateFixture(&fd);
  }
}

// Copies every switched-on collider of the battle into a Box2D world.
std::unique_ptr<b2World> MirrorBattle(dm::Engine& engine, LayerFilter& filter) {
  auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
  filter.world = &engine.Get<dm::PhysicsWorld>();
  world->SetContactFilter(&filter);
  b2BodyDef still;
  b2Body* ground = world->CreateBody(&still);
  for (const char* tag : {"Ground", "Enemy", "EnemyBullet", "Player"}) {
    for (dm::GameObject* root : engine.FindObjectsWithTag(tag)) {
      if (!root->activeInHierarchy()) continue;
      std::vector<dm::Collider*> colliders = root->GetComponentsInChildren<dm::Collider>();
      dm::RigidBody* rb = root->GetComponent<dm::RigidBody>();
      b2Body* body = ground;
      glm::vec3 bodyPos(0.0f);
      if (rb != nullptr) {
        b2BodyDef def;
        def.type = TypeOf(rb);
        bodyPos = root->transform().position();
        def.position.Set(bodyPos.x, bodyPos.y);
        const glm::vec3 v = rb->velocity();
        def.linearVelocity.Set(v.x, v.y);
        def.fixedRotation = rb->freezeRotation();
        def.bullet = rb->isBullet();
        def.gravityScale = rb->useGravity() ? 1.0f : 0.0f;
        def.linearDamping = rb->drag();
        body = world->CreateBody(&def);
      }
      for (dm::Collider* c : colliders) {
        if (c->enabled() && c->gameObject().activeInHierarchy()) AddShape(*body, *c, bodyPos);
      }
      if (rb != nullptr && body->GetType() == b2_dynamicBody) {
        b2MassData mass;
        body->GetMassData(&mass);
        mass.mass = rb->mass();
        body->SetMassData(&mass);
      }
    }
  }
  return world;
}

void BM_BigWaveRawBox2D(benchmark::State& state) {
  BigWave& wave = Wave();
  LayerFilter filter;
  std::unique_ptr<b2World> world = MirrorBattle(wave.engine, filter);
  float pending = 0.0f;
  for (auto _ : state) {
    pending += kFrame;
    while (pending >= kStep) {
      world->Step(kStep, 8, 3);
      pending -= kStep;
    }
  }
  state.counters["bodies"] = world->GetBodyCount();
  state.counters["contacts"] = world->GetContactCount();
}
BENCHMARK(BM_BigWaveRawBox2D)->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace
