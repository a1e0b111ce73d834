#include "platform/animation/animation_state.h"

#include <algorithm>
#include <cmath>

namespace dm {

float AnimationState::normalizedTime() const {
  const float len = length();
  return len > 0.0f ? time / len : 0.0f;
}

void AnimationState::FadeTo(float target, float seconds, bool stopWhenFaded) {
  stopWhenFaded_ = stopWhenFaded;
  if (seconds <= 0.0f || weight == target) {
    weight = target;
    fading_ = false;
    if (stopWhenFaded && target <= 0.0f) Stop();
    return;
  }
  fading_ = true;
  fadeTarget_ = target;
  fadeRate_ = std::abs(target - weight) / seconds;
}

void AnimationState::Wake() {
  if (finished_) {
    time = 0.0f;
    finished_ = false;
  }
  enabled = true;
}

void AnimationState::Advance(float dt) {
  if (!enabled || dt <= 0.0f) return;
  if (finished_) {
    Stop();
    return;
  }
  AdvanceFade(dt);
  if (enabled) AdvanceTime(dt);
}

void AnimationState::AdvanceFade(float dt) {
  if (!fading_) return;
  const float step = fadeRate_ * dt;
  if (std::abs(fadeTarget_ - weight) <= step) {
    weight = fadeTarget_;
    fading_ = false;
    if (stopWhenFaded_ && weight <= 0.0f) Stop();
    return;
  }
  weight += fadeTarget_ > weight ? step : -step;
}

void AnimationState::AdvanceTime(float dt) {
  // A state posed by time (speed 0) keeps exactly the time it was given.
  if (speed == 0.0f) return;
  time += speed * dt;
  const float len = length();
  switch (wrap_) {
    case WrapMode::kLoop:
      // Kept inside one cycle so long runs lose no precision.
      if (len > 0.0f && (time >= len || time < 0.0f)) {
        time = std::fmod(time, len);
        if (time < 0.0f) time += len;
      }
      return;
    case WrapMode::kClamp:
      time = std::clamp(time, 0.0f, len);
      return;
    case WrapMode::kOnce:
      // The end pose shows for this frame; the state stops at the next.
      if (time >= len || time < 0.0f) {
        time = std::clamp(time, 0.0f, len);
        finished_ = true;
      }
      return;
  }
}

void AnimationState::Stop() {
  enabled = false;
  time = 0.0f;
  weight = 0.0f;
  fading_ = false;
  finished_ = false;
}

float AnimationState::SampleTime() const {
  const float len = length();
  if (len <= 0.0f) return 0.0f;
  if (wrap_ != WrapMode::kLoop) return std::clamp(time, 0.0f, len);
  float t = std::fmod(time, len);
  if (t < 0.0f) t += len;
  // A time set to exactly the end shows the last pose rather than the first.
  if (t == 0.0f && time >= len) return len;
  return t;
}

}  // namespace dm
