#pragma once
// A fingerprint of where a battle stands: the mech (place, health, shield,
// weapon and rounds), the manager's counters and every robot's place and
// health, in the order the scene holds them. Two runs of the same battle
// with the same seed give the same number; any drift changes it.
#include <cstdint>

namespace dm {
class Engine;
}

namespace dunmarch {

uint64_t BattleStateHash(const dm::Engine& engine);

}  // namespace dunmarch
