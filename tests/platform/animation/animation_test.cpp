// Animation clips, states and the mixing of layers, fades and additive states.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/animation/animation.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_system.h"
#include "platform/core/color_target.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace dm {
namespace {

// Plays clips on a small engine scene and compares the transforms, tint and state values that
// result with figures worked out by hand. The fixture builds a three-object rig with an Animation
// on its root, and each test adds clips, starts states and then either runs engine frames or sets
// a time and calls Sample. Frames move state times and fades forward, while Sample applies the
// pose at the current times. Since a frame is an eighth of a second, fades and clip lengths come
// out as whole numbers of frames.
constexpr float kFrame = 0.125f;  // exact in binary, so times land on frames
constexpr float kEps = 1e-4f;

class TestTint : public Component, public ColorTarget {
 public:
  glm::vec4 GetColor() const override { return color; }
  void SetColor(const glm::vec4& rgba) override { color = rgba; }
  glm::vec4 color{1.0f};
};

float AngleZ(const GameObject& o) {
  return o.transform().localEulerAngles().z;
}

// The difference of two angles in degrees, in (-180, 180].
float AngleGap(float a, float b) {
  // fmod keeps the sign of its first operand and stays within 360 either way, so one correction
  // below is enough. For 350 and 10 it gives 340, which becomes -20.
  float d = std::fmod(a - b, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// Makes a clip one second long that moves the arm along x only. With x0 equal to x1 the clip is
// constant, so ArmX() then shows the mixing weights and not the playback time.
std::shared_ptr<AnimationClip> ArmClip(const std::string& name, float x0, float x1,
                                       WrapMode wrap = WrapMode::kLoop) {
  auto clip = std::make_shared<AnimationClip>(name, wrap);
  clip->AddTrack("arm", AnimProperty::kPosition).Key(0, {x0, 0, 0, 0}).Key(1, {x1, 0, 0, 0});
  return clip;
}

// A rig "rig" -> "arm" -> "hand" (tinted), animated from the root.
class AnimationRig : public ::testing::Test {
 protected:
  AnimationRig()
      : rig(engine.CreateObject("rig")),
        arm(engine.CreateObject("arm", &rig)),
        hand(engine.CreateObject("hand", &arm)),
        tint(hand.AddComponent<TestTint>()),
        anim(rig.AddComponent<Animation>()) {}

  // Eight frames make one second at time scale 1.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
  float ArmX() const { return arm.transform().localPosition().x; }

  // Must stay the first member: members are initialised in the order of declaration, and the
  // references below are made from this engine.
  Engine engine;
  GameObject& rig;
  GameObject& arm;
  GameObject& hand;
  TestTint& tint;
  Animation& anim;
};

TEST_F(AnimationRig, SamplingAtASetTimeGivesTheKeyframedPose) {
  auto clip = std::make_shared<AnimationClip>("pose");
  clip->AddTrack("arm", AnimProperty::kPosition).Key(0, {0, 0, 0, 0}).Key(2, {4, -2, 1, 0});
  // The angle runs through the plain numbers from 0 to 270, so half way is 135. Taking the short
  // way round would give -45 instead.
  clip->AddTrack("arm", AnimProperty::kEulerRotation).KeyAngle(0, 0).KeyAngle(2, 270);
  // A stepped key holds its value up to the next key, so the scale is still 1 at 1.5 s and jumps
  // to 3 at 2 s.
  clip->AddTrack("arm/hand", AnimProperty::kScale)
      .Key(0, {1, 1, 1, 0}, KeyInterpolation::kStep)
      .Key(2, {3, 3, 3, 0});
  // Smooth keys ease by 3u² - 2u³. At 0.5 s u is 0.25, which gives 0.1875 - 0.03125 = 0.15625 for
  // blue and 0.84375 for red and alpha.
  clip->AddTrack("arm/hand", AnimProperty::kColor)
      .Key(0, {1, 0, 0, 1}, KeyInterpolation::kSmooth)
      .Key(2, {0, 0, 1, 0});
  anim.AddClip(clip);
  anim.Play("pose");
  struct Case {
    float time;
    glm::vec3 position;
    float angle;  // Euler z
    float scale;
    glm::vec4 color;
  };
  const Case cases[] = {
      {0.0f, {0, 0, 0}, 0, 1, {1, 0, 0, 1}},
      {0.5f, {1, -0.5f, 0.25f}, 67.5f, 1, {0.84375f, 0, 0.15625f, 0.84375f}},
      {1.0f, {2, -1, 0.5f}, 135, 1, {0.5f, 0, 0.5f, 0.5f}},
      {1.5f, {3, -1.5f, 0.75f}, 202.5f, 1, {0.15625f, 0, 0.84375f, 0.15625f}},
      {2.0f, {4, -2, 1}, 270, 3, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // The time is set by hand and no frame is run, so the pose depends on this value alone.
    anim.GetState("pose")->time = c.time;
    anim.Sample();
    const glm::vec3 p = arm.transform().localPosition();
    EXPECT_NEAR(p.x, c.position.x, kEps);
    EXPECT_NEAR(p.y, c.position.y, kEps);
    EXPECT_NEAR(p.z, c.position.z, kEps);
    // Compared as a gap, so that a reading of -90 counts as equal to 270.
    EXPECT_NEAR(AngleGap(AngleZ(arm), c.angle), 0.0f, 1e-2f);
    EXPECT_NEAR(hand.transform().localScale().x, c.scale, kEps);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(tint.color[i], c.color[i], kEps);
  }
  EXPECT_EQ(anim.GetState("pose")->time, 2.0f) << "sampling does not advance time";
}

TEST_F(AnimationRig, WrapModesDecideWhatHappensAtTheEnd) {
  struct Case {
    WrapMode wrap;
    float speed;
    int frames;
    float time;  // expected state time after the frames
    bool playing;
  };
  const Case cases[] = {
      {WrapMode::kLoop, 1, 10, 0.25f, true},    // 1.25 s wraps to 0.25
      {WrapMode::kLoop, -1, 2, 0.75f, true},    // backwards from 0 wraps to the end
      {WrapMode::kClamp, 1, 10, 1.0f, true},    // holds the end
      {WrapMode::kOnce, 1, 8, 1.0f, true},      // shows the end for one frame
      {WrapMode::kOnce, 1, 9, 0.0f, false},     // then stops and rewinds
      {WrapMode::kLoop, 0.5f, 4, 0.25f, true},  // speed scales time
  };
  for (const Case& c : cases) {
    // The frame counts stay below 100, so the sum tells the wrap mode and the frame count apart in
    // a failure message.
    SCOPED_TRACE(static_cast<int>(c.wrap) * 100 + c.frames);
    // Each round adds a clip under the same name. The expected times hold only if the new clip,
    // with its own wrap mode, takes the place of the one before.
    anim.AddClip(ArmClip("a", 0, 10, c.wrap));
    anim.GetState("a")->speed = c.speed;
    anim.Play("a");
    Frames(c.frames);
    EXPECT_NEAR(anim.GetState("a")->time, c.time, kEps);
    EXPECT_EQ(anim.IsPlaying("a"), c.playing);
    anim.Stop();
  }
}

TEST_F(AnimationRig, TimeScaleZeroFreezesPlayback) {
  anim.AddClip(ArmClip("a", 0, 10));
  // Fades from weight 0 to 1 over one second, so time and weight both stand at 0.25 after two
  // frames and a freeze has to hold both.
  anim.Blend("a", 1.0f, 1.0f);
  Frames(2);
  engine.time().setTimeScale(0.0f);
  const float x = ArmX();
  Frames(5);
  EXPECT_NEAR(anim.GetState("a")->time, 0.25f, kEps);
  EXPECT_NEAR(anim.GetState("a")->weight, 0.25f, kEps);
  EXPECT_FLOAT_EQ(ArmX(), x);
  engine.time().setTimeScale(1.0f);
  // One frame adds just 0.125 to each value: the five frozen frames are not caught up on.
  Frames(1);
  EXPECT_NEAR(anim.GetState("a")->time, 0.375f, kEps);
  EXPECT_NEAR(anim.GetState("a")->weight, 0.375f, kEps);
}

TEST_F(AnimationRig, CrossFadeMovesTheWeightsLinearlyAndStopsTheOldState) {
  // Both clips are constant, so with weights that sum to 1 the arm is at 2 + 4 * the weight of
  // walk.
  anim.AddClip(ArmClip("idle", 2, 2));
  anim.AddClip(ArmClip("walk", 6, 6));
  anim.Play("idle");
  Frames(1);
  anim.CrossFade("walk", 0.5f);
  struct Step {
    int frames;
    float idle, walk, x;
  };
  // The fade of 0.5 s takes four frames and moves 0.25 of weight in each. The frame counts here
  // add up, so the rows are checked after frames 1, 2 and 4.
  const Step steps[] = {{1, 0.75f, 0.25f, 3}, {1, 0.5f, 0.5f, 4}, {2, 0, 1, 6}};
  for (const Step& s : steps) {
    Frames(s.frames);
    EXPECT_NEAR(anim.GetState("idle")->weight, s.idle, kEps);
    EXPECT_NEAR(anim.GetState("walk")->weight, s.walk, kEps);
    EXPECT_NEAR(ArmX(), s.x, kEps);
  }
  // A state that has faded out to zero is stopped, not left running at no weight.
  EXPECT_FALSE(anim.IsPlaying("idle"));
  EXPECT_TRUE(anim.IsPlaying("walk"));
}

TEST_F(AnimationRig, CrossFadeLeavesOtherLayersAloneAndPlayStopsOnlyItsLayer) {
  anim.AddClip(ArmClip("legs", 0, 0));
  anim.AddClip(ArmClip("a", 0, 0));
  anim.AddClip(ArmClip("b", 0, 0));
  // Puts legs on a layer of its own, while a and b share the default one.
  anim.GetState("legs")->layer = 1;
  anim.Play("legs");
  anim.Play("a");
  anim.CrossFade("b", 0.25f);
  // The fade takes two frames, so a third makes sure it is over and a has been stopped.
  Frames(3);
  EXPECT_TRUE(anim.IsPlaying("legs"));
  EXPECT_FALSE(anim.IsPlaying("a"));
  anim.Play("a");
  EXPECT_TRUE(anim.IsPlaying("legs"));
  EXPECT_FALSE(anim.IsPlaying("b"));
}

TEST_F(AnimationRig, HigherLayersOverrideByWeightAndAdditiveStatesAddOnTop) {
  anim.AddClip(ArmClip("base", 2, 2));
  anim.AddClip(ArmClip("over", 10, 10));
  auto recoil = std::make_shared<AnimationClip>("recoil");
  // Starts away from zero: what is added is the change from the first frame.
  recoil->AddTrack("arm", AnimProperty::kPosition).Key(0, {1, 0, 0, 0}).Key(1, {-3, 0, 0, 0});
  // Only the additive clip turns the arm, so its rotation is added to the 30 degrees set below.
  recoil->AddTrack("arm", AnimProperty::kEulerRotation).KeyAngle(0, 10).KeyAngle(1, 50);
  AnimationState& r = anim.AddClip(recoil);
  r.blendMode = AnimBlendMode::kAdditive;
  r.layer = 2;
  anim.GetState("over")->layer = 1;
  arm.transform().setLocalEulerAngles({0, 0, 30});  // rest pose of the untouched rotation

  anim.Play("base");
  // A fade time of zero sets the weight at once, so the Sample that follows needs no frame in
  // between.
  anim.Blend("over", 0.75f, 0.0f);
  anim.Sample();
  EXPECT_NEAR(ArmX(), 0.75f * 10 + 0.25f * 2, kEps);

  anim.Blend("recoil", 0.5f, 0.0f);
  r.time = 0.5f;  // half way: -2 in x and 20 degrees, at half weight
  anim.Sample();
  // The lower layers give 8. At half time recoil is at -1, which is -2 from its first key, and
  // half weight makes that -1.
  EXPECT_NEAR(ArmX(), 8.0f - 1.0f, kEps);
  // Half time is 30 degrees, 20 above the first key. Half of that on top of the rest angle of 30
  // gives 40.
  EXPECT_NEAR(AngleGap(AngleZ(arm), 40.0f), 0.0f, 1e-2f);

  // With the base layers gone the additive state adds to the rest pose.
  anim.Stop("base");
  anim.Stop("over");
  // Sampling starts again from the rest pose and not from the last result: the arm goes to 0 - 1,
  // where adding to the earlier 7 would give 6.
  anim.Sample();
  EXPECT_NEAR(ArmX(), 0.0f - 1.0f, kEps) << "the rest x is where the arm was first animated from";
}

TEST_F(AnimationRig, WeightBelowOneKeepsTheRestPoseAndBlendFadesOverTime) {
  // Set before the clip is added, so that 1 is the rest position that the missing weight falls
  // back on.
  arm.transform().setLocalPosition({1, 0, 0});
  anim.AddClip(ArmClip("reach", 5, 5));
  anim.Blend("reach", 0.5f, 0.25f);
  Frames(1);
  EXPECT_NEAR(anim.GetState("reach")->weight, 0.25f, kEps);
  EXPECT_NEAR(ArmX(), 1 + 0.25f * 4, kEps);
  // The fade to 0.5 ended with the second frame. The further frames show that the weight stays at
  // its target, where x is 1 + 0.5 * 4.
  Frames(3);
  EXPECT_NEAR(anim.GetState("reach")->weight, 0.5f, kEps);
  EXPECT_NEAR(ArmX(), 3.0f, kEps);
}

TEST_F(AnimationRig, StopThenBlendAtZeroFadeRestartsAtFullWeight) {
  auto clip = ArmClip("recoil", 0, 10, WrapMode::kOnce);
  anim.AddClip(clip).blendMode = AnimBlendMode::kAdditive;
  anim.Blend("recoil", 1, 0);
  // Brings the state to 0.625 s, so the zero time checked below can only come from starting over.
  Frames(5);
  anim.Stop("recoil");
  anim.Blend("recoil", 1, 0);
  EXPECT_EQ(anim.GetState("recoil")->time, 0.0f);
  EXPECT_EQ(anim.GetState("recoil")->weight, 1.0f);
  // Eight frames reach the end at 1 s and the ninth stops the state.
  Frames(9);  // a finished once-only state can be started again
  EXPECT_FALSE(anim.IsPlaying("recoil"));
  anim.Blend("recoil", 1, 0);
  Frames(1);
  EXPECT_NEAR(anim.GetState("recoil")->time, 0.125f, kEps);
}

TEST_F(AnimationRig, StatesAreReachedThroughSafeReferences) {
  anim.AddClip(ArmClip("a", 0, 1));
  AnimationStateRef ref = anim.StateRef("a");
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->name(), "a");
  EXPECT_FALSE(anim.StateRef("missing"));
  EXPECT_FALSE(anim.Play("missing"));
  engine.Destroy(rig);
  // The reference is checked after a frame, so the test also holds if the object is removed at the
  // end of one. From here on rig and anim must not be used.
  Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(AnimationRig, DisabledAnimationsAreNotTickedAndDefaultStatePlaysOnEnable) {
  anim.AddClip(ArmClip("idle", 0, 10));
  anim.SetDefaultState("idle");
  // On an active object, setting the default state also starts it.
  EXPECT_TRUE(anim.IsPlaying("idle"));
  rig.SetActive(false);
  EXPECT_EQ(engine.Get<AnimationSystem>().count(), 0u);
  Frames(3);
  // Three ticks would have moved it to 0.375.
  EXPECT_EQ(anim.GetState("idle")->time, 0.0f);
  // Stopped while inactive, so that the check after SetActive(true) proves that enabling started
  // the state again.
  anim.Stop();
  rig.SetActive(true);
  EXPECT_TRUE(anim.IsPlaying("idle"));
}

TEST_F(AnimationRig, MissingPartsAreSkippedWithoutTouchingOthers) {
  auto clip = std::make_shared<AnimationClip>("c");
  clip->AddTrack("nobody", AnimProperty::kPosition).Key(0, {9, 9, 9, 0});
  clip->AddTrack("arm", AnimProperty::kColor).Key(0, {0, 1, 0, 1});  // no ColorTarget on arm
  // This track comes after two that cannot be applied, and shows that skipping those does not end
  // the sampling.
  clip->AddTrack("arm", AnimProperty::kScale).Key(0, {2, 2, 2, 0});
  anim.AddClip(clip);
  anim.Play("c");
  anim.Sample();
  EXPECT_EQ(arm.transform().localScale(), glm::vec3(2.0f));
  // A path that matches no object must not fall back on the root, which would then stand at 9, 9,
  // 9.
  EXPECT_EQ(rig.transform().localPosition(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace dm
