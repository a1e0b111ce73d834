/*
 * Stores a rendered clip as one flat file and hands it back only after the header has been checked
 * against the file's size, the wanted key and the samples themselves. KeyOf and PathFor give the
 * name, Write lays out 32 bytes of header and then the samples, and Read takes the same offsets
 * apart, so the two must change together. There is no shared state; callers pass the path and key
 * each time.
 */
#include "audio/music_cache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/app/atomic_file.h"
#include "platform/core/bounded_file.h"

namespace dunmarch::MusicCache {

namespace {

// Bump when the synthesiser's sound changes, so kept tracks are made again.
constexpr std::string_view kSynthVersion = "dunmarch synth 1";
// Eight characters with no terminating zero, so it is compared and written by sizeof and not as a
// C string.
constexpr char kMagic[8] = {'D', 'M', 'M', 'U', 'S', 'I', 'C', '1'};
// Magic, key, sample count, checksum.
constexpr size_t kHeaderBytes = 8 + 8 + 8 + 8;
// A track of ten minutes is far past any the game has.
constexpr uint64_t kMostSamples =
    10ull * 60 * dm::audio_format::kSampleRate * dm::audio_format::kChannels;

uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = 14695981039346656037ull) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

uint64_t ReadWord(const std::string& bytes, size_t at) {
  uint64_t v = 0;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

void AppendWord(std::string& out, uint64_t v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Song names become file names: letters, digits, '-' and '_' only.
std::string FileStem(const std::string& song) {
  std::string stem;
  for (char c : song) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    stem += plain ? c : '_';
  }
  return stem.empty() ? "track" : stem;
}

}  // namespace

// Chains two hashes: the result for the version text seeds the one over the pattern bytes, so the
// key, and with it the file name, depends on both.
uint64_t KeyOf(std::string_view patternBytes) {
  return Fnv1a(patternBytes.data(), patternBytes.size(),
               Fnv1a(kSynthVersion.data(), kSynthVersion.size()));
}

std::string PathFor(const std::string& folder, const std::string& song, uint64_t key) {
  // Sixteen digits and the terminating zero. Song "Boss 1" with key 0xab gives
  // Boss_1.00000000000000ab.pcm.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
  return folder + "/" + FileStem(song) + "." + hex + ".pcm";
}

dm::AudioClipPtr Read(const std::string& path, const std::string& name, uint64_t key,
                      std::string& why) {
  why.clear();
  // Sized before it is read: a file far past the longest track is refused.
  dm::BoundedFile file = dm::ReadBoundedFile(path, kHeaderBytes + kMostSamples * sizeof(int16_t),
                                             "a kept music track");
  if (file.result == dm::BoundedFile::Result::kMissing) return nullptr;
  if (!file.ok()) {
    why = file.why;
    return nullptr;
  }
  const std::string& bytes = file.text;
  if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    why = "is not a kept music track";
    return nullptr;
  }
  if (ReadWord(bytes, 8) != key) {
    why = "was made from other patterns";
    return nullptr;
  }
  const uint64_t samples = ReadWord(bytes, 16);
  // The count is bounded before it is multiplied, so the size sum cannot overflow. 1000 samples
  // need exactly 32 + 2000 = 2032 bytes. A remainder by the channel count would mean a last frame
  // that lacks a channel.
  if (samples == 0 || samples > kMostSamples || samples % dm::audio_format::kChannels != 0 ||
      bytes.size() != kHeaderBytes + samples * sizeof(int16_t)) {
    why = "is cut short or too long";
    return nullptr;
  }
  const char* data = bytes.data() + kHeaderBytes;
  if (Fnv1a(data, samples * sizeof(int16_t)) != ReadWord(bytes, 24)) {
    why = "is damaged (its checksum does not match)";
    return nullptr;
  }
  std::vector<int16_t> pcm(samples);
  std::memcpy(pcm.data(), data, samples * sizeof(int16_t));
  return std::make_shared<const dm::AudioClip>(name, std::move(pcm));
}

bool Write(const std::string& path, uint64_t key, const dm::AudioClip& clip, std::string& error) {
  const std::filesystem::path target(path);
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  std::string bytes(kMagic, sizeof kMagic);
  AppendWord(bytes, key);
  AppendWord(bytes, clip.samples().size());
  AppendWord(bytes, Fnv1a(clip.bytes(), clip.byteCount()));
  bytes.append(reinterpret_cast<const char*>(clip.bytes()), clip.byteCount());
  if (!dm::WriteFileAtomically(path, bytes, error)) return false;
  // The same song kept under older keys is never read again.
  const std::string stem = target.stem().stem().string() + ".";
  // stem is the file name without its key and ending but with the dot, so "Boss_1." leaves the
  // files of Boss_12 alone. This runs after the new file is in place, so a failed write keeps the
  // old ones.
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
    const std::string file = entry.path().filename().string();
    if (entry.path() != target && file.rfind(stem, 0) == 0 && entry.path().extension() == ".pcm")
      std::filesystem::remove(entry.path(), ec);
  }
  return true;
}

}  // namespace dunmarch::MusicCache
