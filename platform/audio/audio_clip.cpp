/*
 * Turns float signals into interleaved 16-bit clips; the mono path is the stereo path with one
 * signal given twice.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace dm {

namespace {
int16_t ToPcm(float v) {
  // Clipping first keeps the product within 32767 either way, so the cast can't overflow; 0.5
  // gives 16383.5, which rounds to 16384.
  const float clipped = std::clamp(v, -1.0f, 1.0f);
  return static_cast<int16_t>(std::lround(clipped * 32767.0f));
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromMono(std::string name,
                                                     const std::vector<float>& mono) {
  return FromStereo(std::move(name), mono, mono);
}

std::shared_ptr<const AudioClip> AudioClip::FromStereo(std::string name,
                                                       const std::vector<float>& left,
                                                       const std::vector<float>& right) {
  // The shorter side sets the length; the rest of the longer one is dropped.
  const size_t frames = std::min(left.size(), right.size());
  std::vector<int16_t> pcm(frames * audio_format::kChannels);
  for (size_t i = 0; i < frames; ++i) {
    pcm[2 * i] = ToPcm(left[i]);
    pcm[2 * i + 1] = ToPcm(right[i]);
  }
  return std::make_shared<const AudioClip>(std::move(name), std::move(pcm));
}

}  // namespace dm
