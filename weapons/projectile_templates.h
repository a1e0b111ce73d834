#pragma once
// The templates of the player's projectiles, from their records' values: the
// machine gun's bullet and the launcher's missile. Both fly on `layer` (the
// battle's player-shot layer) without gravity, nose along their forward.
#include "platform/core/template.h"

namespace dunmarch {

struct ProjectileTuning;

// The pictures the player's shots are drawn with (the battle loads them first).
inline constexpr const char* kPlayerBulletArt = "weapons/bullet.png";
inline constexpr const char* kMissileArt = "weapons/missile.png";

dm::Template MakePlayerBulletTemplate(const ProjectileTuning& tuning, int layer);
dm::Template MakeMissileTemplate(const ProjectileTuning& tuning, int layer);

}  // namespace dunmarch
