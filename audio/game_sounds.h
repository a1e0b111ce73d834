#pragma once
// The game's synthesised sound effects by name, as content/audio/sounds.json
// refers to them:
//
//   "click", "purchase", "pickup", "explosion0" .. "explosion3",
//   "cannon_thump", "rocket_whoosh", "gunner_shot", "bomb_arming",
//   "arc_crackle", "flame_roar", "hammer_smash",
//   "robot_hit", "mech_hurt", "shield_hit", "husk_death",
//   "shot_machinegun", "shot_shotgun", "shot_sniper", "shot_laser",
//   "shot_gauss", "shot_missile", "shot_saw" (a loop)
//
// Registers them with the shared sound bank; safe to call any number of times.
// Content names them as "sound" things of the content check, defined from
// the same list, so a misspelt name is reported with the file and field.
namespace dm {
class ContentCheck;
class SoundBank;
}  // namespace dm

namespace dunmarch {

void RegisterGameSounds();
// Adds them to `bank` (a benchmark's own bank, say).
void AddGameSounds(dm::SoundBank& bank);
// Defines every name above as a "sound" that content may name.
void DefineGameSounds(dm::ContentCheck& check);

}  // namespace dunmarch
