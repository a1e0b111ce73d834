// "Big wave": the battle scene on the endless level with 300 robots of every
// kind the catalogue can build acting around a mech that cannot die, about
// 500 robot projectiles in flight and 2,000 effect particles, while the
// mech's fire lands on the robots about 30 times a second (hit routines,
// flashes, sparks). Measured side by side in the same run:
//   BM_BigWaveFrame       one frame of logic, physics, animation and
//                         particles (no drawing), with the heap allocations
//                         per frame after warm-up counted by the program;
//   BM_BigWaveRawBox2D    Box2D alone stepping a copy of the battle's
//                         bodies and shapes, driven through the battle's own
//                         recorded motions (walks, launches, thrust), the
//                         same fixed steps per frame;
//   BM_BigWaveRawBox2DUndriven  the same copy left to itself, for comparison.
// Targets: the frame at most twice the raw step, under 2 ms, 0 allocations.
#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "battle/game_manager.h"
#include "battle_ui/gui_manager.h"
#include "bench/heap_counter.h"
#include "enemies/enemy.h"
#include "enemies/enemy_bullet.h"
#include "enemies/fly_bomb.h"
#include "game/content_paths.h"
#include "game/global_data.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/content/content_check.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/particles/particle_emitter.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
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
constexpr int kMeasuredFrames = 3000;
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
    // The headless sound device keeps a record of every sound for tests; a
    // desktop device keeps none, so the wave does not let it grow.
    if (dm::SilentAudioDevice* silent = engine().Get<dm::AudioSystem>().silentDevice())
      silent->ClearEvents();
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
    GlobalData::curMode = GlobalData::kEndlessMode;
    std::shared_ptr<const GameContent> shared = content;
    engine.RegisterScene("maingame", [shared](dm::Engine& e) { BuildMaingame(e, *shared, {}); });
    engine.LoadSceneNow("maingame");
    manager = engine.FindObject("GameManager")->GetComponent<GameManager>();
    // A fresh store would open the first battle's help, which slows time.
    if (GuiManager* gui = manager->guiManager.get()) gui->helpShower = nullptr;
    if (Player* mech = manager->player.get()) mech->isGod = true;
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
    // A while longer at the settled rate, so the shot pools and routine
    // lists reach the wave's peaks before anything is measured.
    for (int i = 0; i < 4 * kWarmUpFrames; ++i) engine.RunFrame(kFrame);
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
BENCHMARK(BM_BigWaveFrame)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);

// --- the same bodies in Box2D alone -----------------------------------------

// Box2D filters by our layer matrix, with each fixture's layer in its user data.
struct LayerFilter : b2ContactFilter {
  const dm::PhysicsWorld* world = nullptr;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return world->LayersCollide(static_cast<int>(a->GetUserData().pointer),
                                static_cast<int>(b->GetUserData().pointer));
  }
};

// Box2D 2.4 reads user data through non-const calls only.
template <typename T>
uintptr_t UserData(const T& item) {
  return const_cast<T&>(item).GetUserData().pointer;
}

// What the battle did to one body between two steps, as Box2D calls.
struct BodyCommand {
  enum Kind : uint8_t { kPose, kVelocity, kForce, kWake };
  uint32_t body;
  Kind kind;
  b2Vec2 value;
  float angle;  // kPose: the angle; kVelocity: the angular velocity
};

// Copies the battle's Box2D world at the first step it sees, then writes
// down, step by step, what the game did to the bodies since the step
// before: poses set by code (walkers, parked and launched shots), velocities
// set (knock-back, launches), forces added (the fliers' thrust) and bodies
// woken. Replaying that list steps a world of Box2D alone through the same
// motions and contacts as the battle, without any of the game around it.
class StepRecorder : public dm::PhysicsWorld::StepWatcher {
 public:
  explicit StepRecorder(const dm::PhysicsWorld& layers) { filter_.world = &layers; }

  void BeforeStep(const b2World& world, float dt) override {
    if (mirror_ == nullptr) Mirror(world);
    dt_ = dt;
    for (const b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext()) {
      auto it = index_.find(b);
      if (it == index_.end()) continue;  // made after the copy
      Note(*b, it->second);
    }
    stepEnds_.push_back(commands_.size());
    ++framesSteps_.back();
  }

  void AfterStep(const b2World& world) override {
    for (const b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext()) {
      auto it = index_.find(b);
      if (it != index_.end()) after_[it->second] = StateOf(*b);
    }
  }

  void BeginFrame() { framesSteps_.push_back(0); }

  // Replays frame `frame` of the recording; with `driven` false the bodies
  // are left to themselves (the copy falls still and mostly sleeps).
  void ReplayFrame(size_t frame, bool driven) {
    const size_t first = firstStepOfFrame_[frame];
    for (int s = 0; s < framesSteps_[frame]; ++s) {
      const size_t step = first + static_cast<size_t>(s);
      if (driven) {
        for (size_t c = step == 0 ? 0 : stepEnds_[step - 1]; c < stepEnds_[step]; ++c)
          Apply(commands_[c]);
      }
      mirror_->Step(dt_, 8, 3);
    }
  }

  // Once recording is over: where each frame's steps start.
  void Finish() {
    firstStepOfFrame_.clear();
    size_t step = 0;
    for (int n : framesSteps_) {
      firstStepOfFrame_.push_back(step);
      step += static_cast<size_t>(n);
    }
  }

  size_t frames() const { return framesSteps_.size(); }
  b2World& mirror() { return *mirror_; }
  double commandsPerStep() const {
    return stepEnds_.empty()
               ? 0.0
               : static_cast<double>(commands_.size()) / static_cast<double>(stepEnds_.size());
  }

 private:
  struct State {
    b2Vec2 position;
    float angle;
    b2Vec2 velocity;
    float spin;
    bool awake;
  };

  static State StateOf(const b2Body& b) {
    return {b.GetPosition(), b.GetAngle(), b.GetLinearVelocity(), b.GetAngularVelocity(),
            b.IsAwake()};
  }

  void Note(const b2Body& b, uint32_t i) {
    const State now = StateOf(b);
    const State& was = after_[i];
    if (now.position != was.position || now.angle != was.angle)
      commands_.push_back({i, BodyCommand::kPose, now.position, now.angle});
    if (now.velocity != was.velocity || now.spin != was.spin)
      commands_.push_back({i, BodyCommand::kVelocity, now.velocity, now.spin});
    if (const auto* rb = reinterpret_cast<const dm::RigidBody*>(UserData(b))) {
      const glm::vec3 f = rb->pendingForce();
      if (f.x != 0.0f || f.y != 0.0f)
        commands_.push_back({i, BodyCommand::kForce, b2Vec2(f.x, f.y), 0.0f});
    }
    if (now.awake && !was.awake) commands_.push_back({i, BodyCommand::kWake, {}, 0.0f});
  }

  void Apply(const BodyCommand& c) {
    b2Body* b = bodies_[c.body];
    switch (c.kind) {
      case BodyCommand::kPose:
        b->SetTransform(c.value, c.angle);
        break;
      case BodyCommand::kVelocity:
        b->SetLinearVelocity(c.value);
        b->SetAngularVelocity(c.angle);
        break;
      case BodyCommand::kForce:
        b->ApplyForceToCenter(c.value, true);
        break;
      case BodyCommand::kWake:
        b->SetAwake(true);
        break;
    }
  }

  void Mirror(const b2World& world) {
    mirror_ = std::make_unique<b2World>(world.GetGravity());
    mirror_->SetContactFilter(&filter_);
    mirror_->SetAllowSleeping(world.GetAllowSleeping());
    mirror_->SetContinuousPhysics(world.GetContinuousPhysics());
    mirror_->SetWarmStarting(world.GetWarmStarting());
    mirror_->SetSubStepping(world.GetSubStepping());
    for (const b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext()) {
      b2BodyDef def;
      def.type = b->GetType();
      def.position = b->GetPosition();
      def.angle = b->GetAngle();
      def.linearVelocity = b->GetLinearVelocity();
      def.angularVelocity = b->GetAngularVelocity();
      def.linearDamping = b->GetLinearDamping();
      def.angularDamping = b->GetAngularDamping();
      def.allowSleep = b->IsSleepingAllowed();
      def.awake = b->IsAwake();
      def.fixedRotation = b->IsFixedRotation();
      def.bullet = b->IsBullet();
      def.enabled = b->IsEnabled();
      def.gravityScale = b->GetGravityScale();
      b2Body* copy = mirror_->CreateBody(&def);
      for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.restitutionThreshold = f->GetRestitutionThreshold();
        fd.density = f->GetDensity();
        fd.isSensor = f->IsSensor();
        fd.filter = f->GetFilterData();
        const auto* c = reinterpret_cast<const dm::Collider*>(UserData(*f));
        fd.userData.pointer = static_cast<uintptr_t>(c != nullptr ? c->gameObject().layer() : 0);
        copy->CreateFixture(&fd);
      }
      if (copy->GetType() == b2_dynamicBody) {
        b2MassData mass;
        b->GetMassData(&mass);
        copy->SetMassData(&mass);
      }
      index_.emplace(b, static_cast<uint32_t>(bodies_.size()));
      bodies_.push_back(copy);
      after_.push_back(StateOf(*b));
    }
  }

  LayerFilter filter_;
  std::unique_ptr<b2World> mirror_;
  std::unordered_map<const b2Body*, uint32_t> index_;
  std::vector<b2Body*> bodies_;
  std::vector<State> after_;  // each body after the battle's last step
  std::vector<BodyCommand> commands_;
  std::vector<size_t> stepEnds_;  // commands_ index where each step's list ends
  std::vector<int> framesSteps_;  // fixed steps in each frame
  std::vector<size_t> firstStepOfFrame_;
  float dt_ = kStep;
};

// The battle's physics over as many frames as the frame benchmark runs,
// recorded once after the wave has warmed up.
StepRecorder& Recording() {
  static StepRecorder* recorder = [] {
    BigWave& wave = Wave();
    dm::PhysicsWorld& physics = wave.engine.Get<dm::PhysicsWorld>();
    auto* r = new StepRecorder(physics);
    physics.setStepWatcher(r);
    for (int i = 0; i < kMeasuredFrames; ++i) {
      r->BeginFrame();
      wave.engine.RunFrame(kFrame);
    }
    physics.setStepWatcher(nullptr);
    r->Finish();
    return r;
  }();
  return *recorder;
}

void RunRaw(benchmark::State& state, bool driven) {
  StepRecorder& r = Recording();
  size_t frame = 0;
  for (auto _ : state) {
    r.ReplayFrame(frame, driven);
    frame = (frame + 1) % r.frames();
  }
  int awake = 0;
  for (b2Body* b = r.mirror().GetBodyList(); b != nullptr; b = b->GetNext())
    awake += b->IsAwake() && b->GetType() != b2_staticBody ? 1 : 0;
  state.counters["bodies"] = r.mirror().GetBodyCount();
  state.counters["awake"] = awake;
  state.counters["contacts"] = r.mirror().GetContactCount();
  state.counters["calls/step"] = driven ? r.commandsPerStep() : 0.0;
}

// The reference of the target: Box2D alone driven through the battle's own
// motions.
void BM_BigWaveRawBox2D(benchmark::State& state) {
  RunRaw(state, true);
}
BENCHMARK(BM_BigWaveRawBox2D)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);

// The same bodies with nothing moving them: what Box2D costs once the wave
// stands still (for comparison only).
void BM_BigWaveRawBox2DUndriven(benchmark::State& state) {
  RunRaw(state, false);
}
BENCHMARK(BM_BigWaveRawBox2DUndriven)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);

}  // namespace
