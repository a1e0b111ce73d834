/*
 * Counts frame intervals in fixed bins and reads percentiles back from the counts. NoteShownAt
 * turns moments into intervals for Note, and Summary formats the results.
 */
#include "platform/app/frame_intervals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dm {

void FrameIntervals::Note(std::chrono::steady_clock::duration interval) {
  const double ms = std::chrono::duration<double, std::milli>(interval).count();
  if (ms < 0.0) return;
  // 16.67 ms falls in bin 333, later reported as its middle, 16.675 ms. An interval of 250 ms is
  // held to the last bin, while longestMs_ keeps its true length.
  const int bin = std::min(static_cast<int>(ms / kBinMs), kBins - 1);
  ++bins_[static_cast<size_t>(bin)];
  ++count_;
  longestMs_ = std::max(longestMs_, ms);
}

void FrameIntervals::NoteShownAt(std::chrono::steady_clock::time_point now) {
  if (started_) Note(now - last_);
  started_ = true;
  last_ = now;
}

double FrameIntervals::PercentileMs(double share) const {
  if (count_ == 0) return 0.0;
  // The smallest interval with at least `share` of them at or below it.
  const auto wanted = static_cast<int64_t>(
      std::max(1.0, std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(count_))));
  // Walks up until enough intervals are counted: with 10 noted, a share of 0.95 wants all 10, and
  // a share of 0 still wants one.
  int64_t seen = 0;
  for (int bin = 0; bin < kBins; ++bin) {
    seen += bins_[static_cast<size_t>(bin)];
    // The bin's middle, but never past the longest noted.
    if (seen >= wanted) return std::min((bin + 0.5) * kBinMs, longestMs_);
  }
  return longestMs_;
}

std::string FrameIntervals::Summary() const {
  char text[160];
  std::snprintf(text, sizeof text,
                "median %.2f ms, 90%% within %.2f to %.2f ms, 99th %.2f ms, longest %.2f ms",
                PercentileMs(0.5), PercentileMs(0.05), PercentileMs(0.95), PercentileMs(0.99),
                longestMs_);
  return text;
}

}  // namespace dm
