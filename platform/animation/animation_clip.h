#pragma once
// An animation clip: keyframed tracks, each driving one property of one part
// of an animated object. A track names its part by a child path relative to
// the animated object ("" is the object itself, "legs/foot" a grandchild).
//
// Properties: local position, local rotation (as Euler degrees, which keep
// turns past 180 degrees, or as a quaternion), local scale, and the colour of
// the part's ColorTarget (a renderer's material, a screen picture).
//
// Clips are content: build them in code with AddTrack/AddKey or load them
// from JSON (clip_loader.h). A clip is immutable once shared with states.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace dm {

enum class AnimProperty { kPosition, kEulerRotation, kQuaternionRotation, kScale, kColor };

// How the value moves from a key to the next one.
enum class KeyInterpolation { kLinear, kStep, kSmooth };

// What happens when playback reaches the end of the clip.
enum class WrapMode {
  kLoop,   // starts over
  kClamp,  // holds the last pose and keeps playing
  kOnce,   // shows the last pose for one frame, then stops (time back to 0)
};

struct Keyframe {
  float time = 0.0f;
  // x, y, z for position, Euler degrees and scale; x, y, z, w for a
  // quaternion; r, g, b, a for colour.
  glm::vec4 value{0.0f};
  KeyInterpolation interpolation = KeyInterpolation::kLinear;  // toward the next key
};

struct AnimationTrack {
  std::string path;
  AnimProperty property = AnimProperty::kPosition;
  std::vector<Keyframe> keys;  // strictly increasing times

  // The value at `time`, holding the first and last keys outside their range.
  glm::vec4 Sample(float time) const;
};

class AnimationClip {
 public:
  AnimationClip() = default;
  explicit AnimationClip(std::string name, WrapMode wrap = WrapMode::kLoop)
      : name_(std::move(name)), wrap_(wrap) {}

  const std::string& name() const { return name_; }
  WrapMode wrapMode() const { return wrap_; }
  void setWrapMode(WrapMode wrap) { wrap_ = wrap; }
  // The clip's length: set explicitly, or the time of its last key.
  float length() const { return length_ >= 0.0f ? length_ : lastKeyTime_; }
  void setLength(float seconds) { length_ = seconds; }

  // Starts a track; the keys that follow go to it.
  AnimationClip& AddTrack(std::string path, AnimProperty property);
  // Appends a key to the last added track; keys must come in time order.
  AnimationClip& Key(float time, const glm::vec4& value,
                     KeyInterpolation interpolation = KeyInterpolation::kLinear);
  // Shorthand for a 2D rig: a key turning the last track's part about z.
  AnimationClip& KeyAngle(float time, float degrees,
                          KeyInterpolation interpolation = KeyInterpolation::kLinear) {
    return Key(time, glm::vec4(0.0f, 0.0f, degrees, 0.0f), interpolation);
  }

  const std::vector<AnimationTrack>& tracks() const { return tracks_; }

 private:
  std::string name_;
  WrapMode wrap_ = WrapMode::kLoop;
  float length_ = -1.0f;      // negative: the last key's time
  float lastKeyTime_ = 0.0f;  // the latest key of any track, kept as keys come
  std::vector<AnimationTrack> tracks_;
};

const char* AnimPropertyName(AnimProperty property);

}  // namespace dm
