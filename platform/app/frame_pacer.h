#pragma once
// Holds a frame rate cap with even spacing: each frame gets a start time one
// period after the last one's, not one period after whenever the last one
// happened to finish, so small oversleeps do not add up into a slower rate.
// A frame that ran later than a whole period starts the count again instead
// of rushing to catch up.
#include <chrono>

namespace dm {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Frames per second; 0 or less takes the cap off.
  void SetCap(int framesPerSecond);
  int cap() const { return cap_; }

  // When the next frame should start, asked once per frame as the last one
  // ends at `now`: a period after the last start, or now when that has
  // passed. With no cap, now.
  Clock::time_point NextStart(Clock::time_point now);
  // Waits until NextStart: sleeps most of the way, then yields the last
  // stretch, since a sleep may overshoot by a millisecond.
  void Wait();

 private:
  int cap_ = 0;
  Clock::duration period_{};
  Clock::time_point next_{};
  bool started_ = false;
};

}  // namespace dm
