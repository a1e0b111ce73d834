// The shared touch pattern: which handler calls a frame produces, with which
// point and phase, and how the hit tests treat rectangle edges.
#include <gtest/gtest.h>

#include <vector>

#include "controls/touch_screen.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"

namespace dunmarch {
namespace {

// One handler call. Equality compares the floats exactly, which works because the tests expect the
// very coordinates they pushed.
struct Call {
  glm::vec2 point;
  int phase;
  int phaseInt;
  friend bool operator==(const Call&, const Call&) = default;
};

// A screen that only writes down what its handler was given.
class RecordingScreen : public TouchScreen {
 public:
  void Start() override { StartTouchScreen(); }
  void Update() override { ReadTouches(); }
  void dealcontrol() override {
    // The mapping has to come before the record, which reads touchphasetoint: began gives 1, moved
    // and stationary both 2, ended 3 and canceled 0.
    MapTouchPhase();
    calls.push_back({touchpoint, touchphase, touchphasetoint});
  }
  std::vector<Call> calls;
};

class TouchScreenTest : public ::testing::Test {
 protected:
  // Has to be called first in a test: screen_ is null until then. The platform is set before the
  // frame that runs Start, and that frame is spent here so that Frame() reports only what a test
  // pushed. The engine owns the screen.
  void Use(dm::Platform platform) {
    dm::AppConfig config;
    config.platform = platform;
    engine_.SetApp(std::make_unique<dm::AppServices>(config));
    screen_ = &engine_.CreateObject("screen").AddComponent<RecordingScreen>();
    engine_.RunFrame(kFrame);  // Start
  }
  // Only queues the event; the screen sees it in the next Frame(), so several pushes before one
  // Frame() share that frame.
  void Push(dm::InputEvent::Kind kind, glm::vec2 at, int finger = 0) {
    dm::InputEvent e;
    e.kind = kind;
    e.position = at;
    e.fingerId = finger;
    engine_.input().Push(e);
  }
  // Clears the record first and returns a copy, so each result holds the calls of one frame alone,
  // in the order they were made.
  std::vector<Call> Frame() {
    screen_->calls.clear();
    engine_.RunFrame(kFrame);
    return screen_->calls;
  }

  static constexpr float kFrame = 1.0f / 60.0f;
  dm::Engine engine_;
  RecordingScreen* screen_ = nullptr;
};

using K = dm::InputEvent::Kind;

TEST_F(TouchScreenTest, MouseStandsInForOneFingerOnDesktop) {
  Use(dm::Platform::kOther);
  EXPECT_TRUE(screen_->notonmob);
  EXPECT_TRUE(Frame().empty()) << "no button activity, no call";
  Push(K::kMouseDown, {10, 20});
  EXPECT_EQ(Frame(), (std::vector<Call>{{{10, 20}, TouchScreen::kBegan, 1}}));
  // Nothing was pushed, yet a held button still produces a call each frame, now as stationary at
  // the last point.
  EXPECT_EQ(Frame(), (std::vector<Call>{{{10, 20}, TouchScreen::kStationary, 2}}));
  Push(K::kMouseMove, {15, 20});
  EXPECT_EQ(Frame(), (std::vector<Call>{{{15, 20}, TouchScreen::kMoved, 2}}));
  Push(K::kMouseUp, {15, 20});
  EXPECT_EQ(Frame(), (std::vector<Call>{{{15, 20}, TouchScreen::kEnded, 3}}));
  EXPECT_TRUE(Frame().empty());
}

// A touchpad tap shorter than a frame must still reach buttons that act on
// landing, once, and then lift.
TEST_F(TouchScreenTest, PressAndReleaseInOneFrameLandsThenLifts) {
  Use(dm::Platform::kOther);
  Push(K::kMouseDown, {5, 5});
  Push(K::kMouseUp, {5, 5});
  EXPECT_EQ(Frame(), (std::vector<Call>{{{5, 5}, TouchScreen::kBegan, 1},
                                        {{5, 5}, TouchScreen::kEnded, 3}}));
  EXPECT_TRUE(Frame().empty());
}

TEST_F(TouchScreenTest, EachFingerGetsItsOwnCallOnAPhone) {
  Use(dm::Platform::kAndroid);
  EXPECT_FALSE(screen_->notonmob);
  Push(K::kTouchDown, {100, 100}, 1);
  Push(K::kTouchDown, {1100, 150}, 2);
  // Pushed along with the two touches, it must add no third call to the expected list.
  Push(K::kMouseDown, {1, 1});  // a phone ignores the mouse
  EXPECT_EQ(Frame(), (std::vector<Call>{{{100, 100}, TouchScreen::kBegan, 1},
                                        {{1100, 150}, TouchScreen::kBegan, 1}}));
  // Only finger 1 has an event in this frame; finger 2 is still down, so it is reported as
  // stationary.
  Push(K::kTouchCancel, {100, 100}, 1);
  EXPECT_EQ(Frame(), (std::vector<Call>{{{100, 100}, TouchScreen::kCanceled, 0},
                                        {{1100, 150}, TouchScreen::kStationary, 2}}));
}

// A desktop with a touch screen (a phone's browser is one): fingers down are
// read as on a phone, each with its own call, and the mouse again once they lift.
TEST_F(TouchScreenTest, FingersOnADesktopAreReadAsOnAPhone) {
  Use(dm::Platform::kOther);
  Push(K::kTouchDown, {300, 200}, 4);
  Push(K::kTouchDown, {900, 250}, 7);
  EXPECT_EQ(Frame(), (std::vector<Call>{{{300, 200}, TouchScreen::kBegan, 1},
                                        {{900, 250}, TouchScreen::kBegan, 1}}));
  // One finger moves while the other lifts in the same frame, and neither phase may leak into the
  // other's call.
  Push(K::kTouchMove, {320, 200}, 4);
  Push(K::kTouchUp, {900, 250}, 7);
  EXPECT_EQ(Frame(), (std::vector<Call>{{{320, 200}, TouchScreen::kMoved, 2},
                                        {{900, 250}, TouchScreen::kEnded, 3}}));
  // Lifts 10 away from the last move, at y 210 and not 200, so the ended call must carry the point
  // of the lift itself.
  Push(K::kTouchUp, {320, 210}, 4);
  EXPECT_EQ(Frame(), (std::vector<Call>{{{320, 210}, TouchScreen::kEnded, 3}}));
  EXPECT_TRUE(Frame().empty()) << "no finger and no button: no call";
  Push(K::kMouseDown, {40, 60});
  EXPECT_EQ(Frame(), (std::vector<Call>{{{40, 60}, TouchScreen::kBegan, 1}}));
}

TEST(TouchScreenHitTests, LeftAndBottomEdgesHitRightAndTopEdgesDoNot) {
  RecordingScreen screen;
  const dm::Rect button{100, 50, 40, 20};
  struct Case {
    glm::vec2 point;
    bool inside;
  };
  // The button covers x from 100 up to 140 and y from 50 up to 70, with 140 and 70 themselves
  // outside.
  for (Case c : {Case{{100, 50}, true}, Case{{139.9f, 69.9f}, true}, Case{{140, 60}, false},
                 Case{{120, 70}, false}, Case{{99.9f, 60}, false}}) {
    screen.touchpoint = c.point;
    EXPECT_EQ(screen.isinguirect(button), c.inside) << c.point.x << "," << c.point.y;
    // A zero vector stands for a miss but is also the offset at the exact centre, here (120, 60),
    // so a hit there could not be told from a miss and is left out of the expectation.
    EXPECT_EQ(screen.isinguirectwithpos(button) != glm::vec3(0.0f),
              c.inside && c.point != button.center());
  }
}

TEST(TouchScreenHitTests, PositionsPointFromTheTouchToTheCentre) {
  RecordingScreen screen;
  const dm::Rect pad{0, 0, 200, 100};
  screen.touchpoint = {100, 50};
  EXPECT_EQ(screen.inguipos(pad), glm::vec3(0.0f));
  screen.touchpoint = {200, 50};
  EXPECT_EQ(screen.inguipos(pad), glm::vec3(-100, 0, 0))
      << "at the right edge: minus half the width";
  EXPECT_EQ(screen.isinguirectwithpos(pad), glm::vec3(0.0f)) << "the right edge is outside";
  // The centre (100, 50) minus the touch (400, 400) gives (-300, -350), although the touch is far
  // outside the pad.
  screen.touchpoint = {400, 400};
  EXPECT_EQ(screen.inguipos(pad), glm::vec3(-300, -350, 0)) << "no containment test";
}

}  // namespace
}  // namespace dunmarch
