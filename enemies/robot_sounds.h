#pragma once
// The robots' sound effects: their numbers in content/audio/sounds.json,
// played through GlobalData::Play2DSound.
namespace dunmarch {

constexpr int kCannonThumpSound = 4;
constexpr int kRocketWhooshSound = 5;
constexpr int kGunnerShotSound = 6;
constexpr int kBombArmingSound = 7;

}  // namespace dunmarch
