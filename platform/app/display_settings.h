#pragma once
// How the player wants the window: vsync, a frame cap, full screen, and the
// window's last size and place (with the name of the monitor it was on, so a
// place on a monitor that is gone is not used). Kept in "display.txt" in the
// data folder, one "name value" line each; a bad line is logged and keeps
// its default, so a damaged file never stops the game.
#include <string>
#include <vector>

namespace dm {

struct DisplaySettings {
  static constexpr const char* kFileName = "display.txt";
  static constexpr int kCaps[] = {60, 120, 0};  // the choices, 0 = no cap

  bool vsync = true;
  int frameCap = 0;  // frames per second; 0: as fast as vsync (or the machine) allows
  bool fullscreen = false;
  // The window's last windowed place, kept while full screen too.
  bool placed = false;
  int x = 0;
  int y = 0;
  int width = 1280;
  int height = 720;
  std::string monitor;

  friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;

  std::string ToText() const;
  // Reads what `text` holds over the defaults; problems name the line.
  static DisplaySettings FromText(const std::string& text, std::vector<std::string>& problems);
  // The folder's file, or the defaults when there is none; problems are
  // logged as well.
  static DisplaySettings Load(const std::string& folder);
  bool Save(const std::string& folder, std::string& error) const;
};

// A monitor as the window system reports it: its name and its usable area.
struct Monitor {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct WindowPlace {
  bool centred = true;  // centred on `monitor`; x and y unused
  int monitor = 0;
  int x = 0;
  int y = 0;
  int width = 1280;
  int height = 720;
};

// Where the window opens: its saved place when the monitor it was on is
// still there (by name) and the window's middle still lies on it; otherwise
// centred on the first monitor at `size`. Either way no larger than that
// monitor, and never smaller than `least`.
WindowPlace ChooseWindowPlace(const DisplaySettings& saved, const std::vector<Monitor>& monitors,
                              int width, int height, int leastWidth, int leastHeight);

}  // namespace dm
