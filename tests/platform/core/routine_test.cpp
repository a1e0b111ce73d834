// Timed routines wait in game time, freeze and stretch with the time scale,
// and end with their owner.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace dm {
namespace {

// Runs an engine by hand, one fixed frame at a time, and compares counters kept by small
// components and systems with the numbers worked out from the frame length. Components start
// routines that note when they resume; systems count the physics steps and draws they are given.
// Each test builds its own Engine, so game time and frame count start afresh. Time scale and
// requests must be set before RunFrame, because the counters move only while frames run. Sixty
// frames make one second of unscaled time.
constexpr float kFrame = 1.0f / 60.0f;

class Waiter : public Component {
 public:
  Routine WaitThenMark(float seconds) {
    co_await WaitSeconds{seconds};
    resumedAtFrame = static_cast<int>(engine().time().frameCount());
    resumedAtTime = engine().time().time();
  }
  Routine CountFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      co_await NextFrame{};
      ++frameTicks;
    }
  }
  Routine Nested() {
    co_await WaitThenMark(0.5f);
    nestedDone = true;
  }
  // Stays -1 until the wait ends. The first RunFrame is frame 1, so no real frame can be mistaken
  // for it.
  int resumedAtFrame = -1;
  float resumedAtTime = -1.0f;
  int frameTicks = 0;
  bool nestedDone = false;
};

void RunFrames(Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
}

struct ScaleCase {
  float timeScale;
  int expectedFrame;  // frame on which a one-second wait ends, -1 for never
};

class RoutineTimeScale : public ::testing::TestWithParam<ScaleCase> {};

// At scale 0.3 a frame adds 0.3/60 = 0.005 s of game time, so one second takes 200 frames. At
// scale 0 nothing is added, and 400 frames leave the mark at -1.
TEST_P(RoutineTimeScale, OneSecondWaitEndsAfterScaledGameTime) {
  Engine engine;
  engine.time().setTimeScale(GetParam().timeScale);
  Waiter& w = engine.CreateObject("w").AddComponent<Waiter>();
  w.StartRoutine(w.WaitThenMark(1.0f));
  RunFrames(engine, 400);
  EXPECT_EQ(w.resumedAtFrame, GetParam().expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScale,
                         ::testing::Values(ScaleCase{1.0f, 60}, ScaleCase{0.3f, 200},
                                           ScaleCase{0.0f, -1}));

TEST(Routine, RunsAtOnceUpToItsFirstWait) {
  Engine engine;
  Waiter& w = engine.CreateObject("w").AddComponent<Waiter>();
  w.StartRoutine(w.WaitThenMark(0.0f));
  EXPECT_EQ(w.resumedAtFrame, -1) << "even a zero wait yields to the next routine pass";
  engine.RunFrame(kFrame);
  EXPECT_EQ(w.resumedAtFrame, 1);
}

TEST(Routine, NextFrameTicksOncePerFrameEvenWhenTimeStandsStill) {
  Engine engine;
  engine.time().setTimeScale(0.0f);
  Waiter& w = engine.CreateObject("w").AddComponent<Waiter>();
  w.StartRoutine(w.CountFrames(5));
  RunFrames(engine, 3);
  EXPECT_EQ(w.frameTicks, 3);
  RunFrames(engine, 10);
  EXPECT_EQ(w.frameTicks, 5);
  EXPECT_EQ(engine.routines().running(), 0u);
}

TEST(Routine, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  Engine engine;
  Waiter& w = engine.CreateObject("w").AddComponent<Waiter>();
  w.StartRoutine(w.Nested());
  // Half a second is 30 frames. The outer routine goes on in the same frame as the inner one ends,
  // so a single further frame sets both marks.
  RunFrames(engine, 29);
  EXPECT_FALSE(w.nestedDone);
  RunFrames(engine, 1);
  EXPECT_EQ(w.resumedAtFrame, 30);
  EXPECT_TRUE(w.nestedDone);
}

enum class Ending { kRemoved, kDeactivated, kParentDeactivated, kStopped };

class RoutineEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(RoutineEnding, RoutineNeverResumesAfterItsOwnerGoes) {
  Engine engine;
  GameObject& parent = engine.CreateObject("p");
  GameObject& o = engine.CreateObject("w", &parent);
  Waiter& w = o.AddComponent<Waiter>();
  w.StartRoutine(w.CountFrames(100));
  RunFrames(engine, 2);
  switch (GetParam()) {
    case Ending::kRemoved:
      engine.Destroy(o);
      break;
    case Ending::kDeactivated:
      o.SetActive(false);
      break;
    case Ending::kParentDeactivated:
      parent.SetActive(false);
      break;
    case Ending::kStopped:
      w.StopAllRoutines();
      break;
  }
  RunFrames(engine, 1);
  EXPECT_EQ(engine.routines().running(), 0u);
  // Destroy takes the Waiter with its object, so `w` must not be read in this case. The one object
  // left is the parent.
  if (GetParam() == Ending::kRemoved) {
    EXPECT_EQ(engine.objectCount(), 1u);
    return;
  }
  EXPECT_EQ(w.frameTicks, 2);
  o.SetActive(true);
  parent.SetActive(true);
  RunFrames(engine, 5);
  EXPECT_EQ(w.frameTicks, 2) << "a stopped routine does not come back with its object";
}

INSTANTIATE_TEST_SUITE_P(Endings, RoutineEnding,
                         ::testing::Values(Ending::kRemoved, Ending::kDeactivated,
                                           Ending::kParentDeactivated, Ending::kStopped));

// A routine that outlives the object it refers to sees a null reference.
class Watcher : public Component {
 public:
  // The reference is taken by value: the coroutine keeps its own copy, while the caller's
  // temporary is gone long before the wait ends.
  Routine WatchAfterWait(ObjectRef target) {
    co_await WaitSeconds{0.1f};
    sawTargetAfterWait = static_cast<bool>(target);
    finished = true;
  }
  // Starts true so that false can only come from the routine itself; `finished` tells a null
  // reference from a routine that never resumed.
  bool sawTargetAfterWait = true;
  bool finished = false;
};

TEST(Routine, ReferencesHeldAcrossAWaitReadNullOnceTheTargetIsRemoved) {
  Engine engine;
  GameObject& target = engine.CreateObject("target");
  Watcher& w = engine.CreateObject("watcher").AddComponent<Watcher>();
  w.StartRoutine(w.WatchAfterWait(ObjectRef(target)));
  engine.Destroy(target);
  RunFrames(engine, 10);
  EXPECT_TRUE(w.finished);
  EXPECT_FALSE(w.sawTargetAfterWait);
}

// Starts a routine on another component, which then owns it.
class Starter : public Component {
 public:
  void Kick(Waiter& onto) { onto.StartRoutine(onto.CountFrames(10)); }
};

TEST(Routine, RoutineStartedOnAnotherComponentOutlivesItsStarter) {
  Engine engine;
  Waiter& robot = engine.CreateObject("robot").AddComponent<Waiter>();
  GameObject& gun = engine.CreateObject("gun");
  gun.AddComponent<Starter>().Kick(robot);
  engine.Destroy(gun);
  RunFrames(engine, 12);
  EXPECT_EQ(robot.frameTicks, 10);
}

TEST(Time, GameTimeAndLevelTimeFollowTheScale) {
  Engine engine;
  engine.RegisterScene("s", [](Engine&) {});
  // Half a second passes before the scene loads, then one real second at half speed. Game time is
  // 0.5 + 0.5 = 1.0 s, level time counts only the second part, and unscaled time is 1.5 s.
  RunFrames(engine, 30);
  engine.LoadSceneNow("s");
  engine.time().setTimeScale(0.5f);
  RunFrames(engine, 60);
  EXPECT_NEAR(engine.time().time(), 1.0f, 1e-4);
  EXPECT_NEAR(engine.time().timeSinceLevelLoad(), 0.5f, 1e-4);
  EXPECT_NEAR(engine.time().unscaledTime(), 1.5f, 1e-4);
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), kFrame * 0.5f);
  EXPECT_FLOAT_EQ(engine.time().frameTime(), kFrame);
}

// Counts physics steps the way a physics world would see them.
class StepCounter : public EngineSystem {
 public:
  explicit StepCounter(Engine&) {}
  void FixedStep(float dt) override {
    ++steps;
    lastDt = dt;
  }
  int steps = 0;
  float lastDt = 0.0f;
};

TEST(Time, PhysicsStepsFollowScaledTime) {
  // Fifty steps in a second make a step 0.02 s long. The scale changes how many steps fall due,
  // 0.3 * 50 = 15, and not the length handed to FixedStep.
  for (auto [scale, expected] : {std::pair{1.0f, 50}, std::pair{0.3f, 15}, std::pair{0.0f, 0}}) {
    Engine engine;
    StepCounter& counter = engine.Get<StepCounter>();
    engine.time().setTimeScale(scale);
    RunFrames(engine, 60);  // one second of frames
    EXPECT_EQ(counter.steps, expected) << "time scale " << scale;
    if (expected > 0) {
      EXPECT_FLOAT_EQ(counter.lastDt, Time::kFixedStep);
    }
  }
}

// Makes another system the first time it draws, as a text cache might.
class LateMaker : public EngineSystem {
 public:
  explicit LateMaker(Engine& engine) : engine_(engine) {}
  void Draw() override {
    engine_.Get<StepCounter>();
    ++draws;
  }
  Engine& engine_;
  int draws = 0;
};

TEST(Time, ASystemMadeWhileAnotherDrawsJoinsSafely) {
  Engine engine;
  LateMaker& maker = engine.Get<LateMaker>();
  for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame);
  EXPECT_EQ(maker.draws, 3);
  // The counter is made in the first frame's Draw. By the end of frame 3 game time is 0.05 s, past
  // two step lengths, so it has been stepped if it joined the running systems.
  EXPECT_GT(engine.Get<StepCounter>().steps, 0);
}

TEST(Time, ALongFrameStepsAtMostEightTimes) {
  Engine engine;
  StepCounter& counter = engine.Get<StepCounter>();
  // One second owes 50 steps. If those over the limit were carried on, the next short frame would
  // run up to the limit again rather than one at most.
  engine.RunFrame(1.0f);
  EXPECT_EQ(counter.steps, Time::kMaxStepsPerFrame);
  engine.RunFrame(kFrame);
  EXPECT_LE(counter.steps, Time::kMaxStepsPerFrame + 1) << "the backlog of a stall is dropped";
}

// Asks for a physics step in its update on the frames it is given and
// notes the steps taken by its LateUpdate.
class StepAsker : public Component {
 public:
  void Update() override {
    // Counted up before the lookup, so `asks` holds frame numbers from 1. `before` is read ahead
    // of the request, and both readings are overwritten every frame.
    ++frame;
    before = engine().Get<StepCounter>().steps;
    if (asks.count(frame) != 0) engine().RequestPhysicsStep();
  }
  void LateUpdate() override { after = engine().Get<StepCounter>().steps; }
  std::set<int> asks;
  int frame = 0;
  int before = 0;
  int after = 0;
};

TEST(Time, AStepAskedForDuringTheUpdatesRunsBeforeLateUpdateAndIsPaidBack) {
  Engine engine;
  StepCounter& counter = engine.Get<StepCounter>();
  StepAsker& asker = engine.CreateObject("asker").AddComponent<StepAsker>();
  asker.asks = {1};
  engine.RunFrame(kFrame);  // a sixtieth of a second: no step is due before the updates
  EXPECT_EQ(asker.before, 0);
  EXPECT_EQ(asker.after, 1) << "the asked-for step runs in the frame";
  RunFrames(engine, 5);
  // Six frames are 0.1 s, which is five steps of 0.02 s. The step taken early in frame 1 is one of
  // those five, not a sixth.
  EXPECT_EQ(counter.steps, 5) << "six frames still take a tenth of a second's five steps";
}

TEST(Time, AskedForStepsRunAtMostOneStepAheadAndNeverWithTimeFrozen) {
  const struct {
    float scale;
    int least, most;
  } kCases[] = {{1.0f, 50, 51}, {0.5f, 25, 26}, {0.0f, 0, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE("time scale " + std::to_string(c.scale));
    Engine engine;
    StepCounter& counter = engine.Get<StepCounter>();
    StepAsker& asker = engine.CreateObject("asker").AddComponent<StepAsker>();
    // Sixty requests in a second still give 50 steps, or 51 when the last one ran early. Half
    // speed gives 25 or 26, and frozen time refuses every request.
    for (int f = 1; f <= 60; ++f) asker.asks.insert(f);  // asked every frame
    engine.time().setTimeScale(c.scale);
    RunFrames(engine, 60);
    EXPECT_GE(counter.steps, c.least);
    EXPECT_LE(counter.steps, c.most);
  }
}

}  // namespace
}  // namespace dm
