#pragma once
// Loads the level table and the battle scene's layout, checks them, and
// registers the "maingame" scene. The development flags --level, --mode and
// --stand-in choose the battle that --scene maingame starts, as the level
// select will once it exists.
#include <string>

#include "platform/app/launch_options.h"

namespace dm {
class Engine;
}

namespace dunmarch {

// False with a message naming the file, row and field when content is
// broken, or naming the flag when a development flag is out of range.
bool SetUpBattle(dm::Engine& engine, const dm::LaunchOptions& options, std::string& error);

}  // namespace dunmarch
