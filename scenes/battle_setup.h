#pragma once
// Registers the "maingame" scene (and its effects showcase) on the content
// read at start-up. The development flags --level, --mode and
// --stand-in choose the battle that --scene maingame starts, as the level
// select will once it exists.
#include <memory>
#include <string>

#include "platform/app/launch_options.h"
#include "scenes/game_content.h"

namespace dm {
class Engine;
}

namespace dunmarch {

// False with a message naming the flag when a development flag is out of range.
bool SetUpBattle(dm::Engine& engine, const dm::LaunchOptions& options,
                 std::shared_ptr<const GameContent> content, std::string& error);

}  // namespace dunmarch
