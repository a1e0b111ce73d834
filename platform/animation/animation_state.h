#pragma once
// One named clip of an Animation component, with its own playback: time,
// speed, layer, weight, blend mode and wrap mode. A state contributes to the
// pose while it is enabled and its weight is above 0.
//
// Keep a state beyond the current call as an AnimationStateRef.
#include <memory>
#include <string>

#include "platform/animation/animation_clip.h"

namespace dm {

enum class AnimBlendMode {
  kBlend,     // mixes with the other states by weight; higher layers override lower ones
  kAdditive,  // adds its change from the clip's first frame on top of the mixed pose
};

class AnimationState {
 public:
  AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
      : name_(std::move(name)), clip_(std::move(clip)), wrap_(clip_->wrapMode()) {}

  const std::string& name() const { return name_; }
  const AnimationClip& clip() const { return *clip_; }
  float length() const { return clip_->length(); }

  float time = 0.0f;
  float speed = 1.0f;
  int layer = 0;
  float weight = 0.0f;
  bool enabled = false;
  AnimBlendMode blendMode = AnimBlendMode::kBlend;

  WrapMode wrapMode() const { return wrap_; }
  void setWrapMode(WrapMode wrap) { wrap_ = wrap; }

  // Time as a fraction of the length (0 at the start, 1 at the end).
  float normalizedTime() const;
  void setNormalizedTime(float fraction) { time = fraction * length(); }

  // Moves the weight toward `target` over `seconds`; 0 seconds sets it at once.
  void FadeTo(float target, float seconds, bool stopWhenFaded);
  bool fading() const { return fading_; }

  // Enables the state; a once-only state that reached its end starts over.
  void Wake();
  // Advances time and fade by `dt` seconds of game time.
  void Advance(float dt);
  // Disabled, with time and weight back at 0 and no fade in progress.
  void Stop();
  // The time used for sampling, with the wrap mode applied.
  float SampleTime() const;

 private:
  void AdvanceTime(float dt);
  void AdvanceFade(float dt);

  std::string name_;
  std::shared_ptr<const AnimationClip> clip_;
  WrapMode wrap_;
  bool fading_ = false;
  bool finished_ = false;  // a once-only state reached its end
  bool stopWhenFaded_ = false;
  float fadeTarget_ = 0.0f;
  float fadeRate_ = 0.0f;  // weight per second
};

}  // namespace dm
