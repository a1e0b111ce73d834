// The frames a player notices most: keys pressed and held (walking,
// jumping, weapon keys, the wheel, a pad picked up), the windows opening and
// closing (the pause window and the exit question, "MECH DOWN" and its
// revive, the give-up question, the result with its counts) and the texts
// that change with them (rounds, the weapon's name, the other device's
// wording). The robots stay away (the spawner off), so what is counted is
// the input's and the windows' alone. The same round of events is played
// twice: the second must make no heap allocation of ours (nothing built per
// key, per window or per frame a window is up); the first round's figures,
// and SDL's, are printed. This program counts every allocation, so it runs
// apart from the other tests; DM_TRACE_ALLOCATIONS=1 prints a backtrace for
// each one counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "battle_ui/gui_manager.h"
#include "bench/battle_scene.h"
#include "bench/heap_counter.h"
#include "game/common.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/screen_picture.h"
#include "player/player.h"

namespace {

using dunmarch::Common;
using dunmarch::GuiManager;

dm::InputEvent Event(dm::InputEvent::Kind kind, const char* key = "") {
  dm::InputEvent e;
  e.kind = kind;
  e.key = key;
  return e;
}

class EventScript {
 public:
  EventScript(dm::Engine& engine, GuiManager& gui, dunmarch::Player& mech)
      : engine_(engine), gui_(gui), mech_(mech) {}

  // The script's events for frame `frame`, pushed before it runs: the round
  // twice, then a last fall given up to the result.
  void BeforeFrame(int at) {
    using K = dm::InputEvent::Kind;
    frame_ = at;
    if (at >= 2 * kRound) {
      if (at == 2 * kRound) Fall();
      Answer(at, false);
      if (at == releaseAt_) Release();
      return;
    }
    const int frame = at % kRound;
    // Keys: walk both ways, jump, the weapon keys and the wheel.
    Key(frame, 10, K::kKeyDown, "d");
    Key(frame, 40, K::kKeyUp, "d");
    Key(frame, 50, K::kKeyDown, "a");
    Key(frame, 80, K::kKeyUp, "a");
    Tap(frame, 90, "w");
    Tap(frame, 100, "2");
    Tap(frame, 110, "3");
    Tap(frame, 120, "e");
    Tap(frame, 130, "q");
    if (frame == 140) {
      dm::InputEvent wheel = Event(K::kMouseWheel);
      wheel.position.y = -1.0f;
      Push(wheel);
    }
    // The pause window, the exit question over it, and back to the fight.
    Tap(frame, 160, "escape");
    if (frame == 190) Click(gui_.exitGUI);
    if (frame == 220) Click(gui_.exitNoGUI);
    if (frame == 240) Click(gui_.resumeGUI);
    // A pad picked up: its wording on every text, its start pausing.
    if (frame == 260) {
      dm::InputEvent plug = Event(K::kPadConnected);
      plug.fingerId = 3;
      Push(plug);
    }
    Pad(frame, 270, "start");
    Pad(frame, 300, "start");
    Key(frame, 320, K::kKeyDown, "d");  // and the keys again
    Key(frame, 330, K::kKeyUp, "d");
    if (frame == 350 && GuiManager::controlphase != Common::FIGHT_STATS) Tap(frame, 350, "escape");
    // "MECH DOWN": the revive window, revived.
    if (frame == kFall) Fall();
    Answer(at, true);
    if (at == releaseAt_) Release();
  }

  static constexpr int kFall = 400;
  static constexpr int kRound = 720;
  static constexpr int kFrames = 2 * kRound + 420;

 private:
  void Push(const dm::InputEvent& e) { engine_.input().Push(e); }
  void Key(int frame, int at, dm::InputEvent::Kind kind, const char* key) {
    if (frame == at) Push(Event(kind, key));
  }
  void Tap(int frame, int at, const char* key) {
    Key(frame, at, dm::InputEvent::Kind::kKeyDown, key);
    Key(frame, at + 2, dm::InputEvent::Kind::kKeyUp, key);
  }
  void Pad(int frame, int at, const char* button) {
    Key(frame, at, dm::InputEvent::Kind::kPadButtonDown, button);
    Key(frame, at + 2, dm::InputEvent::Kind::kPadButtonUp, button);
  }

  void Fall() {
    mech_.isGod = false;
    // The shield takes the first blow whole; the second empties the health.
    mech_.UnderAttack(1.0e6f, glm::vec3(1.0f, 0.0f, 0.0f), 0.0f);
    mech_.UnderAttack(1.0e6f, glm::vec3(1.0f, 0.0f, 0.0f), 0.0f);
  }

  // The windows' buttons, each a second after its window shows.
  void Answer(int frame, bool revive) {
    const int phase = GuiManager::controlphase;
    if (phase != shownPhase_) {
      shownPhase_ = phase;
      shownAt_ = frame;
    }
    if (frame != shownAt_ + 60) return;
    if (phase == Common::IS_REVIVE_STATS) Click(revive ? gui_.reviveGUI : gui_.returnGUI);
    if (phase == Common::IS_GIVEUP_STATS) Click(gui_.giveUpYesGUI);
  }

  void Click(const dm::Ref<dm::ScreenPicture>& button) {
    const dm::ScreenPicture* picture = button.get();
    if (picture == nullptr) return;
    at_ = picture->GetScreenRect().center();
    dm::InputEvent down = Event(dm::InputEvent::Kind::kMouseDown);
    down.position = at_;
    Push(down);
    releaseAt_ = frame_ + 2;
  }

  void Release() {
    dm::InputEvent up = Event(dm::InputEvent::Kind::kMouseUp);
    up.position = at_;
    Push(up);
  }

  dm::Engine& engine_;
  GuiManager& gui_;
  dunmarch::Player& mech_;
  int shownPhase_ = -1;
  int shownAt_ = 0;
  int releaseAt_ = -1;
  int frame_ = 0;
  glm::vec2 at_{0.0f};
};

TEST(EventFrames, KeysWindowsAndTheirTextsAllocateNothingWhenTheyComeAgain) {
  dm_bench::BattleScene scene(glm::ivec2(1280, 720), "maingame", 0, 0);
  ASSERT_TRUE(scene.ok) << scene.error;
  dm::Engine& engine = scene.engine;
  dm::GameObject* spawner = engine.FindObject("EnemyCreater");
  dm::GameObject* guiObject = engine.FindObject("GuiManager");
  dm::GameObject* mechObject = engine.FindObject("Player");
  ASSERT_NE(spawner, nullptr);
  ASSERT_NE(guiObject, nullptr);
  ASSERT_NE(mechObject, nullptr);
  spawner->SetActive(false);
  EventScript script(engine, *guiObject->GetComponent<GuiManager>(),
                     *mechObject->GetComponent<dunmarch::Player>());
  const bool trace = std::getenv("DM_TRACE_ALLOCATIONS") != nullptr;
  std::map<int, int> framesIn;         // frames spent in each state, so none is skipped
  uint64_t ours[3] = {}, sdl[3] = {};  // by round: first, again, the ending
  for (int frame = 0; frame < EventScript::kFrames; ++frame) {
    script.BeforeFrame(frame);
    // The silent sound device's record of requests is the test's, not the game's.
    if (dm::SilentAudioDevice* silent = engine.Get<dm::AudioSystem>().silentDevice())
      silent->ClearEvents();
    dm_bench::SetAllocationTrace(trace && frame > 0);
    const uint64_t oursBefore = dm_bench::HeapAllocations();
    const uint64_t sdlBefore = dm_bench::SdlAllocations();
    engine.RunFrame(dm_bench::kBattleFrame);
    dm_bench::SetAllocationTrace(false);
    const uint64_t oursMade = dm_bench::HeapAllocations() - oursBefore;
    const uint64_t sdlMade = dm_bench::SdlAllocations() - sdlBefore;
    framesIn[GuiManager::controlphase] += 1;
    if (frame == 0) continue;
    if (oursMade + sdlMade > 0)
      std::printf("frame %d (state %d): %llu ours, %llu SDL's\n", frame, GuiManager::controlphase,
                  static_cast<unsigned long long>(oursMade),
                  static_cast<unsigned long long>(sdlMade));
    const int round = frame / EventScript::kRound;
    ours[round] += oursMade;
    sdl[round] += sdlMade;
  }
  std::printf(
      "after the first frame: first round %llu ours, %llu SDL's; again %llu ours, %llu SDL's; "
      "the ending %llu ours, %llu SDL's\n",
      static_cast<unsigned long long>(ours[0]), static_cast<unsigned long long>(sdl[0]),
      static_cast<unsigned long long>(ours[1]), static_cast<unsigned long long>(sdl[1]),
      static_cast<unsigned long long>(ours[2]), static_cast<unsigned long long>(sdl[2]));
  for (const int phase : {Common::PAUSED_STATS, Common::IS_EXIT_STATS, Common::IS_REVIVE_STATS,
                          Common::IS_GIVEUP_STATS, Common::RESULT_STATS})
    EXPECT_GT(framesIn[phase], 0) << "the script never reached state " << phase;
  EXPECT_EQ(ours[1], 0u) << "keys or windows allocate each time they come";
}

}  // namespace
