/*
 * Samples tracks at a time and builds clips key by key. Sampling holds the first and last keys
 * outside their range; between them it finds the two keys around the time, eases the fraction by
 * the earlier key's interpolation and mixes their values. Keys go to the last added track, and
 * their times must rise strictly because sampling searches them in order and divides by their
 * distance.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/quaternion.hpp>

namespace dm {

namespace {

// A step returns 0, which holds the earlier key's value until the next key is reached. Smooth
// turns 0.25 into 0.15625, slow at both ends.
float Ease(float t, KeyInterpolation interpolation) {
  switch (interpolation) {
    case KeyInterpolation::kStep:
      return 0.0f;
    case KeyInterpolation::kSmooth:
      return t * t * (3.0f - 2.0f * t);
    case KeyInterpolation::kLinear:
      break;
  }
  return t;
}

glm::vec4 Between(AnimProperty property, const glm::vec4& a, const glm::vec4& b, float t) {
  if (property != AnimProperty::kQuaternionRotation) return a + (b - a) * t;
  // The quaternion constructor takes w first, while the vector keeps it last. Both are normalised
  // because keys may have any non-zero length and slerp needs unit input.
  glm::quat qa(a.w, a.x, a.y, a.z);
  glm::quat qb(b.w, b.x, b.y, b.z);
  glm::quat q = glm::slerp(glm::normalize(qa), glm::normalize(qb), t);
  return glm::vec4(q.x, q.y, q.z, q.w);
}

}  // namespace

glm::vec4 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return glm::vec4(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The first key later than `time`; there is always one before it.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  // Keys at 0.5 and 1.5 sampled at 0.75 give 0.25.
  const float t = (time - a.time) / (b.time - a.time);
  return Between(property, a.value, b.value, Ease(t, a.interpolation));
}

AnimationClip& AnimationClip::AddTrack(std::string path, AnimProperty property) {
  tracks_.push_back(AnimationTrack{std::move(path), property, {}});
  return *this;
}

AnimationClip& AnimationClip::Key(float time, const glm::vec4& value,
                                  KeyInterpolation interpolation) {
  assert(!tracks_.empty() && "add a track before its keys");
  std::vector<Keyframe>& keys = tracks_.back().keys;
  assert((keys.empty() || keys.back().time < time) && "keys come in time order");
  keys.push_back(Keyframe{time, value, interpolation});
  lastKeyTime_ = std::max(lastKeyTime_, time);
  return *this;
}

const char* AnimPropertyName(AnimProperty property) {
  switch (property) {
    case AnimProperty::kPosition:
      return "position";
    case AnimProperty::kEulerRotation:
      return "rotation";
    case AnimProperty::kQuaternionRotation:
      return "quaternion";
    case AnimProperty::kScale:
      return "scale";
    case AnimProperty::kColor:
      return "color";
  }
  return "?";
}

}  // namespace dm
