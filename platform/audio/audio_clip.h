#pragma once
// A sound in memory, ready for the mixer: 44.1 kHz, 16-bit signed, stereo,
// interleaved (left, right). Every clip of the game has this one format, so
// the device never converts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dm {

namespace audio_format {
constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
}  // namespace audio_format

class AudioClip {
 public:
  AudioClip(std::string name, std::vector<int16_t> interleaved)
      : name_(std::move(name)), samples_(std::move(interleaved)) {}

  // Converts mono samples in [-1, 1] (values outside are clipped) to a clip
  // with the same signal on both sides.
  static std::shared_ptr<const AudioClip> FromMono(std::string name,
                                                   const std::vector<float>& mono);
  // The same for a left and a right signal of equal length.
  static std::shared_ptr<const AudioClip> FromStereo(std::string name,
                                                     const std::vector<float>& left,
                                                     const std::vector<float>& right);

  const std::string& name() const { return name_; }
  const std::vector<int16_t>& samples() const { return samples_; }
  size_t frameCount() const { return samples_.size() / audio_format::kChannels; }
  float seconds() const {
    return static_cast<float>(frameCount()) / static_cast<float>(audio_format::kSampleRate);
  }
  const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(samples_.data()); }
  uint32_t byteCount() const { return static_cast<uint32_t>(samples_.size() * sizeof(int16_t)); }

 private:
  std::string name_;
  std::vector<int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace dm
