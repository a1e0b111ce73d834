// Three minutes of the endless battle (level 10) as a player meets it, every
// frame timed, at 1280x720 and 1920x1080: the autoplayer fights from the
// first frame through the big waves; at 100 s the mech falls, "MECH DOWN"
// runs its lead-in, the revive window stays up three seconds and the revive
// button is clicked; at 170 s it falls again, the give-up button and then
// the question's yes are clicked, and the result stays up to the end. The
// mech takes no harm outside the two falls, so every run plays the same
// three minutes. Reports the frames' p50, p99 and worst by the wall clock
// and by the thread's processor time (and which frame
// was worst, with what the battle was doing; and apart, the frames of a
// camera shake, whose zoom changes every frame), beside the references in
// battle_frame_bench.cpp when run with them (--benchmark_filter=Battle).
// One iteration is one battle; --benchmark_repetitions=5 gives the median
// of five.
//
// Also counts the heap allocations of every frame after the battle's first
// (ours and SDL's), and lists on stderr the frames that allocate, each with
// what the battle was doing; DM_TRACE_ALLOCATIONS=1 prints a backtrace for
// each allocation after the first frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "autoplay/auto_player.h"
#include "battle_ui/gui_manager.h"
#include "bench/battle_scene.h"
#include "bench/heap_counter.h"
#include "game/common.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/screen_picture.h"
#include "player/player.h"

namespace {

using dm_bench::BattleScene;
using dm_bench::kBattleFrame;
using dunmarch::Common;
using dunmarch::GuiManager;

constexpr int kEndlessLevel = 10;
constexpr int kFrames = 3 * 60 * 60;
constexpr int kFirstFall = 100 * 60;
constexpr int kSecondFall = 170 * 60;
constexpr int kReviveWindowFrames = 3 * 60;  // the window stays up this long
constexpr int kGiveUpWindowFrames = 2 * 60;
constexpr int kQuestionFrames = 60;

// What the battle was doing in a frame, for the report.
const char* PhaseName(int phase) {
  switch (phase) {
    case Common::FIGHT_STATS:
      return "fight";
    case Common::IS_REVIVE_STATS:
      return "revive window";
    case Common::IS_GIVEUP_STATS:
      return "give-up question";
    case Common::RESULT_STATS:
      return "result";
    case Common::PAUSED_STATS:
      return "paused";
    default:
      return "lead-in";
  }
}

// Drives the two falls and the windows' buttons by frame; clicks go in as a
// mouse's presses at the buttons' centres, so the windows take them as a
// player's.
class FallScript {
 public:
  FallScript(dm::Engine& engine, GuiManager& gui, dunmarch::Player& mech,
             dunmarch::AutoPlayer& player)
      : engine_(engine), gui_(gui), mech_(mech), player_(player) {}

  void BeforeFrame(int frame) {
    // Unharmed but for the falls: the autoplayer's luck never changes the script.
    const bool falling = frame >= kFirstFall && (frame < kFirstFall + 10 || frame >= kSecondFall);
    if (GuiManager::controlphase == Common::FIGHT_STATS && !falling) mech_.isGod = true;
    if (frame == kFirstFall || frame == kSecondFall) Fall();
    const bool inWindow = GuiManager::controlphase == Common::IS_REVIVE_STATS ||
                          GuiManager::controlphase == Common::IS_GIVEUP_STATS;
    // The autoplayer answers the revive window at once; here a player does, later.
    player_.setEnabled(!inWindow && frame < kSecondFall);
    if (GuiManager::controlphase == Common::IS_REVIVE_STATS && windowSince_ < 0)
      windowSince_ = frame;
    if (GuiManager::controlphase == Common::FIGHT_STATS) windowSince_ = -1;
    if (windowSince_ < 0) return;
    const int open = frame - windowSince_;
    if (frame < kSecondFall) {
      if (open == kReviveWindowFrames) Click(gui_.reviveGUI, frame);
    } else {
      if (open == kGiveUpWindowFrames) Click(gui_.returnGUI, frame);
      if (open == kGiveUpWindowFrames + kQuestionFrames) Click(gui_.giveUpYesGUI, frame);
    }
    if (frame == upAt_) Release();
  }

 private:
  void Fall() {
    mech_.isGod = false;
    // The shield takes the first blow whole; the second empties the health.
    mech_.UnderAttack(1.0e6f, glm::vec3(1.0f, 0.0f, 0.0f), 0.0f);
    mech_.UnderAttack(1.0e6f, glm::vec3(1.0f, 0.0f, 0.0f), 0.0f);
  }

  void Click(const dm::Ref<dm::ScreenPicture>& button, int frame) {
    const dm::ScreenPicture* picture = button.get();
    if (picture == nullptr) return;
    at_ = picture->GetScreenRect().center();
    dm::InputEvent down;
    down.kind = dm::InputEvent::Kind::kMouseDown;
    down.position = at_;
    engine_.input().Push(down);
    upAt_ = frame + 2;
  }

  void Release() {
    dm::InputEvent up;
    up.kind = dm::InputEvent::Kind::kMouseUp;
    up.position = at_;
    engine_.input().Push(up);
  }

  dm::Engine& engine_;
  GuiManager& gui_;
  dunmarch::Player& mech_;
  dunmarch::AutoPlayer& player_;
  int windowSince_ = -1;
  int upAt_ = -1;
  glm::vec2 at_{0.0f};
};

// The processor time this thread has used: beside the wall clock, a figure a
// busy machine's other work does not inflate.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct FrameRecord {
  double ms = 0.0;
  double cpuMs = 0.0;
  uint64_t ours = 0;
  uint64_t sdl = 0;
  int phase = 0;
  int robots = 0;
  bool zoomed = false;  // the camera off its size at rest (a shake)
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  const auto at = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

// The frames after the first that allocate, in runs of one phase, on stderr.
void ReportAllocations(const std::vector<FrameRecord>& frames, const std::string& size) {
  std::fprintf(stderr, "%s: frames after the first that allocate (ours, SDL's):\n", size.c_str());
  int shown = 0;
  for (size_t i = 1; i < frames.size(); ++i) {
    const FrameRecord& f = frames[i];
    if (f.ours + f.sdl == 0) continue;
    if (++shown > 60) continue;
    std::fprintf(stderr, "  frame %zu (%.1f s, %s, %d robots): %llu, %llu, %.2f ms\n", i,
                 static_cast<double>(i) / 60.0, PhaseName(f.phase), f.robots,
                 static_cast<unsigned long long>(f.ours), static_cast<unsigned long long>(f.sdl),
                 f.ms);
  }
  if (shown > 60) std::fprintf(stderr, "  ... and %d more\n", shown - 60);
}

void BM_BattleThreeMinutes(benchmark::State& state) {
  const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const bool trace = std::getenv("DM_TRACE_ALLOCATIONS") != nullptr;
  std::vector<FrameRecord> frames(kFrames);
  std::vector<double> times(kFrames);
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<BattleScene>(size, "maingame", kEndlessLevel, 0);
    dm::GameObject* guiObject = scene->engine.FindObject("GuiManager");
    dm::GameObject* mechObject = scene->engine.FindObject("Player");
    dunmarch::AutoPlayer* player =
        scene->ok ? dunmarch::AttachAutoPlayer(scene->engine, dunmarch::AutoPlayerSkill{}, 7, true)
                  : nullptr;
    if (player == nullptr || guiObject == nullptr || mechObject == nullptr) {
      state.SkipWithError("the endless battle cannot start");
      return;
    }
    FallScript script(scene->engine, *guiObject->GetComponent<GuiManager>(),
                      *mechObject->GetComponent<dunmarch::Player>(), *player);
    const dm::Camera* camera = scene->engine.Get<dm::Renderer>().mainCamera();
    const float restSize = camera != nullptr ? camera->orthographicSize() : 0.0f;
    state.ResumeTiming();
    for (int i = 0; i < kFrames; ++i) {
      script.BeforeFrame(i);
      // The headless sound device keeps a record of every sound for tests;
      // a desktop device keeps none.
      if (dm::SilentAudioDevice* silent = scene->engine.Get<dm::AudioSystem>().silentDevice())
        silent->ClearEvents();
      dm_bench::SetAllocationTrace(trace && i > 0);
      const uint64_t ours = dm_bench::HeapAllocations(), sdl = dm_bench::SdlAllocations();
      const double cpuStart = ThreadMs();
      const auto start = std::chrono::steady_clock::now();
      scene->engine.RunFrame(kBattleFrame);
      const auto end = std::chrono::steady_clock::now();
      const double cpuEnd = ThreadMs();
      dm_bench::SetAllocationTrace(false);
      FrameRecord& f = frames[static_cast<size_t>(i)];
      f.ms = std::chrono::duration<double, std::milli>(end - start).count();
      f.cpuMs = cpuEnd - cpuStart;
      f.ours = dm_bench::HeapAllocations() - ours;
      f.sdl = dm_bench::SdlAllocations() - sdl;
      f.phase = GuiManager::controlphase;
      f.robots = static_cast<int>(scene->engine.FindObjectsWithTag("Enemy").size());
      f.zoomed = camera != nullptr && camera->orthographicSize() != restSize;
      times[static_cast<size_t>(i)] = f.ms;
    }
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  const auto worst = std::max_element(times.begin(), times.end());
  const auto worstFrame = static_cast<size_t>(worst - times.begin());
  uint64_t allocs = 0, sdlAllocs = 0;
  int allocatingFrames = 0;
  bool revived = false, result = false;
  for (size_t i = 0; i < frames.size(); ++i) {
    revived = revived || frames[i].phase == Common::IS_REVIVE_STATS;
    result = result || frames[i].phase == Common::RESULT_STATS;
    if (i == 0) continue;
    allocs += frames[i].ours;
    sdlAllocs += frames[i].sdl;
    allocatingFrames += frames[i].ours + frames[i].sdl > 0 ? 1 : 0;
  }
  if (!revived || !result) {
    state.SkipWithError("the script did not reach the revive window and the result");
    return;
  }
  std::vector<double> still, zoomed, cpu;
  for (const FrameRecord& f : frames) {
    (f.zoomed ? zoomed : still).push_back(f.ms);
    cpu.push_back(f.cpuMs);
  }
  state.counters["cpuP50_ms"] = Percentile(cpu, 0.5);
  state.counters["cpuP99_ms"] = Percentile(cpu, 0.99);
  state.counters["cpuWorst_ms"] = *std::max_element(cpu.begin(), cpu.end());
  state.counters["p50_ms"] = Percentile(times, 0.5);
  state.counters["stillP50_ms"] = Percentile(still, 0.5);
  state.counters["shakenFrames"] = static_cast<double>(zoomed.size());
  state.counters["shakenP50_ms"] = Percentile(zoomed, 0.5);
  state.counters["p99_ms"] = Percentile(times, 0.99);
  state.counters["worst_ms"] = *worst;
  state.counters["worstFrame"] = static_cast<double>(worstFrame);
  state.counters["firstFrame_ms"] = times.front();
  state.counters["allocFrames"] = allocatingFrames;
  state.counters["allocs"] = static_cast<double>(allocs);
  state.counters["sdlAllocs"] = static_cast<double>(sdlAllocs);
  std::fprintf(stderr, "%dx%d: worst frame %zu (%.1f s, %s, %d robots) %.2f ms\n", size.x, size.y,
               worstFrame, static_cast<double>(worstFrame) / 60.0,
               PhaseName(frames[worstFrame].phase), frames[worstFrame].robots, *worst);
  ReportAllocations(frames, std::to_string(size.x) + "x" + std::to_string(size.y));
}
BENCHMARK(BM_BattleThreeMinutes)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
