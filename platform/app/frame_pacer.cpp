/*
 * Spaces frames evenly under a cap: NextStart decides when a frame is due, and Wait sleeps and
 * spins until then and records the result.
 */
#include "platform/app/frame_pacer.h"

#include <thread>

namespace dm {

namespace {
constexpr auto kSpinBefore = std::chrono::microseconds(1500);
}  // namespace

void FramePacer::SetCap(int framesPerSecond) {
  cap_ = framesPerSecond > 0 ? framesPerSecond : 0;
  period_ =
      cap_ > 0
          ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap_))
          : Clock::duration{};
  // The next frame starts a new beat, so the old schedule doesn't carry over to the new period.
  started_ = false;
}

FramePacer::Clock::time_point FramePacer::NextStart(Clock::time_point now) {
  if (cap_ == 0) return now;
  if (!started_) {
    started_ = true;
    next_ = now;
    return now;
  }
  // With a 10 ms period, a frame due at 10 but ready at 10.4 is shown at once and the next stays
  // due at 20. Ready at 12, it restarts the beat and the next is due at 22.
  next_ += period_;
  // Late (a long frame, a stall, a load): shown now, counted from now.
  if (now > next_ + kSlack) next_ = now;
  return next_ > now ? next_ : now;
}

void FramePacer::Wait() {
  if (cap_ == 0) return;
  const Clock::time_point start = NextStart(Clock::now());
  if (start - Clock::now() > kSpinBefore) std::this_thread::sleep_until(start - kSpinBefore);
  Clock::time_point now = Clock::now();
  while (now < start) now = Clock::now();
  lateness_.Note(now - start);
  beats_.NoteShownAt(now);
}

}  // namespace dm
