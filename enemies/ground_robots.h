#pragma once
// Registers the ground melee kinds (Melee_Big, Melee_Small, Zombie) with the
// catalogue: how each reads its own fields and adds its component.
namespace dunmarch {

void RegisterGroundRobots();

}  // namespace dunmarch
