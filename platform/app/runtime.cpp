/*
 * Carries one run from the command line to the exit status. GameRun::Start gathers the engine,
 * front end, replay and frame counts into one Parts, Step advances it by a frame and Finish closes
 * it down. A host calls Start, then Step until it returns false, then Finish, where the screenshot
 * and the last save are made. Front end factories are looked up inside Start, so they have to be
 * registered before it. Quit signals are caught by RunGame alone; a host that steps a GameRun
 * itself gets no handlers from here.
 */
#include "platform/app/runtime.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/app/app_services.h"
#include "platform/app/atomic_file.h"
#include "platform/app/frame_intervals.h"
#include "platform/app/store_notice.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/scripted_input.h"
#include "platform/store/kv_store.h"

namespace dm {

namespace {
// SIGTERM and SIGINT end the run the way closing the window does: the loop
// stops after the frame, the scene is taken down and the store saved. The
// handler only notes the signal; a second one ends the process at once.
volatile std::sig_atomic_t quitSignal = 0;

// Storing to a volatile sig_atomic_t is about all a handler may portably do, so the logging and
// teardown wait for QuitSignalled.
void NoteQuitSignal(int signal) {
  quitSignal = signal;
}

void CatchQuitSignals() {
  // Clears a signal left from an earlier run in the same process, which would otherwise end the
  // new run at its first step.
  quitSignal = 0;
  struct sigaction action {};
  action.sa_handler = NoteQuitSignal;
  sigemptyset(&action.sa_mask);
  // The default action comes back as the handler is entered, separately for each signal: two
  // SIGINTs end the process, while a SIGINT followed by a SIGTERM is merely noted twice.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool QuitSignalled() {
  if (quitSignal == 0) return false;
  log::Warn(std::string(quitSignal == SIGINT ? "interrupted" : "asked to end") +
            "; quitting as when the window closes");
  return true;
}

// A static inside a function is built on first use, so registering works even from another file's
// static initialiser. Until then the factory is an empty function, which Start tests for.
FrontendFactory& WindowFactory() {
  static FrontendFactory factory;
  return factory;
}
FrontendFactory& HeadlessFactory() {
  static FrontendFactory factory;
  return factory;
}
}  // namespace

bool Frontend::Capture(Engine&, const std::string&, std::string& error) {
  error = "this front end has no renderer to capture from";
  return false;
}

void SetWindowFrontendFactory(FrontendFactory factory) {
  WindowFactory() = std::move(factory);
}
void SetHeadlessFrontendFactory(FrontendFactory factory) {
  HeadlessFactory() = std::move(factory);
}

int RunGame(int argc, char** argv, const GameSetup& setup) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<LaunchOptions> options = ParseLaunchOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "dunmarch: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    const std::string folder =
        options->dataDir.empty() ? AppServices::DefaultDataFolder() : options->dataDir;
    std::fputs(LaunchHelp(folder).c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::printf("%s\n", VersionLine().c_str());
    return 0;
  }
  return RunGame(*options, setup);
}

// Members are destroyed in reverse order, so the front end goes before the engine it was created
// with.
struct GameRun::Parts {
  LaunchOptions options;
  ScriptedInput replay;
  Engine engine;
  std::unique_ptr<Frontend> frontend;
  int64_t frames = 0;
  int64_t frame = 0;
  double lastFrameMs = 0.0;   // the game's own work in the last frame
  double frameMsTotal = 0.0;  // over every frame, for the closing log line
  FrameIntervals shown;       // between frames shown, for the same line
};

GameRun::GameRun(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
GameRun::~GameRun() = default;
Engine& GameRun::engine() {
  return parts_->engine;
}

// `status` is set ahead of each stage, so an early return already carries the right code: 2 for a
// bad replay or screenshot path, 1 for trouble while starting, 2 again for an unknown scene, 0 at
// the end.
std::unique_ptr<GameRun> GameRun::Start(const LaunchOptions& options, const GameSetup& setup,
                                        int& status) {
  // Everything the command line names is checked before the game starts.
  status = 2;
  std::string error;
  auto parts = std::make_unique<Parts>();
  parts->options = options;
  if (!options.replay.empty() && !parts->replay.LoadFile(options.replay, error)) {
    std::fprintf(stderr, "dunmarch: bad replay: %s\n", error.c_str());
    return nullptr;
  }
  if (!options.screenshot.empty() && !CheckWritableTarget(options.screenshot, error)) {
    std::fprintf(stderr, "dunmarch: bad value for --screenshot: %s\n",
                 log::Printable(error).c_str());
    return nullptr;
  }
  status = 1;
  std::string dataDir =
      options.dataDir.empty() ? AppServices::DefaultDataFolder() : options.dataDir;
  // A folder that can't be made (or is a file) leaves the progress in memory
  // with a notice on screen: the game starts either way.
  std::error_code ec;
  // create_directories returns true only if it made a folder, so a new one is narrowed to its
  // owner and an existing one keeps its permissions.
  if (std::filesystem::create_directories(dataDir, ec)) {
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, ec);
  }
  log::SetTerminalLevel(options.verbose ? log::Level::kDebug : log::Level::kWarning);
  if (options.dataDir.empty() && AppServices::DataFolderIsFallback()) {
    std::error_code here;
    const std::string shown = std::filesystem::absolute(dataDir, here).lexically_normal().string();
    log::Warn("neither HOME nor XDG_DATA_HOME is set: saved data goes to " + log::Printable(shown) +
              " (--data-dir picks another folder)");
  }
  const std::string logFile = dataDir + "/dunmarch.log";
  if (!log::OpenRotated(logFile, kOldLogsKept, error)) {
    log::Warn(error + "; logging to the terminal only");
  }
  log::Info(VersionLine() + " starting");
  log::Info("saved progress: " + log::Printable(dataDir) +
            "/progress.db; log: " + log::Printable(logFile) +
            " (earlier runs: dunmarch.log.1 to ." + std::to_string(kOldLogsKept) + ")");
  std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(dataDir + "/progress.db");

  Engine& engine = parts->engine;
  engine.random().Seed(
      options.seed != 0
          ? options.seed
          : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  AppConfig config;
  config.screenSize = options.size;
  config.dataFolder = dataDir;
  // A run with its own data folder keeps its cache there too.
  config.cacheFolder =
      options.dataDir.empty() ? AppServices::DefaultCacheFolder() : dataDir + "/cache";
  config.allowOpenLinks = !options.headless;
  config.touchScreen = options.touch;
  engine.SetApp(std::make_unique<AppServices>(config));
  engine.SetStore(std::move(store));

  FrontendFactory& factory = options.headless ? HeadlessFactory() : WindowFactory();
  // A registered factory wins in either mode. Without one, a headless run falls back to the plain
  // front end and a windowed run fails.
  if (factory) {
    parts->frontend = factory(engine, options, error);
  } else if (options.headless) {
    parts->frontend = std::make_unique<HeadlessFrontend>(options.frameTime);
  } else {
    error = "this build cannot open a window; run with --headless";
  }
  if (!parts->frontend) {
    log::Error(error);
    return nullptr;
  }
  // Only a windowed run reaches for the speakers; headless stays on the silent device.
  if (!options.headless) engine.Get<AudioSystem>().OpenSpeakers();

  if (setup.setUp && !setup.setUp(engine, options, error)) {
    log::Error(error);
    return nullptr;
  }
  std::string scene = options.scene.empty() ? setup.firstScene : options.scene;
  // Can be asked only after setUp, which registers the scenes.
  if (!engine.HasScene(scene)) {
    log::Error("no scene named \"" + log::Printable(scene) + "\"");
    status = 2;
    return nullptr;
  }
  AddStoreNotice(engine);
  engine.LoadSceneNow(scene);
  // Zero counts as not given: 10 runs 10 frames, while 0 or -1 means one frame headless and no
  // limit in a window.
  parts->frames = options.frames > 0 ? options.frames : (options.headless ? 1 : -1);
  status = 0;
  return std::unique_ptr<GameRun>(new GameRun(std::move(parts)));
}

bool GameRun::Step() {
  Parts& p = *parts_;
  if (p.frames >= 0 && p.frame >= p.frames) return false;
  const float frameTime = p.frontend->NextFrameTime();
  if (QuitSignalled() || !p.frontend->PumpEvents(p.engine)) return false;
  // Fed after the real events and before RunFrame, so scripted input reaches the frame with its
  // number, counted from 0, however long frames take.
  p.replay.Feed(static_cast<uint64_t>(p.frame), p.engine.input());
  using Clock = std::chrono::steady_clock;
  const auto begun = Clock::now();
  p.engine.RunFrame(frameTime);
  const auto drawn = Clock::now();
  p.frontend->WaitToShow();
  const auto showing = Clock::now();
  p.frontend->Present(p.engine);
  const auto shown = Clock::now();
  p.shown.NoteShownAt(shown);
  // Leaves out the wait: 5 ms in RunFrame, 9 ms waiting and 2 ms in Present count as 7 ms.
  p.lastFrameMs =
      std::chrono::duration<double, std::milli>((drawn - begun) + (shown - showing)).count();
  p.frameMsTotal += p.lastFrameMs;
  ++p.frame;
  if (p.engine.quitRequested()) return false;
  // With a limit of 1 the first Step already returns false although its frame was run and shown,
  // so false does not mean that no frame ran.
  return p.frames < 0 || p.frame < p.frames;
}

double GameRun::lastFrameMs() const {
  return parts_->lastFrameMs;
}

int GameRun::Finish() {
  Parts& p = *parts_;
  // A quit before the first frame leaves the count at 0, and the average would divide by zero.
  if (p.frame > 0) {
    log::Info(std::to_string(p.frame) + " frames, " +
              std::to_string(p.frameMsTotal / static_cast<double>(p.frame)) +
              " ms of the game's work each on average");
  }
  // How evenly a window showed its frames: the frame cap's beat, and what
  // the renderer's own presenting adds to it.
  if (!p.options.headless && p.shown.count() > 0)
    log::Info("frame intervals, each frame shown: " + p.shown.Summary());
  std::string error;
  int status = 0;
  // Captured while the scene is still loaded. A failure changes the status, but the save below
  // still runs.
  if (!p.options.screenshot.empty()) {
    if (p.frontend->Capture(p.engine, p.options.screenshot, error)) {
      log::Info("wrote screenshot " + p.options.screenshot);
    } else {
      log::Error("screenshot failed: " + log::Printable(error));
      status = 1;
    }
  }
  // The scene's removal hooks store progress too: they run before the last save.
  p.engine.UnloadScene();
  if (!p.engine.store().Save()) {
    log::Error("progress was not saved: " + log::Printable(p.engine.store().trouble()));
    status = 1;
  }
  return status;
}

int RunGame(const LaunchOptions& options, const GameSetup& setup) {
  // Installed before Start, so a signal during loading is held until the first Step, which ends
  // the run through Finish and its save.
  CatchQuitSignals();
  int status = 0;
  std::unique_ptr<GameRun> run = GameRun::Start(options, setup, status);
  if (!run) return status;
  while (run->Step()) {
  }
  return run->Finish();
}

}  // namespace dm
