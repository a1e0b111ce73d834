#include "platform/audio/wav_writer.h"

#include <cstdint>
#include <fstream>

namespace dm {

namespace {
void Put32(std::ofstream& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.write(b, 4);
}
void Put16(std::ofstream& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path, std::string& error) {
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    error = path + ": cannot write the file";
    return false;
  }
  const uint32_t bytes = clip.byteCount();
  const uint16_t channels = audio_format::kChannels;
  const uint32_t rate = audio_format::kSampleRate;
  out.write("RIFF", 4);
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, channels);
  Put32(out, rate);
  Put32(out, rate * channels * 2);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  // Samples are written one by one so the file is little-endian on any host.
  for (int16_t s : clip.samples()) Put16(out, static_cast<uint16_t>(s));
  if (!out) {
    error = path + ": write failed";
    return false;
  }
  return true;
}

}  // namespace dm
