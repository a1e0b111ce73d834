#pragma once
// Plugs drawing into the runtime: registers the windowed front end (an SDL
// window with vsync, resizable, high-DPI aware, F11 or --fullscreen for full
// screen) and the headless one (a software renderer drawing into an
// off-screen surface, so --screenshot works without a display).
#include <SDL.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/app/runtime.h"

namespace dm {

void InstallPresentation();

// Draws into memory: what headless runs, tests and benchmarks draw through.
class OffscreenTarget {
 public:
  static std::unique_ptr<OffscreenTarget> Create(glm::ivec2 size, std::string& error);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Surface* surface() const { return surface_; }
  // The pixel at (x, y), origin top-left, as 0..255 RGBA.
  glm::ivec4 Pixel(int x, int y) const;

 private:
  OffscreenTarget(SDL_Surface* surface, SDL_Renderer* renderer)
      : surface_(surface), renderer_(renderer) {}
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

// The headless front end with a renderer: fixed frame time, no devices.
class OffscreenFrontend : public Frontend {
 public:
  static std::unique_ptr<Frontend> Create(Engine& engine, const LaunchOptions& options,
                                          std::string& error);
  ~OffscreenFrontend() override;
  bool PumpEvents(Engine&) override { return true; }
  float NextFrameTime() override { return frameTime_; }
  bool Capture(Engine& engine, const std::string& path, std::string& error) override;

 private:
  OffscreenFrontend(Engine& engine, std::unique_ptr<OffscreenTarget> target, float frameTime);
  Engine& engine_;
  std::unique_ptr<OffscreenTarget> target_;
  float frameTime_;
};

// Lower-case SDL key names as the game's input expects them ("f12", "space").
std::string KeyName(SDL_Keycode key);

}  // namespace dm
