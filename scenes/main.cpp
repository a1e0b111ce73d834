// Dunmarch: a side-scrolling mech battle.
#include "platform/window/presentation.h"
#include "scenes/game_setup.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/browser_host.h"
#endif

// Installs the presentation, then returns the game run's exit code, going through the browser host
// under Emscripten and natively elsewhere.
int main(int argc, char** argv) {
  dm::InstallPresentation();
#ifdef __EMSCRIPTEN__
  return dm::RunGameInBrowser(argc, argv, dunmarch::MakeGameSetup());
#else
  return dm::RunGame(argc, argv, dunmarch::MakeGameSetup());
#endif
}
