#pragma once
// Input read from a script, so tests and `--replay FILE` runs can drive any
// screen frame by frame. One event per line, frames counted from 0:
//
//   # a tap on the fire pad, held for half a second
//   10 touch-down 1 1100 200
//   20 touch-move 1 1120 230
//   40 touch-up 1
//   50 mouse-down 640 360
//   51 mouse-up 640 360
//   60 key f12
//   70 key-down d      # held until its key-up
//   95 key-up d
//   100 pad-connect
//   101 pad-axis leftx 0.8
//   102 pad a
//   130 pad-disconnect
//
// Events: touch-down/touch-move FINGER X Y, touch-up FINGER [X Y],
// touch-cancel FINGER, mouse-move/mouse-down/mouse-up X Y, key NAME (pressed
// and released in that frame), key-down NAME, key-up NAME, wheel NOTCHES
// (positive scrolls up); gamepad: pad-connect [ID], pad-disconnect [ID],
// pad BUTTON (a tap), pad-down BUTTON, pad-up BUTTON, pad-axis AXIS VALUE
// (-1 to 1, y upward); the window: focus-lost, focus-gained.
// Positions are pixels from the lower-left corner: y counts up from the
// bottom of the window, as the input reads it.
//
// Events, keys, pad buttons and axes may be written in any case ("key
// Escape"); keys go by SDL's names, which may have words ("key-down left
// shift"). An unknown name of any kind is an error naming the file and line,
// so a script never runs with a line silently doing nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace dm {

class ScriptedInput {
 public:
  // Parses a script; on a bad line returns false and sets `error` to
  // "NAME:LINE: what is wrong".
  bool Parse(const std::string& text, const std::string& name, std::string& error);
  // Reads a plain file of at most kMaxFileBytes (never a folder, pipe or
  // device) and parses it. Errors name the file, with odd bytes escaped.
  bool LoadFile(const std::string& path, std::string& error);
  static constexpr size_t kMaxFileBytes = size_t{4} << 20;

  // Pushes the events of this frame into the input.
  void Feed(uint64_t frame, Input& input);
  // The last frame that has an event, or 0 for an empty script.
  uint64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
  size_t size() const { return events_.size(); }

 private:
  struct Timed {
    uint64_t frame;
    InputEvent event;
  };
  std::vector<Timed> events_;  // sorted by frame, stable
  size_t next_ = 0;
};

}  // namespace dm
