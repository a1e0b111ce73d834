#pragma once
// The sound effects the game's code plays, by name. Each is the "clip" of a
// row of "effects" in content/audio/sounds.json; the start-up check reports
// any the file lacks (`kPlayedByCode`), so a row may move or go without a
// sound changing silently. Weapons name their shot sounds in their records.
#include <array>

namespace dunmarch::sounds {

inline constexpr const char* kClick = "click";        // buttons, windows, a dry weapon
inline constexpr const char* kPurchase = "purchase";  // the shop's purchases
// Each time one of the file's "explosions", at random.
inline constexpr const char* kExplosion = "explosion0";
inline constexpr const char* kPickup = "pickup";
// The robots'.
inline constexpr const char* kCannonThump = "cannon_thump";
inline constexpr const char* kRocketWhoosh = "rocket_whoosh";
inline constexpr const char* kGunnerShot = "gunner_shot";
inline constexpr const char* kBombArming = "bomb_arming";
inline constexpr const char* kArcCrackle = "arc_crackle";
inline constexpr const char* kFlameRoar = "flame_roar";
inline constexpr const char* kHammerSmash = "hammer_smash";
// A player's weapon striking a robot, whatever the weapon and the robot.
inline constexpr const char* kRobotHit = "robot_hit";
inline constexpr const char* kHuskDeath = "husk_death";
// The mech's: a blow that reaches the hull, and one the shield takes.
inline constexpr const char* kMechHurt = "mech_hurt";
inline constexpr const char* kShieldHit = "shield_hit";

inline constexpr std::array kPlayedByCode{kClick,       kPurchase,     kExplosion,  kPickup,
                                          kCannonThump, kRocketWhoosh, kGunnerShot, kBombArming,
                                          kArcCrackle,  kFlameRoar,    kHammerSmash};

}  // namespace dunmarch::sounds
