/*
 * Stores the window settings as short text lines and works out where the window opens. Load reads
 * the file with a size limit and hands its text to FromText, which starts from the defaults and
 * overwrites them line by line; Save sends ToText's output through the atomic writer. What ToText
 * writes must stay readable by FromText, so a new setting needs a branch in both.
 * ChooseWindowPlace then checks the saved place against the monitors present now.
 */
#include "platform/app/display_settings.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/app/atomic_file.h"
#include "platform/core/bounded_file.h"
#include "platform/core/log.h"

namespace dm {

namespace {

constexpr size_t kLargestFile = 4096;
// Windows larger than any monitor made are a damaged file, not a wish.
constexpr int kLargestSide = 16384;
// Together with kLargestSide this keeps sums such as x + width / 2 far from integer overflow.
// Negative places are allowed, since a monitor can lie left of or above the main one.
constexpr int kFarthestPlace = 65536;

// Accepts a value only when the whole text is a number in range, so "60fps" and an empty string
// both fail. `out` is untouched on failure, which is how a bad line leaves the setting as it was.
bool ReadInt(const std::string& value, int lo, int hi, int& out) {
  int v = 0;
  const char* end = value.data() + value.size();
  auto [at, ec] = std::from_chars(value.data(), end, v);
  if (ec != std::errc() || at != end || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ReadBool(const std::string& value, bool& out) {
  if (value != "on" && value != "off") return false;
  out = value == "on";
  return true;
}

const char* OnOff(bool on) {
  return on ? "on" : "off";
}

}  // namespace

std::string DisplaySettings::ToText() const {
  std::ostringstream out;
  out << "vsync " << OnOff(vsync) << "\n";
  out << "frame-cap " << frameCap << "\n";
  out << "fullscreen " << OnOff(fullscreen) << "\n";
  // The monitor's name is written only along with a place, because it has no use without one.
  if (placed) {
    out << "window " << x << " " << y << " " << width << " " << height << "\n";
    if (!monitor.empty()) out << "monitor " << monitor << "\n";
  }
  return out.str();
}

DisplaySettings DisplaySettings::FromText(const std::string& text,
                                          std::vector<std::string>& problems) {
  DisplaySettings s;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // Splits at the first space only, so "monitor Left Screen" keeps the name "Left Screen". A
    // line without a space gets an empty value, which the branches below refuse.
    const size_t space = line.find(' ');
    const std::string name = line.substr(0, space);
    const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    bool ok = false;
    if (name == "vsync") {
      ok = ReadBool(value, s.vsync);
    } else if (name == "fullscreen") {
      ok = ReadBool(value, s.fullscreen);
    } else if (name == "frame-cap") {
      // The range alone isn't enough: 90 passes ReadInt but isn't one of kCaps, so the line is
      // reported and the cap stays.
      int cap = 0;
      ok = ReadInt(value, 0, 1000, cap) &&
           std::find(std::begin(kCaps), std::end(kCaps), cap) != std::end(kCaps);
      if (ok) s.frameCap = cap;
    } else if (name == "window") {
      std::istringstream parts(value);
      std::string px, py, pw, ph, extra;
      parts >> px >> py >> pw >> ph >> extra;
      // Parsed into a copy so the four numbers count together or not at all. "window 10 20 0 720"
      // fails at the width, after x and y were already written to the copy. A fifth word lands in
      // `extra` and fails the line too.
      DisplaySettings w = s;
      ok = extra.empty() && ReadInt(px, -kFarthestPlace, kFarthestPlace, w.x) &&
           ReadInt(py, -kFarthestPlace, kFarthestPlace, w.y) &&
           ReadInt(pw, 1, kLargestSide, w.width) && ReadInt(ph, 1, kLargestSide, w.height);
      if (ok) {
        s = w;
        s.placed = true;
      }
    } else if (name == "monitor") {
      ok = !value.empty() && value.size() <= 200;
      if (ok) s.monitor = value;
    }
    // Still false for a name that no branch knows, so unknown settings are reported like bad
    // values.
    if (!ok) {
      problems.push_back(std::string(kFileName) + " line " + std::to_string(number) + ": \"" +
                         log::Printable(line) + "\" is not understood; kept the default");
    }
  }
  return s;
}

DisplaySettings DisplaySettings::Load(const std::string& folder) {
  if (folder.empty()) return {};
  const std::string path = folder + "/" + kFileName;
  // No link is followed and a pipe planted under the name can't hang the start.
  const BoundedFile file =
      ReadBoundedFile(path, kLargestFile, "a display settings file", Links::kRefuse);
  // No file yet is the normal first start, so it passes without a warning.
  if (file.result == BoundedFile::Result::kMissing) return {};
  if (!file.ok()) {
    log::Warn(log::Printable(path) + ": " + file.why + "; the window starts as new");
    return {};
  }
  std::vector<std::string> problems;
  DisplaySettings s = FromText(file.text, problems);
  for (const std::string& p : problems) log::Warn(p);
  return s;
}

bool DisplaySettings::Save(const std::string& folder, std::string& error) const {
  // Having no folder counts as success, so the caller doesn't log a failure on each save.
  if (folder.empty()) return true;
  return WriteFileAtomically(folder + "/" + kFileName, ToText(), error);
}

WindowPlace ChooseWindowPlace(const DisplaySettings& saved, const std::vector<Monitor>& monitors,
                              int width, int height, int leastWidth, int leastHeight) {
  WindowPlace place;
  place.width = width;
  place.height = height;
  int on = -1;
  if (saved.placed) {
    // The middle decides the monitor, so a window may hang over an edge. At x 1500 and 1280 wide
    // the middle is 2140, which belongs to a second monitor starting at 1920, not to the first.
    const int midX = saved.x + saved.width / 2;
    const int midY = saved.y + saved.height / 2;
    for (size_t i = 0; i < monitors.size(); ++i) {
      const Monitor& m = monitors[i];
      const bool named = saved.monitor.empty() || m.name == saved.monitor;
      const bool inside =
          midX >= m.x && midX < m.x + m.width && midY >= m.y && midY < m.y + m.height;
      if (named && inside) {
        on = static_cast<int>(i);
        break;
      }
    }
  }
  if (on >= 0) {
    place.centred = false;
    place.monitor = on;
    place.x = saved.x;
    place.y = saved.y;
    place.width = saved.width;
    place.height = saved.height;
  } else if (saved.placed) {
    log::Info("the window's saved place is on a monitor that is gone; it opens centred");
  }
  // Guards the index below: place.monitor is 0 when no match was found, which is valid only if
  // there is a monitor.
  if (monitors.empty()) return place;
  const Monitor& m = monitors[static_cast<size_t>(place.monitor)];
  // The least size wins over the monitor's: a least width of 960 on an 800 wide monitor gives 960.
  place.width = std::max(std::min(place.width, m.width), leastWidth);
  place.height = std::max(std::min(place.height, m.height), leastHeight);
  // On a monitor at 0 and 1920 wide, a 1280 wide window saved at x 1000 moves to 640. When the
  // window is wider than the monitor, the inner max keeps the upper bound from falling below the
  // lower one, which std::clamp requires.
  if (!place.centred) {
    // Kept whole on its monitor (a monitor that shrank since).
    place.x = std::clamp(place.x, m.x, std::max(m.x, m.x + m.width - place.width));
    place.y = std::clamp(place.y, m.y, std::max(m.y, m.y + m.height - place.height));
  }
  return place;
}

}  // namespace dm
