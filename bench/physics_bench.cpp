// One physics step of 500 dynamic boxes over edge-chain ground, through our
// layer and through Box2D directly with the same bodies. 200 boxes rest on the
// ground (200 touching contacts, each with a stay event per step); 300 float
// apart without gravity. Sleeping is off in both worlds so that every step
// does the same work.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/physics/edge_chain_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_colliders.h"

namespace {

constexpr int kResting = 200;
constexpr int kFloating = 300;
constexpr float kBox = 0.5f;
constexpr float kStep = dm::Time::kFixedStep;
constexpr int kSettleSteps = 100;

struct Placement {
  b2Vec2 at;
  bool resting;
};

std::vector<Placement> Layout() {
  std::vector<Placement> out;
  for (int i = 0; i < kResting; ++i) {
    out.push_back({b2Vec2(-100.0f + static_cast<float>(i) * 1.0f, kBox * 0.5f), true});
  }
  for (int i = 0; i < kFloating; ++i) {
    const float x = -100.0f + static_cast<float>(i % 100) * 2.0f;
    const float y = 3.0f + static_cast<float>(i / 100) * 1.5f;
    out.push_back({b2Vec2(x, y), false});
  }
  return out;
}

// The ground: a few pieces of chain, joined end to end like the endless ground.
std::vector<std::vector<b2Vec2>> GroundPieces() {
  std::vector<std::vector<b2Vec2>> pieces;
  for (float x = -110.0f; x < 110.0f; x += 20.0f) {
    pieces.push_back({b2Vec2(x, 0.0f), b2Vec2(x + 10.0f, 0.0f), b2Vec2(x + 20.0f, 0.0f)});
  }
  return pieces;
}

void BM_PhysicsStepOurLayer(benchmark::State& state) {
  dm::Engine engine;
  dm::PhysicsWorld& world = engine.Get<dm::PhysicsWorld>();
  world.setAllowSleeping(false);
  for (const auto& piece : GroundPieces()) {
    dm::GameObject& g = engine.CreateObject("ground");
    std::vector<glm::vec2> pts;
    for (const b2Vec2& p : piece) pts.push_back({p.x, p.y});
    g.AddComponent<dm::EdgeChainCollider>().setPoints(pts);
  }
  for (const Placement& p : Layout()) {
    dm::GameObject& o = engine.CreateObject("box");
    o.transform().setPosition({p.at.x, p.at.y, 0.0f});
    dm::RigidBody& body = o.AddComponent<dm::RigidBody>();
    body.setUseGravity(p.resting);
    o.AddComponent<dm::BoxCollider>().setSize({kBox, kBox});
  }
  for (int i = 0; i < kSettleSteps; ++i) world.FixedStep(kStep);
  for (auto _ : state) world.FixedStep(kStep);
  state.counters["contacts"] = static_cast<double>(world.touchingPairs());
}
BENCHMARK(BM_PhysicsStepOurLayer)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepRawBox2D(benchmark::State& state) {
  b2World world(b2Vec2(0.0f, -9.81f));
  world.SetAllowSleeping(false);
  for (const auto& piece : GroundPieces()) {
    b2BodyDef def;
    b2Body* ground = world.CreateBody(&def);
    // Same orientation as our layer: right to left, so the top side is solid.
    std::vector<b2Vec2> pts(piece.rbegin(), piece.rend());
    b2ChainShape chain;
    const b2Vec2 before = 2.0f * pts.front() - pts[1];
    const b2Vec2 after = 2.0f * pts.back() - pts[pts.size() - 2];
    chain.CreateChain(pts.data(), static_cast<int32>(pts.size()), before, after);
    b2FixtureDef fd;
    fd.shape = &chain;
    fd.friction = 0.4f;
    ground->CreateFixture(&fd);
  }
  for (const Placement& p : Layout()) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = p.at;
    def.angularDamping = 0.05f;
    def.gravityScale = p.resting ? 1.0f : 0.0f;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(kBox * 0.5f, kBox * 0.5f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = 1.0f / (kBox * kBox);  // mass 1, as our bodies default to
    fd.friction = 0.4f;
    body->CreateFixture(&fd);
  }
  for (int i = 0; i < kSettleSteps; ++i) world.Step(kStep, 8, 3);
  for (auto _ : state) world.Step(kStep, 8, 3);
  int touching = 0;
  for (b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext())
    touching += c->IsTouching() ? 1 : 0;
  state.counters["contacts"] = touching;
}
BENCHMARK(BM_PhysicsStepRawBox2D)->Unit(benchmark::kMicrosecond);

}  // namespace
