#pragma once
// Registers the flying bomb, the flying gunner and the cannon (FlyBomb,
// FlyGunner, Canon) with the enemy catalogue: how each reads its own fields
// and adds its component to a built robot.
namespace dunmarch {

void RegisterFlyersAndCannon();

}  // namespace dunmarch
