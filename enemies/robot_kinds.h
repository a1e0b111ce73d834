#pragma once
// Every robot kind the game knows, registered with the catalogue
// (`RobotKinds`) before it is read: the catalogue takes the names of its
// "kind" fields from there. Safe to call any number of times.
//
// Adding a kind: its registration line in its folder file's function
// (`RegisterGroundRobots`, `RegisterFlyersAndCannon`), or a new such
// function called from here.
namespace dunmarch {

void RegisterRobotKinds();

}  // namespace dunmarch
