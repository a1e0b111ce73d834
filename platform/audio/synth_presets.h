#pragma once
// Sound effects made from the synth's building blocks. Each returns a fresh
// mono signal peaking below full scale; SoundBank keeps them as clips.
#include "platform/audio/synth.h"

namespace dm::synth {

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

}  // namespace dm::synth
