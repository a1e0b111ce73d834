// The mech's weapons at full tilt: 500 machine-gun bullets in flight and 20
// piercing gauss shots a frame across a field of 100 robots, with the
// battle's layers, effects and hit routines. Measured side by side in the
// same run:
//   BM_WeaponFireFrame     one frame: physics with the bullets' contacts,
//                          their updates, spawns and removals, then the 20
//                          shots (ray, sparks, lines, flashes, hit routines);
//   BM_WeaponFireRawBox2D  Box2D alone doing the same: stepping the same
//                          bodies, making and removing bullets at the same
//                          rate, and casting the same 20 rays for every hit.
// Target: the frame at most 1.5 times the raw work ("x raw" on the second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include <box2d/box2d.h>

#include "battle/effects_setup.h"
#include "battle/game_manager.h"
#include "bench/heap_counter.h"
#include "enemies/enemy.h"
#include "game/content_paths.h"
#include "game/effects_turn.h"
#include "game/global_data.h"
#include "platform/content/content_check.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_colliders.h"
#include "scenes/game_content.h"
#include "weapons/gauss.h"
#include "weapons/gun_kinds.h"
#include "weapons/player_bullet.h"
#include "weapons/projectile_templates.h"

namespace {

using namespace dunmarch;

constexpr int kColumns = 10;
constexpr int kRows = 10;  // 100 robots
constexpr glm::vec2 kRobotSize{0.8f, 1.0f};
constexpr float kFieldX = 4.0f;
constexpr glm::vec2 kSpacing{1.5f, 1.25f};
constexpr int kBulletsInFlight = 500;
constexpr int kShotsPerFrame = 20;
constexpr float kBulletsFrom = -22.0f;  // bullets cross open ground before the field
constexpr float kShotsFrom = 1.0f;
constexpr float kFieldTop = kRows * kSpacing.y;
constexpr float kBulletLife = 3.0f;
constexpr int kWarmUpFrames = 300;
constexpr int kFrames = 2000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = dm::Time::kFixedStep;

// Where a bullet or a shot starts and which way it goes.
struct Line {
  glm::vec2 from;
  glm::vec2 dir;
};

// The same lines for both sides: bullets drawn from one seeded stream in
// order, shots fixed per gun.
struct Lines {
  std::mt19937 random{7};
  Line Bullet() {
    std::uniform_real_distribution<float> height(0.2f, kFieldTop), angle(-0.12f, 0.12f);
    const float a = angle(random);
    return {{kBulletsFrom, height(random)}, {std::cos(a), std::sin(a)}};
  }
  static std::vector<Line> Shots() {
    std::mt19937 r(11);
    std::uniform_real_distribution<float> height(0.2f, kFieldTop), angle(-0.2f, 0.2f);
    std::vector<Line> shots;
    for (int i = 0; i < kShotsPerFrame; ++i) {
      const float a = angle(r);
      shots.push_back({{kShotsFrom, height(r)}, {std::cos(a), std::sin(a)}});
    }
    return shots;
  }
};

glm::vec2 RobotAt(int column, int row) {
  return {kFieldX + kSpacing.x * static_cast<float>(column),
          0.5f + kSpacing.y * static_cast<float>(row)};
}

// Robots that take every hit and never fall: the field stays whole.
class FieldRobot : public Enemy {
 public:
  void Die() override {}
};

// Makes the bullets at a steady rate, and fires the 20 shots after every
// Update of the frame, as the weapons' own step does.
class FireDirector : public dm::Component {
 public:
  dm::Ref<GameManager> manager;
  std::vector<dm::Ref<Gauss>> guns;
  dm::ObjectRef muzzle;
  float bulletsPerFrame = 10.0f;
  float damage = 1.0f;
  Lines lines;

  void Update() override {
    GameManager* m = manager.get();
    dm::GameObject* from = muzzle.get();
    if (m == nullptr || from == nullptr) return;
    budget_ += bulletsPerFrame;
    while (budget_ >= 1.0f) {
      budget_ -= 1.0f;
      const Line l = lines.Bullet();
      from->transform().setPosition({l.from, 0.0f});
      from->transform().setRotation(FacingRotation({l.dir, 0.0f}));
      m->GenPlayerBullet(0, from->transform(), damage, 0.0f, 0.05f);
      // Tagged only to be counted; no hit reads a bullet's tag.
      if (PlayerBulletBase* b = m->newPlayerBulletSpt.get()) b->gameObject().setTag(kCounted);
    }
  }
  void LateUpdate() override {
    for (const dm::Ref<Gauss>& g : guns) {
      if (Gauss* gun = g.get()) gun->FireLogic();
    }
  }
  // Bullets flying now (spent ones wait parked, still tagged).
  int InFlight() const {
    int flying = 0;
    for (const dm::GameObject* o : engine().FindObjectsWithTag(kCounted)) {
      const PlayerBullet* b = o->GetComponent<PlayerBullet>();
      flying += b != nullptr && !b->parked() ? 1 : 0;
    }
    return flying;
  }
  static constexpr const char* kCounted = "BenchBullet";

 private:
  float budget_ = 0.0f;
};

struct Field {
  dm::Engine engine;
  std::shared_ptr<GameContent> content = std::make_shared<GameContent>();
  GameManager* manager = nullptr;
  FireDirector* director = nullptr;
  ProjectileTuning bullet;
  uint64_t rayHits = 0;

  Field() {
    dm::log::SetQuiet(true);
    GlobalData::ResetAll();
    GlobalData::enemyHPModifer = 1.0f;
    GlobalData::enemySpeedModifer = 1.0f;
    dm::ContentCheck check;
    if (!LoadGameContent(ContentRoot(), *content, check)) return;
    const GameContent& c = *content;
    dm::PhysicsWorld& world = engine.Get<dm::PhysicsWorld>();
    c.layers.ApplyTo(world);
    engine.BeginBatch();
    manager = &engine.CreateObject("manager").AddComponent<GameManager>();
    BuildEffects(engine, c.maingame.effects, *manager);
    bullet = c.weapons->records[1].projectile;
    bullet.power = 0.0f;  // hits push nothing: the field stays where it is
    manager->playerBulletTemplate = {
        MakePlayerBulletTemplate(bullet, c.layers.Layer("playerBullet"))};
    manager->playerGunMask = c.layers.playerGunMask;
    manager->enemyMask = c.layers.enemyMask;
    dm::GameObject& mech = engine.CreateObject("mech");
    mech.transform().setPosition({-30.0f, 0.0f, 0.0f});
    for (int col = 0; col < kColumns; ++col) {
      for (int row = 0; row < kRows; ++row) AddRobot(RobotAt(col, row), c.layers.Layer("enemy"));
    }
    director = &engine.CreateObject("director").AddComponent<FireDirector>();
    director->manager = manager;
    director->muzzle = &engine.CreateObject("bullet muzzle");
    const GunTuning& gauss = c.weapons->records[5].gun;
    for (const Line& l : Lines::Shots()) {
      dm::GameObject& o = engine.CreateObject("gauss");
      o.transform().setPosition({l.from, 0.0f});
      o.transform().setEulerAngles({0.0f, 0.0f, glm::degrees(std::atan2(l.dir.y, l.dir.x))});
      auto* gun = static_cast<Gauss*>(&BuildGun(engine, o, gauss, {0.0f, 0.0f}));
      gun->power = 0.0f;
      gun->spread = 0.0f;
      director->guns.emplace_back(gun);
    }
    engine.EndBatch();
    Gun::manager = manager;
    Gun::playerGunMask = c.layers.playerGunMask;
    PlayerBullet::manager = manager;
    Enemy::manager = manager;
    Enemy::playerTF = &mech;
    for (int i = 0; i < kWarmUpFrames; ++i) engine.RunFrame(kFrame);
    // Settle the bullet rate on 500 in flight.
    for (int round = 0; round < 3; ++round) {
      const int inFlight = director->InFlight();
      if (inFlight > 0)
        director->bulletsPerFrame *= static_cast<float>(kBulletsInFlight) / inFlight;
      for (int i = 0; i < kWarmUpFrames; ++i) engine.RunFrame(kFrame);
    }
  }

  void AddRobot(glm::vec2 at, int layer) {
    dm::GameObject& o = engine.CreateObject("robot");
    o.setTag("Enemy");
    o.setLayer(layer);
    o.transform().setPosition({at, 0.0f});
    dm::RigidBody& body = o.AddComponent<dm::RigidBody>();
    body.setBodyType(dm::BodyType::kKinematic);
    body.setUseGravity(false);
    body.setFreezeRotation(true);
    o.AddComponent<dm::BoxCollider>().setSize(kRobotSize);
    FieldRobot& r = o.AddComponent<FieldRobot>();
    r.myTF = &o;
    r.myBody = &body;
    r.HPMax = 1e12f;
    r.selfDestroyDis = 1e6f;
  }

  ~Field() {
    Enemy::ClearShared();
    Gun::ClearShared();
    GlobalData::ResetAll();
  }
};

Field& TheField() {
  static Field field;
  return field;
}

double frameSeconds = 0.0;  // the battle frame's mean, for the raw benchmark's ratio

void BM_WeaponFireFrame(benchmark::State& state) {
  Field& f = TheField();
  uint64_t hits = 0;
  const uint64_t before = dm_bench::HeapAllocations();
  const auto start = std::chrono::steady_clock::now();
  int64_t frames = 0;
  for (auto _ : state) {
    f.engine.RunFrame(kFrame);
    for (const dm::Ref<Gauss>& g : f.director->guns) hits += g.get()->hits.size();
    ++frames;
  }
  frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                 static_cast<double>(frames);
  const uint64_t made = dm_bench::HeapAllocations() - before;
  state.counters["bullets"] = f.director->InFlight();
  state.counters["ray hits/frame"] = static_cast<double>(hits) / static_cast<double>(frames);
  state.counters["bullets made/frame"] = f.director->bulletsPerFrame;
  state.counters["allocs/frame"] = static_cast<double>(made) / static_cast<double>(frames);
}
BENCHMARK(BM_WeaponFireFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// --- the same work in Box2D alone -------------------------------------------

constexpr uint16 kRobotBits = 1;
constexpr uint16 kBulletBits = 2;

// A bullet ends on its first contact, as the game's do.
struct BulletEnds : b2ContactListener {
  std::vector<b2Body*> ended;
  void BeginContact(b2Contact* contact) override {
    for (b2Fixture* f : {contact->GetFixtureA(), contact->GetFixtureB()}) {
      if (f->GetFilterData().categoryBits == kBulletBits) ended.push_back(f->GetBody());
    }
  }
};

// Every fixture along the ray, nearest first, as a piercing shot wants them.
struct AllHits : b2RayCastCallback {
  struct Hit {
    b2Fixture* fixture;
    b2Vec2 point;
    float fraction;
  };
  std::vector<Hit> hits;
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&,
                      float fraction) override {
    // The shots' mask: robots only, never the bullets.
    if (fixture->GetFilterData().categoryBits != kRobotBits) return -1.0f;
    hits.push_back({fixture, point, fraction});
    return 1.0f;
  }
};

struct RawField {
  b2World world{b2Vec2(0.0f, -9.81f)};
  BulletEnds ends;
  AllHits rays;
  std::vector<Line> shots = Lines::Shots();
  Lines lines;
  struct Flying {
    b2Body* body;
    float left;
  };
  std::vector<Flying> flying;
  float bulletsPerFrame;
  float speed, radius, mass, reach;
  float budget = 0.0f, pending = 0.0f;

  explicit RawField(const Field& f)
      : bulletsPerFrame(f.director->bulletsPerFrame),
        speed(f.bullet.flySpeed),
        radius(f.bullet.size * 0.5f),
        mass(f.bullet.mass),
        reach(f.content->weapons->records[5].gun.maxDis) {
    world.SetContactListener(&ends);
    for (int col = 0; col < kColumns; ++col) {
      for (int row = 0; row < kRows; ++row) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        const glm::vec2 at = RobotAt(col, row);
        def.position.Set(at.x, at.y);
        def.fixedRotation = true;
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(kRobotSize.x * 0.5f, kRobotSize.y * 0.5f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.filter.categoryBits = kRobotBits;
        fd.filter.maskBits = kBulletBits;
        body->CreateFixture(&fd);
      }
    }
    flying.reserve(2 * kBulletsInFlight);
    rays.hits.reserve(64);
    ends.ended.reserve(64);
  }

  void Spawn() {
    const Line l = lines.Bullet();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.bullet = true;
    def.fixedRotation = true;
    def.gravityScale = 0.0f;
    def.position.Set(l.from.x, l.from.y);
    def.linearVelocity.Set(l.dir.x * speed, l.dir.y * speed);
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = radius;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 1.0f;
    fd.filter.categoryBits = kBulletBits;
    fd.filter.maskBits = kRobotBits;
    body->CreateFixture(&fd);
    b2MassData m;
    body->GetMassData(&m);
    m.mass = mass;
    body->SetMassData(&m);
    flying.push_back({body, kBulletLife});
  }

  uint64_t Frame() {
    budget += bulletsPerFrame;
    while (budget >= 1.0f) {
      budget -= 1.0f;
      Spawn();
    }
    pending += kFrame;
    while (pending >= kStep) {
      world.Step(kStep, 8, 3);
      pending -= kStep;
    }
    // Bullets that met a robot, or ran out of time, are removed.
    for (Flying& b : flying) {
      b.left -= kFrame;
      if (std::find(ends.ended.begin(), ends.ended.end(), b.body) != ends.ended.end())
        b.left = 0.0f;
    }
    ends.ended.clear();
    std::erase_if(flying, [this](const Flying& b) {
      if (b.left > 0.0f) return false;
      world.DestroyBody(b.body);
      return true;
    });
    uint64_t hits = 0;
    for (const Line& s : shots) {
      rays.hits.clear();
      world.RayCast(&rays, b2Vec2(s.from.x, s.from.y),
                    b2Vec2(s.from.x + s.dir.x * reach, s.from.y + s.dir.y * reach));
      std::sort(
          rays.hits.begin(), rays.hits.end(),
          [](const AllHits::Hit& a, const AllHits::Hit& b) { return a.fraction < b.fraction; });
      hits += rays.hits.size();
    }
    return hits;
  }
};

void BM_WeaponFireRawBox2D(benchmark::State& state) {
  Field& f = TheField();
  RawField raw(f);
  for (int i = 0; i < 4 * kWarmUpFrames; ++i) raw.Frame();
  uint64_t hits = 0;
  const auto start = std::chrono::steady_clock::now();
  int64_t frames = 0;
  for (auto _ : state) {
    hits += raw.Frame();
    ++frames;
  }
  const double rawSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(frames);
  state.counters["bullets"] = static_cast<double>(raw.flying.size());
  state.counters["ray hits/frame"] = static_cast<double>(hits) / static_cast<double>(frames);
  if (frameSeconds > 0.0) state.counters["x raw"] = frameSeconds / rawSeconds;
}
BENCHMARK(BM_WeaponFireRawBox2D)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace
