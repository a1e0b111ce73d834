// Costs of the engine core: per-frame dispatch, template copies, routines.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace {

// Times the engine's frame loop and template copying with Google Benchmark, and puts two
// hand-written loops beside them as baselines. The benchmarks do their setup before the timed
// loop, so object creation counts only where it is the thing measured. Ticker's one-addition
// update is matched by PlainTicker, which lets the dispatch figures be compared item for item.
// Sleeper serves both routine benchmarks, one resuming its coroutines frame after frame and the
// other leaving them parked on a long wait.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kObjects = 10000;

class Ticker : public dm::Component {
 public:
  void Update() override { value += 1.0f; }
  float value = 0.0f;
};

// The reference: the same work through a plain virtual call over a vector.
struct PlainBase {
  // Needed because the vector owns PlainTicker objects through PlainBase pointers and deletes them
  // that way.
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};
struct PlainTicker : PlainBase {
  void Update() override { value += 1.0f; }
  float value = 0.0f;
};

void BM_FrameDispatch10kComponents(benchmark::State& state) {
  dm::Engine engine;
  for (int i = 0; i < kObjects; ++i) engine.CreateObject("o").AddComponent<Ticker>();
  engine.RunFrame(kFrame);  // Start runs once, outside the timing
  for (auto _ : state) engine.RunFrame(kFrame);
  state.SetItemsProcessed(state.iterations() * kObjects);
  // An inverted rate is elapsed time divided by the count, in seconds: 1,000 frames in 0.05 s give
  // 0.05 / 10,000,000 = 5e-9, printed as 5n.
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch10kComponents);

void BM_PlainVirtualLoop10k(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainBase>> items;
  for (int i = 0; i < kObjects; ++i) items.push_back(std::make_unique<PlainTicker>());
  for (auto _ : state) {
    for (auto& item : items) {
      // Hidden from the optimiser: a real virtual call each, as the engine makes.
      PlainBase* p = item.get();
      benchmark::DoNotOptimize(p);
      p->Update();
    }
    // Makes the compiler assume memory is read here, so the additions cannot be dropped or merged
    // across passes.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop10k);

// The reference the dispatch target is set against: a plain virtual call loop
// over the very same component objects, without the engine's frame around it.
void BM_VirtualLoopOverSameComponents10k(benchmark::State& state) {
  // Must outlive the loop below, which holds bare pointers to components created through it. No
  // frame is run here, so only Update is timed.
  dm::Engine engine;
  std::vector<dm::Component*> components;
  for (int i = 0; i < kObjects; ++i)
    components.push_back(&engine.CreateObject("o").AddComponent<Ticker>());
  for (auto _ : state) {
    for (dm::Component* c : components) {
      // Hidden from the optimiser: a real virtual call each, as the engine makes.
      benchmark::DoNotOptimize(c);
      c->Update();
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VirtualLoopOverSameComponents10k);

class Part : public dm::Component {
 public:
  void Awake() override { awake = true; }
  bool awake = false;
};

void BM_CreateAndRemoveTenPartTemplate(benchmark::State& state) {
  dm::Engine engine;
  dm::Template robot;
  robot.name = "robot";
  robot.build = [](dm::Engine& e) -> dm::GameObject& {
    dm::GameObject& root = e.CreateObject("robot");
    root.AddComponent<Part>();
    dm::GameObject* parent = &root;
    for (int i = 0; i < 9; ++i) {
      dm::GameObject& part = e.CreateObject("part", parent);
      part.AddComponent<Part>();
      // Deepens the tree after each third part: parts 0 to 2 hang from the root, 3 to 5 from part
      // 2, and 6 to 8 from part 5. With the root that makes ten objects on four levels.
      if (i % 3 == 2) parent = &part;
    }
    return root;
  };
  for (auto _ : state) {
    dm::GameObject& copy = engine.Instantiate(robot, glm::vec3(1, 2, 0));
    engine.Destroy(copy);
    // Inside the timing, so removal work left to the frame is counted with the copy.
    engine.RunFrame(kFrame);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateAndRemoveTenPartTemplate);

class Sleeper : public dm::Component {
 public:
  // Never finishes by itself, and its frame keeps a pointer to this Sleeper, which must stay alive
  // while the routine can be resumed.
  dm::Routine Loop() {
    for (;;) {
      co_await dm::NextFrame{};
      ++ticks;
    }
  }
  int ticks = 0;
};

void BM_Resume10kWaitingRoutines(benchmark::State& state) {
  dm::Engine engine;
  for (int i = 0; i < kObjects; ++i) {
    Sleeper& s = engine.CreateObject("s").AddComponent<Sleeper>();
    s.StartRoutine(s.Loop());
  }
  for (auto _ : state) engine.RunFrame(kFrame);
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["ns_per_routine"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Resume10kWaitingRoutines);

void BM_10kRoutinesWaitingSeconds(benchmark::State& state) {
  dm::Engine engine;
  for (int i = 0; i < kObjects; ++i) {
    Sleeper& s = engine.CreateObject("s").AddComponent<Sleeper>();
    // The component is passed as a parameter because the coroutine frame copies parameters. A
    // capture would live in the temporary lambda, which is gone once this statement ends.
    s.StartRoutine([](Sleeper* self) -> dm::Routine {
      // At 1/60 s a frame this wait takes about 60 billion frames, so the timing covers waiting
      // routines and not their resumption.
      co_await dm::WaitSeconds{1e9f};
      ++self->ticks;
    }(&s));
  }
  for (auto _ : state) engine.RunFrame(kFrame);
  state.counters["ns_per_routine"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_10kRoutinesWaitingSeconds);

}  // namespace
