#include "platform/audio/wav_writer.h"

#include <cstdint>
#include <string>

#include "platform/app/atomic_file.h"

namespace dm {

namespace {
void Put32(std::string& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.append(b, 4);
}
void Put16(std::string& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.append(b, 2);
}
}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path, std::string& error) {
  std::string out;
  const uint32_t bytes = clip.byteCount();
  const uint16_t channels = audio_format::kChannels;
  const uint32_t rate = audio_format::kSampleRate;
  out.reserve(44 + bytes);
  out.append("RIFF", 4);
  Put32(out, 36 + bytes);
  out.append("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, channels);
  Put32(out, rate);
  Put32(out, rate * channels * 2);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  out.append("data", 4);
  Put32(out, bytes);
  // Samples are written one by one so the file is little-endian on any host.
  for (int16_t s : clip.samples()) Put16(out, static_cast<uint16_t>(s));
  // Whole or not at all, like every file the game writes.
  return WriteFileAtomically(path, out, error);
}

}  // namespace dm
