#pragma once
// The last stage of the output bus: a look-ahead peak limiter. The mix is
// delayed by a short window; the gain falls smoothly before a peak leaves
// the window, so the peak comes out at the ceiling instead of clipping, and
// recovers slowly afterwards. Whatever still overshoots (a peak steeper than
// the window) is held at the ceiling, so no sample ever leaves above it.
#include <cstddef>
#include <vector>

namespace dm {

class Limiter {
 public:
  static constexpr float kCeiling = 0.891251f;  // -1 dBFS
  static constexpr int kLookAheadFrames = 88;   // 2 ms at 44.1 kHz
  static constexpr float kReleaseSeconds = 0.15f;

  Limiter();

  // Limits `frames` stereo frames in place (interleaved left, right).
  void Process(float* interleaved, int frames);
  // The gain applied to the last frame (1 when the limiter is idle).
  float gain() const { return gain_; }
  // Frames so far that went out with less than 0.89 gain (more than 1 dB off).
  size_t reducedFrames() const { return reducedFrames_; }

 private:
  float Needed(float left, float right) const;
  float WindowMinimum() const;

  std::vector<float> delay_;   // the delayed frames, 2 floats each
  std::vector<float> needed_;  // the gain each delayed frame needs
  size_t head_ = 0;
  float gain_ = 1.0f;
  float release_ = 0.0f;
  size_t reducedFrames_ = 0;
};

}  // namespace dm
