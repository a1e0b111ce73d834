#pragma once
// The times between frames shown, kept as a histogram of fixed bins so a
// run of any length costs the same memory and no allocation per frame. The
// run's closing log line reports them: how evenly a frame cap holds.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace dm {

class FrameIntervals {
 public:
  static constexpr double kBinMs = 0.05;
  static constexpr int kBins = 4000;  // up to 200 ms; longer ones count in the last bin

  void Note(std::chrono::steady_clock::duration interval);
  // Notes the time since the last call (nothing on the first).
  void NoteShownAt(std::chrono::steady_clock::time_point now);

  int64_t count() const { return count_; }
  // The interval below which `share` (0 to 1) of them lie, in milliseconds,
  // at the middle of its bin (at most the longest); 0 with none noted.
  double PercentileMs(double share) const;
  double longestMs() const { return longestMs_; }
  // "median 16.67 ms, 90% within 16.52 to 16.82 ms, 99th 17.02 ms, longest 18.40 ms"
  std::string Summary() const;

 private:
  std::array<uint32_t, kBins> bins_{};
  int64_t count_ = 0;
  double longestMs_ = 0.0;
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

}  // namespace dm
