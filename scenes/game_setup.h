#pragma once
// How the game plugs into the engine's runtime: which scenes exist and which
// one the game opens with.
#include "platform/app/runtime.h"

namespace dunmarch {

dm::GameSetup MakeGameSetup();

}  // namespace dunmarch
