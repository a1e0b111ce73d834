#pragma once
// The mech's seven shot sounds, one per weapon kind, made from the synth's
// building blocks like the other effects (synth_presets.h). They peak well
// under the explosions: a gun fires many times a second and must never
// drown the blasts it causes. Weapon records name them ("shot_shotgun", ...).
#include "platform/audio/synth.h"

namespace dunmarch::presets {

using dm::synth::Signal;

constexpr float kShotPeak = 0.28f;  // the loudest shot; explosions as played peak near 0.35

// A short, punchy crack with a low thump: fired eight times a second.
Signal ShotMachinegun();
// A wide blast with a falling roar, then the pump racked back and forth.
Signal ShotShotgun();
// A hard supersonic crack that echoes off into the distance.
Signal ShotSniper();
// A thin falling zap, light enough to layer twenty times a second.
Signal ShotLaser();
// A coil charging up in a rising whine, then a heavy electric slam.
Signal ShotGauss();
// The launcher's ignition pop and the missile's hiss leaving the tube.
Signal ShotMissile();
// The saw's motor and grinding teeth, one seamless loop played while it cuts.
Signal SawLoop();

}  // namespace dunmarch::presets
