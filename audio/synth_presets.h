#pragma once
// The game's sound effects, made from the synth's building blocks. Each
// returns a fresh mono signal peaking below full scale; the sound bank keeps
// them as clips once game_sounds.h has named them.
#include "platform/audio/synth.h"

namespace dunmarch::presets {

using dm::synth::Signal;

// A short, dry interface tick.
Signal Click();
// A bright two-note bell for a completed purchase.
Signal PurchaseChime();
// A rising sparkle for collecting a pickup.
Signal Pickup();
// Explosions: 0 a big deep blast, 1 a short sharp one, 2 a rumbling one with
// crackle, 3 a mid-sized burst. Other numbers wrap around.
constexpr int kExplosionVariants = 4;
Signal Explosion(int variant);
// The cannon's shot: a deep thump with a metallic clank of the breech.
Signal CannonThump();
// A steering rocket leaving its tube: a rising rush of air.
Signal RocketWhoosh();
// The flying gunner's plasma shot: a falling zap.
Signal GunnerShot();
// The flying bomb arming itself: two quick high beeps.
Signal BombArming();
// The spark walker's arc: a buzzing crackle of discharges.
Signal ArcCrackle();
// The flame walker's jet: a wavering roar with popping fuel.
Signal FlameRoar();
// The brute's hammer: a rising swish and a heavy iron blow.
Signal HammerSmash();
// A player's shot striking a robot: a hard tick and a short ring of plate.
Signal RobotHit();
// A blow through to the mech's hull: a deep thud, crunch and groan.
Signal MechHurt();
// A blow the mech's shield takes: a bright fizz and a wobbling hum.
Signal ShieldHit();
// The husk falling apart: its drive winding down and sputtering, plates clattering.
Signal HuskDeath();

}  // namespace dunmarch::presets
