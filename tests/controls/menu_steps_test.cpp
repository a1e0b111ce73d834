// Holding an arrow, the d-pad or the left stick steps over a screen's
// buttons again after a delay and then at a steady rate, on the options
// screen as the game builds it; the stick steps once a push. The delay and
// the rate are the content's, not the code's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/menu_steps.h"
#include "platform/audio/audio_system.h"
#include "screens/option_manager.h"
#include "tests/screens/real_screens.h"
#include "tests/support/window_grace.h"

namespace dunmarch {
namespace {

using testing::RealScreens;

class SliderSteps {
 public:
  explicit SliderSteps(const std::string& name) : s_(name) {
    s_.Open("option");
    const int settle = ::dunmarch::testing::kWindowSettleFrames;
    const std::string at = s_.At("butSettings");
    s_.Play(std::to_string(settle) + " mouse-down " + at + "\n" + std::to_string(settle + 1) +
                " mouse-up " + at + "\n",
            settle + 2 + settle);
    OptionManager* o = s_.Manager<OptionManager>();
    for (int i = 0; i < 12 && o->padFocus() != s_.Picture("sliderEffectsTrack"); ++i)
      s_.Play("0 key up\n", 1);  // from DONE, at the foot of the page
    EXPECT_EQ(o->padFocus(), s_.Picture("sliderEffectsTrack"));
  }
  RealScreens& screens() { return s_; }
  float effects() { return s_.engine().Get<dm::AudioSystem>().levels().effects; }
  // The frames of the script in which the effects slider moved.
  std::vector<int> StepFrames(const std::string& script, int frames) {
    dm::ScriptedInput input;
    std::string error;
    EXPECT_TRUE(input.Parse(script, "script", error)) << error;
    std::vector<int> steps;
    for (int f = 0; f < frames; ++f) {
      const float before = effects();
      input.Feed(static_cast<uint64_t>(f), s_.engine().input());
      s_.engine().RunFrame(RealScreens::kFrame);
      if (effects() != before) steps.push_back(f);
    }
    return steps;
  }

 private:
  RealScreens s_;
};

TEST(MenuSteps, AHeldArrowDpadOrStickRepeatsAfterTheDelayAtTheRate) {
  const struct {
    const char* name;
    const char* hold;
    const char* release;
    MenuStepTuning tuning;  // the content's, or one unlike it
    int delayFrames;
    int intervalFrames;
  } kCases[] = {
      {"arrow", "key-down left", "key-up left", {}, 24, 5},
      {"d-pad", "pad-down dpleft", "pad-up dpleft", {}, 24, 5},
      {"stick", "pad-axis leftx -0.9", "pad-axis leftx 0", {}, 24, 5},
      {"arrow, other tuning", "key-down left", "key-up left", {0.2f, 0.25f, 0.5f, 0.3f}, 12, 15},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    SliderSteps page(std::string("menu-steps-") + c.name);
    if (c.tuning.repeatDelay != MenuStepTuning{}.repeatDelay) MenuSteps::tuning = c.tuning;
    const std::string script =
        std::string("0 pad-connect\n2 ") + c.hold + "\n62 " + c.release + "\n";
    const std::vector<int> steps = page.StepFrames(script, 110);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], 2) << "the press steps at once";
    // Real time counted in floats may land a step a frame late.
    EXPECT_GE(steps[1] - steps[0], c.delayFrames);
    EXPECT_LE(steps[1] - steps[0], c.delayFrames + 1);
    for (size_t i = 2; i < steps.size(); ++i) {
      EXPECT_GE(steps[i] - steps[i - 1], c.intervalFrames) << "step " << i;
      EXPECT_LE(steps[i] - steps[i - 1], c.intervalFrames + 1) << "step " << i;
    }
    EXPECT_LE(steps.back(), 62) << "nothing repeats once let go";
    EXPECT_NEAR(page.effects(), 1.0f - 0.05f * static_cast<float>(steps.size()), 0.001f);
  }
}

// The stick steps once as it is pushed past its threshold; wavering out
// there, or leaning less than that, steps nothing more; back near the
// middle and out again is the next step. A push along a diagonal goes the
// way it leans most.
TEST(MenuSteps, TheStickStepsOncePerPushPastItsThreshold) {
  SliderSteps page("menu-steps-stick-push");
  OptionManager* o = page.screens().Manager<OptionManager>();
  const std::vector<int> steps = page.StepFrames(
      "0 pad-connect\n"
      "2 pad-axis leftx -0.9\n"   // out: a step
      "5 pad-axis leftx -0.55\n"  // still out (past the release)
      "8 pad-axis leftx -0.9\n"   // no new push
      "11 pad-axis leftx -0.4\n"  // back inside the release
      "14 pad-axis leftx -0.9\n"  // out again: a step
      "17 pad-axis leftx 0\n"
      "20 pad-axis leftx -0.6\n"  // past the dead zone, short of the push
      "23 pad-axis leftx 0\n"
      "26 pad-axis leftx 0.8\n"  // right, and a little down: right
      "26 pad-axis lefty -0.5\n"
      "29 pad-axis leftx 0\n"
      "29 pad-axis lefty 0\n",
      32);
  EXPECT_EQ(steps, (std::vector<int>{2, 14, 26}));
  EXPECT_NEAR(page.effects(), 0.95f, 0.001f) << "two steps left, one right";
  EXPECT_EQ(o->padFocus(), page.screens().Picture("sliderEffectsTrack"));
  // Down moves the highlight off the slider, as the arrow does.
  page.StepFrames("0 pad-axis lefty -0.9\n1 pad-axis lefty 0\n", 2);
  EXPECT_NE(o->padFocus(), page.screens().Picture("sliderEffectsTrack"));
}

// The same held key moves the highlight over a screen's buttons: on the
// main menu, one step at first, more once the delay has passed.
TEST(MenuSteps, AHeldArrowWalksTheHighlightOverTheMainMenu) {
  RealScreens s("menu-steps-main");
  s.Open("menu");
  std::vector<const dm::ScreenPicture*> seen;
  dm::ScriptedInput input;
  std::string error;
  ASSERT_TRUE(input.Parse("0 key-down right\n60 key-up right\n", "script", error)) << error;
  int movesBeforeDelay = 0;
  for (int f = 0; f < 60; ++f) {
    input.Feed(static_cast<uint64_t>(f), s.engine().input());
    s.engine().RunFrame(RealScreens::kFrame);
    const dm::ScreenPicture* focus = s.Manager<TouchScreen>()->padFocus();
    if (seen.empty() || seen.back() != focus) seen.push_back(focus);
    if (f == 20) movesBeforeDelay = static_cast<int>(seen.size());
  }
  EXPECT_EQ(movesBeforeDelay, 1) << "one press, one step";
  EXPECT_GE(seen.size(), 3u) << "held, it walked on";
}

}  // namespace
}  // namespace dunmarch
