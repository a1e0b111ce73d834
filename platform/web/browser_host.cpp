#include "platform/web/browser_host.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/app_services.h"
#include "platform/app/store_notice.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/store/kv_store.h"

namespace dm {

namespace {

// The one running game; the page's callbacks reach it here.
GameRun*& Running() {
  static GameRun* run = nullptr;
  return run;
}

// Copies the save folder to IndexedDB (the page's dmSaveToBrowser). A failed
// copy (quota, storage taken away) comes back through dm_web_storage_refused.
void SaveToBrowser() {
  EM_ASM({
    if (typeof dmSaveToBrowser == 'function') dmSaveToBrowser();
  });
}

// Tells the page which scene shows, what the top of the screen says about
// saving, the facts the game states, and each frame's own time and the
// scene's game time (which stands still while the game is paused): its
// loading cover, tests and the frame figures read them.
void ReportFrame(GameRun& run) {
  static std::string shown;
  const std::string& scene = run.engine().currentScene();
  if (scene != shown) {
    shown = scene;
    EM_ASM(
        {
          if (typeof dmScene == 'function') dmScene(UTF8ToString($0));
        },
        scene.c_str());
  }
  static std::string said;
  const std::string notice =
      StoreNotice::TextFor(run.engine().store(), run.engine().app().systemLanguage());
  if (notice != said) {
    said = notice;
    EM_ASM(
        {
          if (typeof dmNotice == 'function') dmNotice(UTF8ToString($0));
        },
        notice.c_str());
  }
  static uint64_t factsSent = 0;
  const AppServices& app = run.engine().app();
  if (app.factsChanged() != factsSent) {
    factsSent = app.factsChanged();
    for (const auto& [name, value] : app.facts()) {
      EM_ASM(
          {
            if (typeof dmFact == 'function') dmFact(UTF8ToString($0), $1);
          },
          name.c_str(), static_cast<double>(value));
    }
  }
  EM_ASM(
      {
        if (typeof dmFrame == 'function') dmFrame($0, $1);
      },
      run.lastFrameMs(), run.engine().time().timeSinceLevelLoad());
}

void StepFrame(void*) {
  GameRun* run = Running();
  if (run == nullptr) return;
  const bool more = run->Step();
  ReportFrame(*run);
  if (more) return;
  emscripten_cancel_main_loop();
  const int status = run->Finish();
  SaveToBrowser();
  log::Info("the game ended (status " + std::to_string(status) + ")");
  Running() = nullptr;
  delete run;
}

}  // namespace

int RunGameInBrowser(int argc, char** argv, const GameSetup& setup) {
  // Content, art and fonts are in the preloaded data at these places (the
  // Latin faces at their desktop paths; the Chinese one cut down to the
  // characters of the game's texts).
  setenv("DUNMARCH_CONTENT", "/content", 0);
  setenv("DUNMARCH_ART", "/art", 0);
  setenv("DUNMARCH_FONT_CJK", "/fonts/wqy-microhei-subset.ttf", 0);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<LaunchOptions> options = ParseLaunchOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "dunmarch: %s\n", error.c_str());
    return 2;
  }
  if (options->dataDir.empty()) options->dataDir = kBrowserSaveFolder;
  int status = 0;
  std::unique_ptr<GameRun> run = GameRun::Start(*options, setup, status);
  if (!run) return status;
  run->engine().store().SetAfterCommit(SaveToBrowser);
  // What the start itself committed (a first start's values, a store mended
  // from its good copy) came before the hook: copy it out now.
  SaveToBrowser();
  Running() = run.release();
  // 0: at the browser's own frame rate (requestAnimationFrame).
  emscripten_set_main_loop_arg(StepFrame, nullptr, 0, 0);
  return 0;
}

}  // namespace dm

extern "C" {

// The page became hidden (0) or visible again (1): the battle pauses and the
// sound holds, as when a desktop window loses focus.
EMSCRIPTEN_KEEPALIVE void dm_web_visibility(int visible) {
  dm::GameRun* run = dm::Running();
  if (run == nullptr) return;
  dm::InputEvent in;
  in.kind = visible != 0 ? dm::InputEvent::Kind::kFocusGained : dm::InputEvent::Kind::kFocusLost;
  run->engine().input().Push(in);
}

// The page is going away or hidden: save what is unsaved, then copy it out.
EMSCRIPTEN_KEEPALIVE void dm_web_flush() {
  dm::GameRun* run = dm::Running();
  if (run != nullptr) run->engine().store().Save();
  dm::SaveToBrowser();
}

// IndexedDB refused a copy: the player is told progress is not kept.
EMSCRIPTEN_KEEPALIVE void dm_web_storage_refused() {
  dm::GameRun* run = dm::Running();
  if (run == nullptr) return;
  run->engine().store().SetTrouble("the browser refused to keep progress (storage is off or full)");
}

}  // extern "C"
