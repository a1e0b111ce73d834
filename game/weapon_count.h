#pragma once
// How many weapons the mech can carry: the weapon records 1 to kWeaponCount
// (record 0 is the mech itself), the shop's strip, the keys 1 to 7. Adding a
// weapon starts here.
namespace dunmarch {

inline constexpr int kWeaponCount = 7;

}  // namespace dunmarch
