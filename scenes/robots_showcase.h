#pragma once
// Development: one scene per enemy type, "maingame_robot_<type>" (for
// example "maingame_robot_6" for the brute). The battle scene with the mech
// standing still and robots of that type spawned ahead of it and behind it
// through GenEnemy. They walk up and fight; after a few seconds the mech's
// gun answers the robot in front, so a run shows walking, attacking, being
// hit and dying, and new robots keep coming.
#include <memory>

namespace dm {
class Engine;
}

namespace dunmarch {

struct GameContent;
struct MaingameOptions;

void RegisterRobotShowcases(dm::Engine& engine, std::shared_ptr<const GameContent> content,
                            const MaingameOptions& options);

}  // namespace dunmarch
