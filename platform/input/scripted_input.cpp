/*
 * Parse turns a script's text, one event a line, into a list of events each with its frame, and
 * Feed pushes those of the current frame into Input. The list is all or nothing: the first bad
 * line empties it and fills the error. Feed walks it with next_, which it only moves forward, so
 * it relies on Parse having sorted by frame and on being called with rising frame numbers, before
 * the BeginFrame that should apply the events.
 */
#include "platform/input/scripted_input.h"

#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>
#include <type_traits>

#include "platform/core/bounded_file.h"
#include "platform/core/log.h"
#include "platform/input/key_names.h"

namespace dm {

namespace {

// How Parse reads a touch or mouse line; the other verbs have branches of their own.
struct Verb {
  InputEvent::Kind kind;
  bool finger;
  int positionArgs;  // 0: none, 2: required, -2: optional
};

const std::map<std::string, Verb>& Verbs() {
  static const std::map<std::string, Verb> verbs = {
      {"touch-down", {InputEvent::Kind::kTouchDown, true, 2}},
      {"touch-move", {InputEvent::Kind::kTouchMove, true, 2}},
      {"touch-up", {InputEvent::Kind::kTouchUp, true, -2}},
      {"touch-cancel", {InputEvent::Kind::kTouchCancel, true, 0}},
      {"mouse-move", {InputEvent::Kind::kMouseMove, false, 2}},
      {"mouse-down", {InputEvent::Kind::kMouseDown, false, 2}},
      {"mouse-up", {InputEvent::Kind::kMouseUp, false, 2}},
  };
  return verbs;
}

// Names in a script may be typed in any case; the input's names are lower case.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The rest of the line without the spaces around it: a key's name may have
// words ("left shift").
std::string Rest(std::istringstream& in) {
  std::string rest;
  std::getline(in, rest);
  // The \r of a Windows line end is stripped as well, or it would become part of the key's name.
  const size_t first = rest.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return rest.substr(first, rest.find_last_not_of(" \t\r") - first + 1);
}

// Every number a script gives is bounded, so nothing downstream (a pixel
// rectangle, the shop's strip turned by the wheel) is handed a value that
// overflows when it becomes a whole number.
constexpr long long kMostFrame = 1LL << 40;
constexpr int kMostPixel = 100000;
constexpr int kMostNotches = 1000;
constexpr int kMostFinger = 63;
constexpr int kMostPad = 63;

// The next word as a number from lo to hi; false when it is missing, not
// a number, not finite or outside.
template <class T>
bool Bounded(std::istringstream& in, T lo, T hi, T& out) {
  std::string word;
  if (!(in >> word)) return false;
  // The word gets a stream of its own so that anything after the number is found: "12px" leaves
  // "p" and "1.5" read as a whole number leaves ".", and both fail. out is written only on
  // success.
  std::istringstream number(word);
  T value{};
  char more = 0;
  if (!(number >> value) || (number >> more)) return false;
  if constexpr (std::is_floating_point_v<T>) {
    // NaN compares false with both bounds, so the range test alone would let it through.
    if (!std::isfinite(value)) return false;
  }
  if (value < lo || value > hi) return false;
  out = value;
  return true;
}

std::string Range(long long lo, long long hi) {
  return " from " + std::to_string(lo) + " to " + std::to_string(hi);
}

}  // namespace

bool ScriptedInput::Parse(const std::string& text, const std::string& name, std::string& error) {
  events_.clear();
  next_ = 0;
  std::map<int, glm::vec2> fingerAt;  // a touch-up without a position lifts where the finger is
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  // Clearing the list also drops the good lines before the bad one, so a broken script never plays
  // in part.
  auto fail = [&](const std::string& what) {
    error = log::Printable(name) + ":" + std::to_string(lineNo) + ": " + what;
    events_.clear();
    return false;
  };
  while (std::getline(lines, line)) {
    ++lineNo;
    std::string content = line.substr(0, line.find('#'));
    std::istringstream in(content);
    std::string frameText, verb;
    if (!(in >> frameText)) continue;  // blank or comment
    size_t used = 0;
    long long frame = -1;
    try {
      frame = std::stoll(frameText, &used);
    } catch (...) {
      used = 0;
    }
    // stoll stops at the first odd character: "12a" sets used to 2, not 3, and fails here. A throw
    // sets used to 0, which no word matches since it has at least one character.
    if (used != frameText.size() || frame < 0 || frame > kMostFrame)
      return fail("frame must be a whole number" + Range(0, kMostFrame) + ", got \"" +
                  log::Printable(frameText) + "\"");
    if (!(in >> verb)) return fail("missing event after the frame number");
    const std::string typedVerb = verb;
    verb = Lower(verb);

    Timed timed{static_cast<uint64_t>(frame), InputEvent{}};
    const bool tap = verb == "key" || verb == "pad";
    if (verb == "key" || verb == "key-down" || verb == "key-up") {
      timed.event.kind = verb == "key-up" ? InputEvent::Kind::kKeyUp : InputEvent::Kind::kKeyDown;
      // Takes the whole rest of the line, so the check for extra words below finds nothing; stray
      // words make the key name unknown instead.
      const std::string typed = Rest(in);
      if (typed.empty()) return fail(verb + " needs a key name");
      timed.event.key = CanonicalKeyName(typed);
      if (timed.event.key.empty()) {
        return fail("unknown key \"" + log::Printable(typed) +
                    "\" (keys go by SDL's names: \"escape\", \"left shift\", \"a\")");
      }
    } else if (verb == "pad" || verb == "pad-down" || verb == "pad-up") {
      timed.event.kind =
          verb == "pad-up" ? InputEvent::Kind::kPadButtonUp : InputEvent::Kind::kPadButtonDown;
      if (!(in >> timed.event.key)) return fail(verb + " needs a button name");
      timed.event.key = Lower(timed.event.key);
      if (!Input::IsPadButtonName(timed.event.key))
        return fail("unknown pad button \"" + log::Printable(timed.event.key) + "\"");
    } else if (verb == "pad-axis") {
      timed.event.kind = InputEvent::Kind::kPadAxis;
      Input::PadAxis axis;
      if (!(in >> timed.event.key)) return fail("pad-axis needs an axis name and a value");
      timed.event.key = Lower(timed.event.key);
      if (!Input::PadAxisFromName(timed.event.key, axis))
        return fail("unknown pad axis \"" + log::Printable(timed.event.key) + "\"");
      if (!Bounded(in, -1.0f, 1.0f, timed.event.position.x))
        return fail("pad-axis needs a value from -1 to 1");
    } else if (verb == "pad-connect" || verb == "pad-disconnect") {
      timed.event.kind = verb == "pad-connect" ? InputEvent::Kind::kPadConnected
                                               : InputEvent::Kind::kPadDisconnected;
      // The number is optional: at the end of the line fingerId stays 0, so a bare pad-connect
      // means pad 0.
      if (in >> std::ws; !in.eof() && !Bounded(in, 0, kMostPad, timed.event.fingerId))
        return fail(verb + " takes a whole pad number" + Range(0, kMostPad));
    } else if (verb == "focus-lost" || verb == "focus-gained") {
      timed.event.kind =
          verb == "focus-lost" ? InputEvent::Kind::kFocusLost : InputEvent::Kind::kFocusGained;
    } else if (verb == "wheel") {
      timed.event.kind = InputEvent::Kind::kMouseWheel;
      if (!Bounded(in, float{-kMostNotches}, float{kMostNotches}, timed.event.position.y))
        return fail("wheel needs the notches turned, a number" +
                    Range(-kMostNotches, kMostNotches));
    } else {
      auto it = Verbs().find(verb);
      if (it == Verbs().end()) return fail("unknown event \"" + log::Printable(typedVerb) + "\"");
      const Verb& v = it->second;
      timed.event.kind = v.kind;
      if (v.finger && !Bounded(in, 0, kMostFinger, timed.event.fingerId))
        return fail(verb + " needs a finger number" + Range(0, kMostFinger));
      if (v.positionArgs != 0) {
        in >> std::ws;
        float x = 0.0f, y = 0.0f;
        // Only touch-up may leave the position out. For the others that need one, Bounded finds no
        // word and the line fails.
        if (in.eof() && v.positionArgs < 0) {
          timed.event.position = fingerAt[timed.event.fingerId];
        } else if (Bounded(in, float{-kMostPixel}, float{kMostPixel}, x) &&
                   Bounded(in, float{-kMostPixel}, float{kMostPixel}, y)) {
          timed.event.position = glm::vec2(x, y);
        } else {
          return fail(verb + " needs a position X Y, each" + Range(-kMostPixel, kMostPixel));
        }
      }
      // Mouse lines are left out because their fingerId is 0 and would move finger 0: touch-down 0
      // 100 200, a mouse-move, then touch-up 0 still lifts at (100, 200).
      if (v.finger) fingerAt[timed.event.fingerId] = timed.event.position;
      // A mouse press may name its button after the position ("right"); the
      // primary one by default.
      if ((v.kind == InputEvent::Kind::kMouseDown || v.kind == InputEvent::Kind::kMouseUp) &&
          (in >> std::ws, !in.eof())) {
        in >> timed.event.key;
        timed.event.key = Lower(timed.event.key);
        if (!Input::IsMouseButtonName(timed.event.key))
          return fail("unknown mouse button \"" + log::Printable(timed.event.key) +
                      "\" (left, right, middle, x1, x2)");
        // Input takes an empty key as the primary button; with "left" it would go to the name
        // list, where NamedDown does not look for it.
        if (timed.event.key == "left") timed.event.key.clear();
      }
    }
    std::string extra;
    if (in >> extra) {
      return fail("unexpected \"" + log::Printable(extra) + "\" at the end of the line");
    }
    events_.push_back(timed);
    if (tap) {
      // A tap lets go in the same frame, so the key is not left held.
      timed.event.kind = verb == "pad" ? InputEvent::Kind::kPadButtonUp : InputEvent::Kind::kKeyUp;
      events_.push_back(timed);
    }
  }
  // Lines may come in any frame order. The sort must be stable, since events of one frame have to
  // keep the script's order: a tap's release moved before its press would leave the key held.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
  return true;
}

// A file that cannot be read leaves the events loaded before in place; one that fails in Parse
// empties them.
bool ScriptedInput::LoadFile(const std::string& path, std::string& error) {
  const BoundedFile file = ReadBoundedFile(path, kMaxFileBytes, "a replay file");
  if (!file.ok()) {
    error = log::Printable(path) + ": " + file.why;
    return false;
  }
  return Parse(file.text, path, error);
}

// Events of frames passed over are dropped, not sent late: with events at 3, 5 and 5, Feed(5)
// skips the first, pushes two and ends with next_ at 3. A second call for frame 5 pushes nothing.
void ScriptedInput::Feed(uint64_t frame, Input& input) {
  while (next_ < events_.size() && events_[next_].frame < frame) ++next_;  // frames skipped
  while (next_ < events_.size() && events_[next_].frame == frame)
    input.Push(events_[next_++].event);
}

}  // namespace dm
