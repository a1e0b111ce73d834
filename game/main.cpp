// Dunmarch: a side-scrolling mech battle.
#include "game/game_setup.h"

int main(int argc, char** argv) {
  return dm::RunGame(argc, argv, dunmarch::MakeGameSetup());
}
