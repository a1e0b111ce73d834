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

}  // namespace dunmarch::presets
