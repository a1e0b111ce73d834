#pragma once
// Holds a frame rate cap with even spacing: each frame is shown one period
// after the last one's time, not one period after whenever the last one
// happened to be shown, so small oversleeps do not add up into a slower
// rate. A frame ready later than that (by more than kSlack) is shown at
// once and the count starts again from it: catching up would follow a long
// interval with a short one.
#include <chrono>

#include "platform/app/frame_intervals.h"

namespace dm {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Frames per second; 0 or less takes the cap off.
  void SetCap(int framesPerSecond);
  int cap() const { return cap_; }

  // A frame ready this little past its time keeps the beat.
  static constexpr std::chrono::microseconds kSlack{1000};

  // When the frame ready at `now` should be shown, asked once per frame: a
  // period after the last one's time, or now when that has passed. With no
  // cap, now.
  Clock::time_point NextStart(Clock::time_point now);
  // Waits until NextStart: sleeps most of the way, then spins the last
  // stretch, since a sleep may overshoot by a millisecond. The spin never
  // yields: on a busy machine a yield gave the processor away for
  // milliseconds (waits ended 3 ms late one time in twenty).
  void Wait();
  // For the run's closing log line: the times between the ends of the
  // waits (the beat the cap holds), and how late each wait ended past its
  // frame's time (a sleep's overshoot, a busy machine).
  const FrameIntervals& beats() const { return beats_; }
  const FrameIntervals& lateness() const { return lateness_; }

 private:
  int cap_ = 0;
  Clock::duration period_{};
  Clock::time_point next_{};
  bool started_ = false;
  FrameIntervals beats_;
  FrameIntervals lateness_;
};

}  // namespace dm
