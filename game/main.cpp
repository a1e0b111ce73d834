// Dunmarch: a side-scrolling mech battle.
#include "game/game_setup.h"
#include "platform/window/presentation.h"

int main(int argc, char** argv) {
  dm::InstallPresentation();
  return dm::RunGame(argc, argv, dunmarch::MakeGameSetup());
}
