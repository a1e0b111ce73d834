// Soak: the endless battle (level 10, mode 99) played headless for a number
// of game hours at a fixed frame time, driven by seeded random touches and
// clicks, drawing into an off-screen picture (1280x720 by default). Every simulated 10
// minutes it prints the peak memory so far; it fails if the peak at the end
// is more than 5 % above the peak after the first 10 minutes (a leak).
//
//   dm_soak [--hours H] [--seed S] [--size WxH] [--frame-time SECONDS] [--draw-every N]
//           [--screenshot FILE]
//
// --draw-every N draws one frame in N (default 1, every frame); the others
// run without a render target, so a long soak takes less time.
//
// A battle that leaves its scene (a lost battle's window taken to another
// scene) or stays frozen (a window left open) for a minute is started again;
// the count is printed.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "platform/app/launch_options.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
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

// Where the mech is: proof the battle moves on (0 when there is none).
float MechX(const dm::Engine& engine) {
  std::vector<dm::GameObject*> players = engine.FindObjectsWithTag("Player");
  return players.empty() ? 0.0f : players.front()->transform().position().x;
}

// Random play: a finger on the left half that holds for a while (moving),
// one on the right that drags and lets go (aiming and firing), and now and
// then a short tap or click anywhere (weapon panel, pause, windows).
class RandomPlayer {
 public:
  RandomPlayer(uint64_t seed, glm::ivec2 screen) : random_(seed), screen_(screen) {}

  void Frame(dm::Input& input) {
    // Mostly where the walk-right button sits, so the battle moves on and
    // new ground keeps being made; now and then anywhere on the left.
    if (!move_.down) forward_ = Chance(0.75);
    if (forward_) {
      Finger(input, move_, 1, 0.2f, 0.25f, 0.1f, 0.19f, 0.03, 30, 600);
    } else {
      Finger(input, move_, 1, 0.0f, 0.45f, 0.0f, 0.4f, 0.03, 5, 240);
    }
    Finger(input, aim_, 2, 0.55f, 1.0f, 0.0f, 0.6f, 0.03, 5, 240);
    Finger(input, tap_, 3, 0.0f, 1.0f, 0.0f, 1.0f, 0.01, 2, 6);
    Click(input);
  }

 private:
  struct Held {
    bool down = false;
    int framesLeft = 0;
    glm::vec2 at{0.0f};
  };

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  glm::vec2 Point(float x0, float x1, float y0, float y1) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    return glm::vec2((x0 + (x1 - x0) * u(random_)) * static_cast<float>(screen_.x),
                     (y0 + (y1 - y0) * u(random_)) * static_cast<float>(screen_.y));
  }
  void Push(dm::Input& input, dm::InputEvent::Kind kind, int finger, glm::vec2 at) {
    dm::InputEvent e;
    e.kind = kind;
    e.fingerId = finger;
    e.position = at;
    input.Push(e);
  }
  // A touch that lands with chance `p` per frame and is held from `shortest`
  // to `longest` frames, sometimes moving, inside the given screen fractions.
  void Finger(dm::Input& input, Held& f, int id, float x0, float x1, float y0, float y1, double p,
              int shortest, int longest) {
    if (!f.down) {
      if (!Chance(p)) return;
      f.down = true;
      f.framesLeft = std::uniform_int_distribution<int>(shortest, longest)(random_);
      f.at = Point(x0, x1, y0, y1);
      Push(input, dm::InputEvent::Kind::kTouchDown, id, f.at);
      return;
    }
    if (--f.framesLeft <= 0) {
      f.down = false;
      Push(input, dm::InputEvent::Kind::kTouchUp, id, f.at);
      return;
    }
    if (Chance(0.2)) {
      f.at = Point(x0, x1, y0, y1);
      Push(input, dm::InputEvent::Kind::kTouchMove, id, f.at);
    }
  }

  // Now and then a click somewhere, held for a few frames.
  void Click(dm::Input& input) {
    if (!click_.down) {
      if (!Chance(0.003)) return;
      click_.down = true;
      click_.framesLeft = std::uniform_int_distribution<int>(2, 5)(random_);
      click_.at = Point(0.0f, 1.0f, 0.0f, 1.0f);
      Push(input, dm::InputEvent::Kind::kMouseDown, 0, click_.at);
    } else if (--click_.framesLeft <= 0) {
      click_.down = false;
      Push(input, dm::InputEvent::Kind::kMouseUp, 0, click_.at);
    }
  }

  std::mt19937_64 random_;
  glm::ivec2 screen_;
  Held move_, aim_, tap_, click_;
  bool forward_ = true;
};

}  // namespace

int main(int argc, char** argv) {
  double hours = 1.0;
  uint64_t seed = 7;
  float frameTime = 1.0f / 60.0f;
  glm::ivec2 size{1280, 720};
  long long drawEvery = 1;
  std::string screenshot;  // the last frame, to look at
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--hours") hours = std::atof(value.c_str());
    if (flag == "--seed") seed = std::strtoull(value.c_str(), nullptr, 10);
    if (flag == "--frame-time") frameTime = static_cast<float>(std::atof(value.c_str()));
    if (flag == "--size") std::sscanf(value.c_str(), "%dx%d", &size.x, &size.y);
    if (flag == "--draw-every") drawEvery = std::atoll(value.c_str());
    if (flag == "--screenshot") screenshot = value;
  }
  if (!(hours > 0.0) || !(frameTime > 0.0f) || size.x < 64 || size.y < 64 || drawEvery < 1) {
    std::fprintf(stderr,
                 "usage: dm_soak [--hours H] [--seed S] [--size WxH] [--frame-time SECONDS] "
                 "[--draw-every N]\n");
    return 2;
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
  int restarts = 0, frozenFrames = 0;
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
    if (engine.currentScene() != "maingame" || frozenFrames > static_cast<int>(60.0f / frameTime)) {
      engine.time().setTimeScale(1.0f);
      engine.LoadSceneNow("maingame");
      frozenFrames = 0;
      ++restarts;
    }
    if (frame % framesPerMark != 0) continue;
    const long peak = PeakKiB();
    const long minutes = frame / framesPerMark * 10;
    if (baseline < 0) baseline = peak;
    worst = std::max(worst, peak);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "soak: %4ld game minutes  peak %7ld KiB  (%+.1f %% of the 10-minute peak)  "
        "%zu objects  %zu robots  mech at x %.0f  %d restarts  %.0f s\n",
        minutes, peak, 100.0 * (peak - baseline) / static_cast<double>(baseline),
        engine.objectCount(), engine.FindObjectsWithTag("Enemy").size(), MechX(engine), restarts,
        wall);
    std::fflush(stdout);
  }
  if (!screenshot.empty()) {
    if (renderer.target() == nullptr) renderer.AttachTarget(target->renderer());
    engine.RunFrame(frameTime);
    if (!renderer.CaptureNow(screenshot, error)) std::fprintf(stderr, "soak: %s\n", error.c_str());
  }
  renderer.DetachTarget();
  if (baseline < 0) {
    std::printf("soak: shorter than 10 game minutes; no memory figure\n");
    return 0;
  }
  const double growth = 100.0 * (worst - baseline) / static_cast<double>(baseline);
  std::printf("soak: peak %ld KiB after 10 minutes, %ld KiB at the end: %+.1f %% (limit +5 %%)\n",
              baseline, worst, growth);
  return growth > 5.0 ? 1 : 0;
}
