#include "platform/audio/limiter.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace dm {

Limiter::Limiter()
    : delay_(static_cast<size_t>(kLookAheadFrames) * 2, 0.0f),
      needed_(static_cast<size_t>(kLookAheadFrames), 1.0f),
      release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * audio_format::kSampleRate))) {}

float Limiter::Needed(float left, float right) const {
  const float peak = std::max(std::fabs(left), std::fabs(right));
  return peak > kCeiling ? kCeiling / peak : 1.0f;
}

float Limiter::WindowMinimum() const {
  // Each waiting frame allows a gain that falls in a straight line to what
  // it needs by the time it comes out: the gain never jumps.
  const auto window = static_cast<size_t>(kLookAheadFrames);
  float lowest = 1.0f;
  for (size_t j = 0; j < window; ++j) {
    const float need = needed_[(head_ + j) % window];
    if (need >= 1.0f) continue;
    const float ramp = need + (1.0f - need) * static_cast<float>(j) / static_cast<float>(window);
    lowest = std::min(lowest, ramp);
  }
  return lowest;
}

void Limiter::Process(float* interleaved, int frames) {
  const auto window = static_cast<size_t>(kLookAheadFrames);
  for (int f = 0; f < frames; ++f) {
    float* frame = interleaved + static_cast<ptrdiff_t>(f) * 2;
    const float target = WindowMinimum();
    gain_ = std::min(target, gain_ + (1.0f - gain_) * release_);
    if (gain_ < 0.89f) ++reducedFrames_;
    // The oldest frame goes out; the new one takes its place in the line.
    const float outLeft = delay_[head_ * 2] * gain_;
    const float outRight = delay_[head_ * 2 + 1] * gain_;
    delay_[head_ * 2] = frame[0];
    delay_[head_ * 2 + 1] = frame[1];
    needed_[head_] = Needed(frame[0], frame[1]);
    head_ = (head_ + 1) % window;
    frame[0] = std::clamp(outLeft, -kCeiling, kCeiling);
    frame[1] = std::clamp(outRight, -kCeiling, kCeiling);
  }
}

}  // namespace dm
