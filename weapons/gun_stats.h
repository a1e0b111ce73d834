#pragma once
// The values every gun shares, read from its record's "gun" object
// (content/weapons/weapons.json) and held by the gun itself: `Gun` is a
// `GunStats`, and so is the record's `GunTuning`, so each field and its
// default are written here once. A kind's own fields have the same shape in
// the kind's own header (`ShotgunTuning`, ...).
namespace dunmarch {

struct GunStats {
  // What the second upgrade line sets (`Gun::ExtendProp`); -1: nothing.
  int extendPropType = -1;
  bool singleShot = false;
  float shootSpeed = 0.5f;  // seconds between shots
  float maxDis = 5.0f;
  float cirtRate = 0.0f;
  float mindamage = 0.8f;
  float maxdamage = 1.2f;
  float power = 1.0f;
  float radius = 0.5f;
  float spread = 0.0f;
  float shakePower = 0.1f;
  // The mech's arm motion on a shot (an index into its special arm clips; -1 none).
  int recoilAnim = 0;
};

}  // namespace dunmarch
