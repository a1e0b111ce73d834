#pragma once
// The mech's own sound effects: their numbers in content/audio/sounds.json,
// played through GlobalData::Play2DSound.
namespace dunmarch {

// A blow that reaches the hull.
constexpr int kMechHurtSound = 12;
// A blow the shield takes.
constexpr int kShieldHitSound = 13;

}  // namespace dunmarch
