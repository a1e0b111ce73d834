/*
 * Builds the sound effects sample by sample from oscillators, seeded noise and filters, with no
 * recorded audio. An effect sizes its buffer in seconds, fills it in a loop over time t, scales it
 * to a chosen peak with Normalize and then softens both ends with FadeEdges. Glide supplies the
 * pitch and cutoff sweeps, Decay the dying envelopes, and the explosions share one routine driven
 * by a table of shapes. Generators and filters are locals that carry state from sample to sample,
 * so samples must be made in order. Nothing is kept between calls, and the noise seeds are
 * constants, so a repeated call gives the same sound.
 */
#include "audio/synth_presets.h"

#include <cmath>

namespace dunmarch::presets {

using namespace dm::synth;

namespace {

constexpr float kEffectPeak = 0.89f;  // about -1 dBFS, room for mixing several at once

// One row of tuning for Explosion. The frequencies must be above zero because Glide divides by the
// starting one and raises the ratio to a power.
struct ExplosionShape {
  float seconds;
  float thumpFrom, thumpTo, thumpTau;  // the low body: Hz and decay
  float cutoffFrom, cutoffTo;          // the noise's low-pass sweep, Hz
  // Decay of the filtered noise; the rumble under it uses 1.6 times this value and the crackle's
  // fading level twice it, so changing it stretches all three.
  float noiseTau;
  float crackle;  // chance per millisecond of a crackle pop
  uint32_t seed;
};

// The row's position is the variant number. Raising kExplosionVariants without adding a row would
// leave a zeroed shape that lasts zero seconds.
constexpr ExplosionShape kExplosions[kExplosionVariants] = {
    {1.8f, 90.0f, 32.0f, 0.35f, 5000.0f, 180.0f, 0.45f, 0.0f, 11u},
    {0.7f, 150.0f, 50.0f, 0.09f, 9000.0f, 400.0f, 0.14f, 0.0f, 23u},
    {2.2f, 70.0f, 28.0f, 0.5f, 2600.0f, 110.0f, 0.75f, 0.25f, 37u},
    {1.2f, 110.0f, 40.0f, 0.2f, 6500.0f, 260.0f, 0.28f, 0.08f, 41u},
};

// Exponential glide from `from` to `to` as `t` runs 0..1.
float Glide(float from, float to, float t) {
  // Equal steps of t give equal pitch ratios: 2000 to 1100 passes about 1483 at the halfway point,
  // not 1550. A t above 1 runs on past the target, which is why callers whose sweep ends before
  // the sound does clamp it.
  return from * std::pow(to / from, t);
}

}  // namespace

Signal Click() {
  Signal s(Frames(0.06f));
  Oscillator tone(Wave::kSine);
  Noise noise(7);
  OnePoleHighPass bright(2500.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The 0.06 here is the buffer length in seconds; change both together or the pitch fall will
    // stop short or overshoot.
    const float body = tone.Next(Glide(2000.0f, 1100.0f, t / 0.06f)) * Decay(t, 0.008f);
    const float tick = bright.Process(noise.Next()) * Decay(t, 0.0015f);
    s[i] = body * 0.8f + tick * 0.6f;
  }
  Normalize(s, 0.5f);  // interface sounds sit under the battle
  FadeEdges(s, 0.0005f);
  return s;
}

namespace {
// A bell: a few partials, the higher ones dying sooner.
void AddBell(Signal& s, float start, float frequency, float tau, float gain) {
  // Multiples of the base frequency. The upper two are slightly off whole numbers, which makes the
  // tone sound like struck metal rather than an organ note.
  constexpr float kRatios[] = {1.0f, 2.0f, 3.01f, 4.23f};
  constexpr float kLevels[] = {1.0f, 0.35f, 0.15f, 0.08f};
  const size_t first = Frames(start);
  for (int p = 0; p < 4; ++p) {
    Oscillator osc(Wave::kSine);
    const float f = frequency * kRatios[p];
    // Partials get the full tau, then a half, a third and a quarter: 0.12 s becomes 0.12, 0.06,
    // 0.04 and 0.03.
    const float partialTau = tau / (1.0f + static_cast<float>(p));
    // The bell rings to the end of the buffer and is added to what is there, so bells overlap; a
    // start past the end adds nothing.
    for (size_t i = first; i < s.size(); ++i) {
      const float t = static_cast<float>(i - first) / kRate;
      const float attack = std::min(1.0f, t / 0.002f);
      s[i] += osc.Next(f) * kLevels[p] * gain * attack * Decay(t, partialTau);
    }
  }
}
}  // namespace

Signal PurchaseChime() {
  // Starts as silence because AddBell adds to the samples instead of setting them.
  Signal s(Frames(1.0f), 0.0f);
  AddBell(s, 0.0f, NoteFrequency(83), 0.12f, 0.6f);   // B5
  // Enters while the first bell still rings. The gains set only the balance of the two, since
  // Normalize decides the final level.
  AddBell(s, 0.09f, NoteFrequency(88), 0.35f, 1.0f);  // E6
  Normalize(s, 0.7f);
  FadeEdges(s, 0.002f);
  return s;
}

Signal Pickup() {
  constexpr float kNotes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  constexpr float kStep = 0.045f;
  Signal s(Frames(0.34f));
  Oscillator osc(Wave::kSquare);
  osc.setPulseWidth(0.25f);
  OnePoleLowPass soft(5000.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Picks the note by time: at 0.1 s, 0.1 / 0.045 is 2.2, so note 2. From 0.135 s the clamp
    // holds the last note and keeps the index inside the array.
    const int note = std::min(3, static_cast<int>(t / kStep));
    // Full level through the first three notes; the decay clock starts with the fourth, so only
    // that one rings out.
    const float env =
        std::min(1.0f, t / 0.003f) * (t < 3 * kStep ? 1.0f : Decay(t - 3 * kStep, 0.07f));
    s[i] = soft.Process(osc.Next(NoteFrequency(kNotes[note]))) * env;
  }
  Normalize(s, 0.5f);
  FadeEdges(s, 0.002f);
  return s;
}

Signal Explosion(int variant) {
  // The double remainder keeps negative numbers in range too: -1 gives -1, then 3, then 3, while 5
  // gives 1.
  const ExplosionShape& e =
      kExplosions[((variant % kExplosionVariants) + kExplosionVariants) % kExplosionVariants];
  Signal s(Frames(e.seconds));
  Noise noise(e.seed);
  // A separate stream, so the crackle's draws do not disturb the noise that makes the blast.
  Noise crackleDice(e.seed * 7919u);
  Oscillator thump(Wave::kSine);
  StateVariableFilter body(StateVariableFilter::Mode::kLowPass, e.cutoffFrom, 0.2f);
  StateVariableFilter rumble(StateVariableFilter::Mode::kLowPass, 150.0f);
  OnePoleHighPass noDc(25.0f);
  float pop = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float u = t / e.seconds;
    // The cutoff moves only once in 32 samples, which saves recomputing the filter for a change
    // too small to hear as steps.
    if (i % 32 == 0) body.Set(Glide(e.cutoffFrom, e.cutoffTo, u), 0.2f);
    const float n = noise.Next();
    const float blast = body.Process(n) * Decay(t, e.noiseTau);
    const float low = rumble.Process(n) * 3.0f * Decay(t, e.noiseTau * 1.6f);
    // The pitch reaches its low end after 0.4 s and stays there. Variant 0 goes from 90 Hz through
    // about 54 at 0.2 s to 32.
    const float boom =
        thump.Next(Glide(e.thumpFrom, e.thumpTo, std::min(1.0f, t / 0.4f))) * Decay(t, e.thumpTau);
    // Maps the draw from -1..1 to 0..1 and compares it with the chance per sample, taking 44.1
    // samples to the millisecond: 0.25 becomes about 0.0057. A second draw picks the pop's sign,
    // and later pops are weaker.
    if (e.crackle > 0.0f && (crackleDice.Next() + 1.0f) * 0.5f < e.crackle / 44.1f)
      pop = (crackleDice.Next() > 0.0f ? 1.0f : -1.0f) * Decay(t, e.noiseTau * 2.0f);
    const float crack = pop;
    // Fades after the value is taken, so a pop sounds at full level for one sample and halves
    // about every ten.
    pop *= 0.93f;
    const float attack = std::min(1.0f, t / 0.002f);
    // A soft saturation gives the mix its grit and rounds the loudest peaks.
    s[i] =
        noDc.Process(std::tanh((blast * 1.2f + low + boom * 0.9f + crack * 0.5f) * 1.5f)) * attack;
  }
  Normalize(s, kEffectPeak);
  FadeEdges(s, 0.003f);
  return s;
}

Signal CannonThump() {
  Signal s(Frames(0.7f));
  Oscillator thump(Wave::kSine);
  Noise noise(53);
  StateVariableFilter blast(StateVariableFilter::Mode::kLowPass, 1800.0f, 0.1f);
  // Fed the same noise as the puff; the narrow band around 1250 Hz is what turns it into a
  // metallic ring.
  StateVariableFilter clank(StateVariableFilter::Mode::kBandPass, 1250.0f, 0.85f);
  OnePoleHighPass noDc(25.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float n = noise.Next();
    const float boom = thump.Next(Glide(95.0f, 38.0f, std::min(1.0f, t / 0.25f))) * Decay(t, 0.16f);
    const float puff = blast.Process(n) * Decay(t, 0.06f);
    const float ring = clank.Process(n) * Decay(t, 0.05f);
    const float attack = std::min(1.0f, t / 0.0015f);
    s[i] = noDc.Process(std::tanh((boom * 1.3f + puff * 0.9f + ring * 0.6f) * 1.6f)) * attack;
  }
  Normalize(s, kEffectPeak);
  FadeEdges(s, 0.003f);
  return s;
}

Signal RocketWhoosh() {
  constexpr float kSeconds = 0.9f;
  Signal s(Frames(kSeconds));
  Noise noise(61);
  StateVariableFilter rush(StateVariableFilter::Mode::kBandPass, 400.0f, 0.5f);
  OnePoleHighPass hiss(3000.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float u = t / kSeconds;
    if (i % 32 == 0) rush.Set(Glide(380.0f, 2600.0f, u), 0.5f);
    const float n = noise.Next();
    // Rises in 50 ms, then falls with the square of the time left: a quarter of full level at the
    // halfway point and close to nothing at the end.
    const float swell = std::min(1.0f, t / 0.05f) * (1.0f - u) * (1.0f - u);
    s[i] = (rush.Process(n) * 1.4f + hiss.Process(n) * 0.25f * Decay(t, 0.12f)) * swell;
  }
  Normalize(s, kEffectPeak * 0.8f);
  FadeEdges(s, 0.004f);
  return s;
}

Signal GunnerShot() {
  constexpr float kSeconds = 0.22f;
  Signal s(Frames(kSeconds));
  Oscillator zap(Wave::kSaw);
  Oscillator sub(Wave::kSquare);
  Noise noise(67);
  OnePoleLowPass soft(6000.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float pitch = Glide(1500.0f, 240.0f, std::min(1.0f, t / 0.16f));
    // The square wave runs at half the pitch, an octave below the saw, and follows it down.
    const float body = zap.Next(pitch) * 0.6f + sub.Next(pitch * 0.5f) * 0.35f;
    const float fizz = noise.Next() * Decay(t, 0.015f) * 0.5f;
    const float env = std::min(1.0f, t / 0.002f) * Decay(t, 0.07f);
    // The fizz is added outside env, so it keeps its hard start while the tone takes 2 ms to rise.
    s[i] = soft.Process(body * env + fizz);
  }
  Normalize(s, kEffectPeak * 0.7f);
  FadeEdges(s, 0.002f);
  return s;
}

Signal BombArming() {
  constexpr float kBeep = 0.06f;
  constexpr float kGap = 0.12f;
  Signal s(Frames(kGap + kBeep + 0.02f), 0.0f);
  // kGap counts from start to start, so the beeps fill 0 to 0.06 s and 0.12 to 0.18 s with 0.06 s
  // of silence between. Oscillator and filter are made anew so that both beeps begin alike.
  for (float start : {0.0f, kGap}) {
    Oscillator tone(Wave::kSquare);
    tone.setPulseWidth(0.3f);
    OnePoleLowPass soft(4500.0f);
    const size_t first = Frames(start);
    const size_t count = Frames(kBeep);
    for (size_t i = 0; i < count && first + i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float env = std::min(1.0f, t / 0.003f) * std::min(1.0f, (kBeep - t) / 0.01f);
      // The exact comparison holds because start is the literal itself. The second beep is five
      // semitones higher.
      s[first + i] += soft.Process(tone.Next(NoteFrequency(start == 0.0f ? 93 : 98))) * env;
    }
  }
  Normalize(s, 0.55f);
  FadeEdges(s, 0.002f);
  return s;
}

Signal ArcCrackle() {
  constexpr float kSeconds = 0.4f;
  Signal s(Frames(kSeconds));
  Noise noise(71);
  Noise strikes(73);
  Oscillator buzz(Wave::kSaw);
  Oscillator hum(Wave::kSquare);
  StateVariableFilter zap(StateVariableFilter::Mode::kBandPass, 3400.0f, 0.55f);
  OnePoleHighPass noDc(40.0f);
  // Starting at 1 opens the sound with a discharge instead of waiting for a random one.
  float spark = 1.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Discharges strike at random and die within a couple of milliseconds.
    if (strikes.Next() > 0.994f) spark = 1.0f;
    spark *= 0.992f;
    const float crackle = zap.Process(noise.Next()) * (0.2f + 1.6f * spark);
    // Spark drives this buzz as well as the crackle, so both jump together; the 0.35 keeps the
    // buzz audible between strikes.
    const float body = (buzz.Next(118.0f) * 0.55f + hum.Next(59.0f) * 0.3f) * (0.35f + spark);
    const float env = std::min(1.0f, t / 0.002f) * Decay(t, 0.13f);
    s[i] = noDc.Process(std::tanh((crackle * 1.5f + body * 0.7f) * 1.6f)) * env;
  }
  Normalize(s, kEffectPeak * 0.75f);
  FadeEdges(s, 0.003f);
  return s;
}

Signal FlameRoar() {
  constexpr float kSeconds = 0.6f;
  Signal s(Frames(kSeconds));
  Noise noise(79);
  Noise pops(83);
  StateVariableFilter roar(StateVariableFilter::Mode::kLowPass, 380.0f, 0.25f);
  StateVariableFilter air(StateVariableFilter::Mode::kBandPass, 1900.0f, 0.35f);
  Oscillator flutter(Wave::kSine);
  OnePoleHighPass noDc(30.0f);
  float pop = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float u = t / kSeconds;
    const float n = noise.Next();
    // The jet's body wavers; now and then the fuel pops.
    const float body = roar.Process(n) * (0.75f + 0.25f * flutter.Next(14.0f));
    if (pops.Next() > 0.9992f) pop = 1.0f;
    pop *= 0.96f;
    const float swell = std::min(1.0f, t / 0.035f) * (1.0f - u * u);
    // Extra weight for the roar at ignition: its gain starts at 3.2 and settles to 2.4.
    const float whoomph = Decay(t, 0.05f) * 0.8f;
    s[i] = noDc.Process(std::tanh(
               (body * (2.4f + whoomph) + air.Process(n) * 0.3f + pop * n * 0.8f) * 1.3f)) *
           swell;
  }
  Normalize(s, kEffectPeak * 0.8f);
  FadeEdges(s, 0.004f);
  return s;
}

Signal HammerSmash() {
  constexpr float kSeconds = 0.75f;
  constexpr float kImpact = 0.32f;
  Signal s(Frames(kSeconds));
  Noise noise(89);
  StateVariableFilter swish(StateVariableFilter::Mode::kBandPass, 900.0f, 0.5f);
  Oscillator thud(Wave::kSine);
  Oscillator ring1(Wave::kSine);
  Oscillator ring2(Wave::kSine);
  Oscillator ring3(Wave::kSine);
  OnePoleHighPass noDc(25.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float n = noise.Next();
    // The swing: air rushing past the hammer, rising to the blow.
    if (i % 32 == 0) swish.Set(Glide(500.0f, 1600.0f, std::min(1.0f, t / kImpact)), 0.5f);
    // The swing grows with the square of time, a quarter of its level at 0.16 s, and is cut off at
    // the moment of impact.
    const float swing = t < kImpact ? swish.Process(n) * (t / kImpact) * (t / kImpact) : 0.0f;
    // The blow: a deep thud and the ring of struck iron.
    float blow = 0.0f;
    if (t >= kImpact) {
      // Time since the blow. The thud and ring oscillators first advance here, so they start their
      // cycles at the impact.
      const float h = t - kImpact;
      blow = thud.Next(Glide(120.0f, 45.0f, std::min(1.0f, h / 0.2f))) * Decay(h, 0.12f) * 1.4f +
             (ring1.Next(310.0f) * 0.5f + ring2.Next(737.0f) * 0.3f + ring3.Next(1163.0f) * 0.2f) *
                 Decay(h, 0.09f) +
             n * Decay(h, 0.01f) * 0.6f;
    }
    // No attack ramp is applied: the swing already grows from zero, and the blow should land hard.
    s[i] = noDc.Process(std::tanh((swing * 0.9f + blow) * 1.5f));
  }
  Normalize(s, kEffectPeak);
  FadeEdges(s, 0.003f);
  return s;
}

}  // namespace dunmarch::presets

namespace dunmarch::presets {

Signal RobotHit() {
  constexpr float kSeconds = 0.16f;
  Signal s(Frames(kSeconds));
  Noise noise(97);
  StateVariableFilter clang(StateVariableFilter::Mode::kBandPass, 2300.0f, 0.8f);
  Oscillator ring1(Wave::kSine);
  Oscillator ring2(Wave::kSine);
  OnePoleHighPass noDc(60.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float n = noise.Next();
    // A slug striking plate: a hard tick, then the plate's short, inharmonic ring.
    const float tick = n * Decay(t, 0.0025f);
    const float plate = clang.Process(n) * Decay(t, 0.02f) * 1.6f;
    const float ring =
        (ring1.Next(1870.0f) * 0.6f + ring2.Next(2950.0f) * 0.35f) * Decay(t, 0.035f);
    // Under a millisecond, so the 2.5 ms tick is not swallowed by the ramp.
    const float attack = std::min(1.0f, t / 0.0008f);
    s[i] = noDc.Process(std::tanh((tick * 0.9f + plate + ring * 0.7f) * 1.4f)) * attack;
  }
  Normalize(s, kEffectPeak * 0.6f);  // many a second: it sits under the shots
  FadeEdges(s, 0.002f);
  return s;
}

Signal MechHurt() {
  constexpr float kSeconds = 0.45f;
  Signal s(Frames(kSeconds));
  Noise noise(101);
  Oscillator thud(Wave::kSine);
  Oscillator groan(Wave::kSaw);
  StateVariableFilter crunch(StateVariableFilter::Mode::kLowPass, 1400.0f, 0.3f);
  StateVariableFilter growl(StateVariableFilter::Mode::kLowPass, 700.0f, 0.4f);
  OnePoleHighPass noDc(30.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float n = noise.Next();
    // The hull caves: a deep thud, crunching metal, and the frame's falling groan.
    const float body = thud.Next(Glide(110.0f, 48.0f, std::min(1.0f, t / 0.15f))) * Decay(t, 0.09f);
    const float dent = crunch.Process(n) * Decay(t, 0.04f) * 1.3f;
    // The saw is filtered before its decay is applied, and its pitch falls one octave over the
    // whole sound, so no clamp is needed.
    const float strain =
        growl.Process(groan.Next(Glide(180.0f, 90.0f, t / kSeconds))) * Decay(t, 0.12f) * 0.6f;
    const float attack = std::min(1.0f, t / 0.0015f);
    s[i] = noDc.Process(std::tanh((body * 1.4f + dent + strain) * 1.7f)) * attack;
  }
  Normalize(s, kEffectPeak * 0.85f);
  FadeEdges(s, 0.003f);
  return s;
}

Signal ShieldHit() {
  constexpr float kSeconds = 0.3f;
  Signal s(Frames(kSeconds));
  Noise noise(103);
  Oscillator hum(Wave::kSine);
  Oscillator shimmer(Wave::kSine);
  StateVariableFilter fizz(StateVariableFilter::Mode::kBandPass, 5200.0f, 0.6f);
  OnePoleHighPass noDc(80.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float u = t / kSeconds;
    // The field takes the blow: a bright fizz and a humming ring that wobbles down.
    const float spark = fizz.Process(noise.Next()) * Decay(t, 0.03f) * 1.5f;
    // Sways the pitch by up to 4 percent, 23 times a second: 900 Hz moves between 864 and 936.
    const float wobble = 1.0f + 0.04f * shimmer.Next(23.0f);
    const float ring = hum.Next(Glide(900.0f, 520.0f, u) * wobble) * Decay(t, 0.09f);
    const float attack = std::min(1.0f, t / 0.001f);
    s[i] = noDc.Process(std::tanh((spark + ring * 0.8f) * 1.3f)) * attack;
  }
  Normalize(s, kEffectPeak * 0.7f);
  FadeEdges(s, 0.003f);
  return s;
}

Signal HuskDeath() {
  constexpr float kSeconds = 0.8f;
  Signal s(Frames(kSeconds));
  Noise noise(107);
  Noise rattleDice(109);
  Oscillator motor(Wave::kSquare);
  motor.setPulseWidth(0.35f);
  OnePoleLowPass dull(1800.0f);
  StateVariableFilter scrap(StateVariableFilter::Mode::kBandPass, 1500.0f, 0.7f);
  OnePoleHighPass noDc(30.0f);
  float rattle = 0.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float u = t / kSeconds;
    const float n = noise.Next();
    // Its drive winds down and sputters out while the loose plates clatter to the ground.
    const float sputter = (rattleDice.Next() > 0.2f + 0.7f * u) ? 1.0f : 0.3f;
    // The sputter gate is drawn anew for every sample and its threshold climbs from 0.2 to 0.9, so
    // the drive drops to 0.3 of its level more and more often as it slows.
    const float drive = dull.Process(motor.Next(Glide(220.0f, 35.0f, u))) * (1.0f - u) * sputter;
    // The second draw from the same dice in this sample; adding or removing a draw changes the
    // whole pattern of sputter and clatter.
    if (rattleDice.Next() > 0.9985f) rattle = 1.0f;
    rattle *= 0.985f;
    const float clatter = scrap.Process(n) * rattle * 1.4f;
    const float slump = n * Decay(t, 0.01f) * 0.5f;
    const float attack = std::min(1.0f, t / 0.002f);
    s[i] = noDc.Process(std::tanh((drive * 0.9f + clatter + slump) * 1.5f)) * attack;
  }
  Normalize(s, kEffectPeak * 0.8f);
  FadeEdges(s, 0.004f);
  return s;
}

}  // namespace dunmarch::presets
