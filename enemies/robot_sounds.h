#pragma once
// The robots' sound effects: their numbers in content/audio/sounds.json,
// played through GlobalData::Play2DSound.
namespace dunmarch {

constexpr int kCannonThumpSound = 4;
constexpr int kRocketWhooshSound = 5;
constexpr int kGunnerShotSound = 6;
constexpr int kBombArmingSound = 7;
constexpr int kArcCrackleSound = 8;
constexpr int kFlameRoarSound = 9;
constexpr int kHammerSmashSound = 10;
// A player's weapon striking a robot, whatever the weapon and the robot.
constexpr int kRobotHitSound = 11;
constexpr int kHuskDeathSound = 14;

}  // namespace dunmarch
