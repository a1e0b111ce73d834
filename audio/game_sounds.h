#pragma once
// The game's synthesised sound effects by name, as content/audio/sounds.json
// refers to them:
//
//   "click", "purchase", "pickup", "explosion0" .. "explosion3",
//   "cannon_thump", "rocket_whoosh", "gunner_shot", "bomb_arming",
//   "arc_crackle", "flame_roar", "hammer_smash",
//   "shot_machinegun", "shot_shotgun", "shot_sniper", "shot_laser",
//   "shot_gauss", "shot_missile", "shot_saw" (a loop)
//
// Registers them with the shared sound bank; safe to call any number of times.
namespace dm {
class SoundBank;
}

namespace dunmarch {

void RegisterGameSounds();
// Adds them to `bank` (a benchmark's own bank, say).
void AddGameSounds(dm::SoundBank& bank);

}  // namespace dunmarch
