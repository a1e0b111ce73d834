#pragma once
// Starts the engine from the command line and runs frames until the game
// quits, the window closes or the requested number of frames has run.
//
// A front end supplies frames: the windowed one pumps the window's events and
// measures real frame time; the headless one uses a fixed frame time and no
// devices. Both can capture the last frame when a renderer is plugged in.
#include <functional>
#include <memory>
#include <string>

#include "platform/app/launch_options.h"

namespace dm {

class Engine;

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Collects device events into the engine's input. Returns false when the
  // player closed the window.
  virtual bool PumpEvents(Engine& engine) = 0;
  // The length of the coming frame in seconds.
  virtual float NextFrameTime() = 0;
  // Waits, once the frame is drawn, until it is time to show it (a frame
  // cap); not counted as the game's work.
  virtual void WaitToShow() {}
  // Shows the drawn frame (window) or does nothing (headless).
  virtual void Present(Engine& /*engine*/) {}
  // Writes the last drawn frame to a PNG file.
  virtual bool Capture(Engine& engine, const std::string& path, std::string& error);
};

using FrontendFactory =
    std::function<std::unique_ptr<Frontend>(Engine&, const LaunchOptions&, std::string& error)>;

// The presentation layer registers how to open a window and how to draw
// headless; without it only the plain headless front end exists.
void SetWindowFrontendFactory(FrontendFactory factory);
void SetHeadlessFrontendFactory(FrontendFactory factory);

// A front end with a fixed frame time and no devices.
class HeadlessFrontend : public Frontend {
 public:
  explicit HeadlessFrontend(float frameTime) : frameTime_(frameTime) {}
  bool PumpEvents(Engine&) override { return true; }
  float NextFrameTime() override { return frameTime_; }

 private:
  float frameTime_;
};

struct GameSetup {
  std::string firstScene;
  // Registers scenes and loads content. Returns false with a message when the
  // game cannot start (a broken data file, say); the runtime prints it and
  // exits with status 1.
  std::function<bool(Engine&, const LaunchOptions&, std::string& error)> setUp;
};

// A started game, run one frame at a time by its host: RunGame's loop on the
// desktop, the browser's animation frame on the web (which has no blocking loop).
class GameRun {
 public:
  // Checks the options, opens the store and the front end and loads the first
  // scene. Null when the game cannot start; `status` then says why (1 or 2).
  static std::unique_ptr<GameRun> Start(const LaunchOptions& options, const GameSetup& setup,
                                        int& status);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;
  // Runs one frame; false once the run is over (the window closed, the game
  // quit, or the requested frames ran) and nothing more should be stepped.
  bool Step();
  // The screenshot, the scene's removal and the last save; the exit status.
  int Finish();
  Engine& engine();
  // Milliseconds the last Step spent running and drawing the frame (not
  // waiting for the next one): the game's own frame timer.
  double lastFrameMs() const;

 private:
  struct Parts;
  explicit GameRun(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

// Runs the game; returns the process exit status (0 ok, 1 failed to start or
// run, 2 bad command line).
int RunGame(int argc, char** argv, const GameSetup& setup);
// The same, for already parsed options (tests).
int RunGame(const LaunchOptions& options, const GameSetup& setup);

}  // namespace dm
