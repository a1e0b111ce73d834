// Dunmarch: a side-scrolling mech battle.
#include "platform/window/presentation.h"
#include "scenes/game_setup.h"

int main(int argc, char** argv) {
  dm::InstallPresentation();
  return dm::RunGame(argc, argv, dunmarch::MakeGameSetup());
}
