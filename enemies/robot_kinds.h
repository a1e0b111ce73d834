#pragma once
// Every robot kind the game knows, registered with the catalogue
// (`RobotKinds`) before it is read: the catalogue takes the names of its
// "kind" fields from there. Safe to call any number of times.
//
// Adding a kind: its class in enemies/ (an `Enemy`), and beside it, in its
// own .cpp, the reader of the fields only it has, its set-up (the step that
// adds its component to a built robot) and its `...Kind()` returning
// `RobotKind{read, add}`; then one line in `RegisterRobotKinds`
// (robot_kinds.cpp).
namespace dunmarch {

void RegisterRobotKinds();

}  // namespace dunmarch
