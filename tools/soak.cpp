// Soak: the endless battle (level 10, mode 99) played headless for a number
// of game hours at a fixed frame time, driven by seeded random keys and
// mouse (the desktop's controls), drawing into an off-screen picture (1280x720 by default). Every
// simulated 10 minutes it prints the peak memory so far; it fails if the peak at the end is more
// than 5 % above the peak after the first 10 minutes (a leak).
//
//   dm_soak [--hours H] [--seed S] [--size WxH] [--frame-time SECONDS] [--draw-every N]
//           [--screenshot FILE]
//
// --draw-every N draws one frame in N (default 1, every frame); the others
// run without a render target, so a long soak takes less time.
//
// A battle that leaves its scene (a lost battle's window taken to another
// scene) or stays frozen (a window left open) for a minute is started again;
// both counts are printed, with how far the mech got.
//
// The content and art are found as the game finds them ($DUNMARCH_CONTENT,
// beside the program, the installed data, or from the build tree the
// source's); the first line says where.
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <string>

#include "game/content_paths.h"
#include "platform/app/atomic_file.h"
#include "platform/app/launch_options.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/render/textures.h"
#include "platform/store/kv_store.h"
#include "platform/window/presentation.h"
#include "scenes/game_setup.h"

namespace {

// Peak resident memory of this process so far, in KiB.
long PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Resident memory now, in KiB: beside the peak, it tells a lasting growth
// from a passing high moment.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Heap bytes the program holds now (not what the allocator keeps), in KiB:
// what a leak makes grow.
long HeapInUseKiB() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

// Where the mech is: proof the battle moves on (0 when there is none).
float MechX(const dm::Engine& engine) {
  std::vector<dm::GameObject*> players = engine.FindObjectsWithTag("Player");
  return players.empty() ? 0.0f : players.front()->transform().position().x;
}

// Random play as a desktop player plays, with the keyboard and the mouse
// (the desktop's control set; the game reads no touches on this platform):
// a walking key held for a while, mostly forward so the battle moves on and
// new ground keeps being made; jumps; the left button held to fire toward
// the pointer as it moves; now and then a weapon key, the wheel, a short
// click anywhere (windows, the weapon panel) and the pause key.
class RandomPlayer {
 public:
  RandomPlayer(uint64_t seed, glm::ivec2 screen) : random_(seed), screen_(screen) {}

  void Frame(dm::Input& input) {
    Walk(input);
    if (Chance(0.01)) Tap(input, "space");
    Fire(input);
    if (Chance(0.002)) Tap(input, kWeaponKeys[Whole(0, 8)]);
    if (Chance(0.001)) Wheel(input);
    if (Chance(0.0005)) Tap(input, Chance(0.5) ? "escape" : "p");
  }

 private:
  static constexpr const char* kWeaponKeys[] = {"1", "2", "3", "4", "5", "6", "7", "q", "e"};

  struct Held {
    bool down = false;
    int framesLeft = 0;
    glm::vec2 at{0.0f};
    const char* key = "";
  };

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  int Whole(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  glm::vec2 Point(float x0, float x1, float y0, float y1) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    return glm::vec2((x0 + (x1 - x0) * u(random_)) * static_cast<float>(screen_.x),
                     (y0 + (y1 - y0) * u(random_)) * static_cast<float>(screen_.y));
  }
  static void Push(dm::Input& input, dm::InputEvent::Kind kind, glm::vec2 at = glm::vec2(0.0f),
                   const std::string& key = "") {
    dm::InputEvent e;
    e.kind = kind;
    e.position = at;
    e.key = key;
    input.Push(e);
  }
  void Tap(dm::Input& input, const std::string& key) {
    Push(input, dm::InputEvent::Kind::kKeyDown, {}, key);
    Push(input, dm::InputEvent::Kind::kKeyUp, {}, key);
  }
  void Wheel(dm::Input& input) {
    Push(input, dm::InputEvent::Kind::kMouseWheel, {0.0f, Chance(0.5) ? 1.0f : -1.0f});
  }

  // Forward ("d") three times in four, held 0.5 to 10 s; else back ("a")
  // briefly or standing still.
  void Walk(dm::Input& input) {
    if (walk_.down) {
      if (--walk_.framesLeft > 0) return;
      walk_.down = false;
      Push(input, dm::InputEvent::Kind::kKeyUp, {}, walk_.key);
      return;
    }
    if (!Chance(0.05)) return;
    const bool forward = Chance(0.75);
    if (!forward && Chance(0.5)) return;  // stands still a while
    walk_.down = true;
    walk_.key = forward ? "d" : "a";
    walk_.framesLeft = forward ? Whole(30, 600) : Whole(5, 240);
    Push(input, dm::InputEvent::Kind::kKeyDown, {}, walk_.key);
  }

  // The left button: pressed with chance 0.03 a frame, held 2 to 240 frames,
  // the pointer moving now and then. A short press is a click on whatever
  // is under it (a window's button, the pause button).
  void Fire(dm::Input& input) {
    if (!fire_.down) {
      if (!Chance(0.03)) return;
      fire_.down = true;
      fire_.framesLeft = Whole(2, 240);
      fire_.at = Point(0.0f, 1.0f, 0.0f, 1.0f);
      Push(input, dm::InputEvent::Kind::kMouseMove, fire_.at);
      Push(input, dm::InputEvent::Kind::kMouseDown, fire_.at);
      return;
    }
    if (--fire_.framesLeft <= 0) {
      fire_.down = false;
      Push(input, dm::InputEvent::Kind::kMouseUp, fire_.at);
      return;
    }
    if (Chance(0.2)) {
      fire_.at = Point(0.0f, 1.0f, 0.0f, 1.0f);
      Push(input, dm::InputEvent::Kind::kMouseMove, fire_.at);
    }
  }

  std::mt19937_64 random_;
  glm::ivec2 screen_;
  Held walk_, fire_;
};

constexpr double kLeastHours = 0.001;
constexpr double kMostHours = 10000.0;
constexpr double kLeastFrameTime = 0.001;
constexpr double kMostFrameTime = 1.0;
constexpr long long kMostDrawEvery = 1000000;

int Refuse(const std::string& why) {
  std::fprintf(stderr, "soak: %s\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double hours = 1.0;
  uint64_t seed = 7;
  float frameTime = 1.0f / 60.0f;
  glm::ivec2 size{1280, 720};
  long long drawEvery = 1;
  std::string screenshot;  // the last frame, to look at
  // Every flag and the screenshot's target are checked before the soak
  // starts: a soak that ran for hours on a mistyped flag's defaults, or ran
  // no frame at all, is hours lost. One line and status 2, as the game.
  for (int i = 1; i < argc; i += 2) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return Refuse(flag + " needs a value");
    const std::string value = argv[i + 1];
    const auto bad = [&](const std::string& wanted) {
      return Refuse("bad value for " + flag + ": \"" + dm::log::Printable(value) + "\" (" + wanted +
                    ")");
    };
    double real = 0.0;
    long long whole = 0;
    if (flag == "--hours") {
      if (!dm::ParseRealValue(value, kLeastHours, kMostHours, real))
        return bad("game hours from 0.001 to 10000");
      hours = real;
    } else if (flag == "--seed") {
      if (!dm::ParseWholeValue(value, 0, std::numeric_limits<long long>::max(), whole))
        return bad("a whole number from 0");
      seed = static_cast<uint64_t>(whole);
    } else if (flag == "--frame-time") {
      if (!dm::ParseRealValue(value, kLeastFrameTime, kMostFrameTime, real))
        return bad("seconds from 0.001 to 1");
      frameTime = static_cast<float>(real);
    } else if (flag == "--size") {
      if (!dm::ParseSizeValue(value, size)) return bad("WxH, each from 64 to 8192 pixels");
    } else if (flag == "--draw-every") {
      if (!dm::ParseWholeValue(value, 1, kMostDrawEvery, whole))
        return bad("a whole number of frames from 1 to 1000000");
      drawEvery = whole;
    } else if (flag == "--screenshot") {
      std::string why;
      if (!dm::CheckWritableTarget(value, why)) return bad(dm::log::Printable(why));
      screenshot = value;
    } else {
      return Refuse("unknown flag " + dm::log::Printable(flag) +
                    " (flags: --hours --seed --size --frame-time --draw-every --screenshot)");
    }
  }
  dm::log::SetQuiet(true);
  dm::Engine engine;
  engine.random().Seed(seed);
  dm::LaunchOptions options;
  options.headless = true;
  options.level = 10;  // the endless battle
  options.mode = 99;
  options.seed = seed;
  options.frameTime = frameTime;
  std::string error;
  if (!dunmarch::MakeGameSetup().setUp(engine, options, error)) {
    std::fprintf(stderr, "soak: the game cannot start: %s\n", error.c_str());
    return 1;
  }
  std::printf("soak: %s\n", dunmarch::ContentSearch().Describe().c_str());
  std::printf("soak: %s\n", dm::Textures::ArtSearch().Describe().c_str());
  auto target = dm::OffscreenTarget::Create(size, error);
  if (!target) {
    std::fprintf(stderr, "soak: %s\n", error.c_str());
    return 1;
  }
  // A returning player's battle: the first battle's help page is not the
  // subject of a soak.
  engine.store().SetInt("RetardLookPlayTut", 1);
  dm::Renderer& renderer = engine.Get<dm::Renderer>();
  renderer.AttachTarget(target->renderer());
  engine.LoadSceneNow("maingame");

  const long long framesPerMark = static_cast<long long>(600.0 / frameTime + 0.5);
  const long long frames = static_cast<long long>(hours * 3600.0 / frameTime + 0.5);
  RandomPlayer player(seed, size);
  long baseline = -1, worst = 0;
  long heapAtBaseline = -1, heapAtEnd = -1;  // heap in use, KiB
  int leftScene = 0, frozen = 0, frozenFrames = 0;
  float farthest = 0.0f;  // the mech's largest x in the last 10 minutes
  const auto start = std::chrono::steady_clock::now();
  std::printf(
      "soak: %.2f game hours, %lld frames of %.4f s, drawing 1 in %lld at %dx%d, seed %llu\n",
      hours, frames, frameTime, drawEvery, size.x, size.y, static_cast<unsigned long long>(seed));
  for (long long frame = 1; frame <= frames; ++frame) {
    player.Frame(engine.input());
    const bool draw = frame % drawEvery == 0;
    if (draw && renderer.target() == nullptr) renderer.AttachTarget(target->renderer());
    if (!draw && renderer.target() != nullptr) renderer.DetachTarget();
    engine.RunFrame(frameTime);
    frozenFrames = engine.time().timeScale() == 0.0f ? frozenFrames + 1 : 0;
    farthest = std::max(farthest, MechX(engine));
    const bool left = engine.currentScene() != "maingame";
    if (left || frozenFrames > static_cast<int>(60.0f / frameTime)) {
      ++(left ? leftScene : frozen);
      engine.time().setTimeScale(1.0f);
      engine.LoadSceneNow("maingame");
      frozenFrames = 0;
    }
    if (frame % framesPerMark != 0) continue;
    const long peak = PeakKiB();
    const long minutes = frame / framesPerMark * 10;
    if (baseline < 0) {
      baseline = peak;
      heapAtBaseline = HeapInUseKiB();
    }
    heapAtEnd = HeapInUseKiB();
    worst = std::max(worst, peak);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "soak: %4ld game minutes  peak %7ld KiB  (%+.1f %% of the 10-minute peak)  "
        "now %7ld KiB, heap in use %7ld KiB  "
        "%zu objects  %zu robots  mech at x %.0f (farthest %.0f)  restarts: %d left, %d frozen  "
        "%.0f s\n",
        minutes, peak, 100.0 * (peak - baseline) / static_cast<double>(baseline), ResidentKiB(),
        HeapInUseKiB(), engine.objectCount(), engine.FindObjectsWithTag("Enemy").size(),
        MechX(engine), farthest, leftScene, frozen, wall);
    farthest = 0.0f;
    std::fflush(stdout);
  }
  bool shotFailed = false;
  if (!screenshot.empty()) {
    if (renderer.target() == nullptr) renderer.AttachTarget(target->renderer());
    engine.RunFrame(frameTime);
    if (!renderer.CaptureNow(screenshot, error)) {
      std::fprintf(stderr, "soak: the screenshot failed: %s\n", error.c_str());
      shotFailed = true;
    }
  }
  renderer.DetachTarget();
  if (baseline < 0) {
    std::printf("soak: shorter than 10 game minutes; no memory figure\n");
    return shotFailed ? 1 : 0;
  }
  const double growth = 100.0 * (worst - baseline) / static_cast<double>(baseline);
  std::printf("soak: peak %ld KiB after 10 minutes, %ld KiB at the end: %+.1f %% (limit +5 %%)\n",
              baseline, worst, growth);
  // Not a limit: a steady climb here is memory the battle keeps for good.
  std::printf("soak: heap in use %ld KiB after 10 minutes, %ld KiB at the last mark: %+.1f %%\n",
              heapAtBaseline, heapAtEnd,
              100.0 * (heapAtEnd - heapAtBaseline) / static_cast<double>(heapAtBaseline));
  return growth > 5.0 || shotFailed ? 1 : 0;
}
