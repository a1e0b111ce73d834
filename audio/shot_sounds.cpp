/*
 * Builds each gun sound sample by sample from filtered noise and oscillators. Most of the
 * functions follow one path: layers with their own decays are summed, tanh squashes the sum, a
 * high-pass takes out the constant offset that squashing can leave, and a short attack softens the
 * start. Normalize then sets the peak relative to kShotPeak, and FadeEdges closes the ends.
 * Filters and oscillators carry state between samples, so each function makes its own and must run
 * them in time order.
 */
#include "audio/shot_sounds.h"

#include <algorithm>
#include <cmath>

namespace dunmarch::presets {

using namespace dm::synth;

namespace {

// Exponential glide from `from` to `to` as `u` runs 0..1.
float Glide(float from, float to, float u) {
  // Equal steps of `u` multiply the value by equal factors, which the ear hears as an even slide:
  // 1100 to 380 passes about 647 at u = 0.5, not 740. Both ends must be above zero. The clamp
  // holds the value at `to` once the glide is over.
  return from * std::pow(to / from, std::clamp(u, 0.0f, 1.0f));
}

// A straight ramp that is 0 at t = 0 and stays at 1 from `seconds` on; `seconds` must not be zero.
float Attack(float t, float seconds) {
  return std::min(1.0f, t / seconds);
}

// A mechanical clack (the shotgun's pump): a bright tick and a short knock.
void AddClack(Signal& s, float at, float pitch, uint32_t seed) {
  Noise noise(seed);
  StateVariableFilter tick(StateVariableFilter::Mode::kBandPass, 2600.0f, 0.7f);
  Oscillator knock(Wave::kTriangle);
  // The clack is added on top of what `s` already holds. It ends 0.06 s after `at` or at the end
  // of the buffer, whichever comes first, and a start past the end adds nothing.
  const size_t first = Frames(at);
  for (size_t i = first; i < s.size(); ++i) {
    const float t = static_cast<float>(i - first) / kRate;
    if (t > 0.06f) break;
    s[i] += tick.Process(noise.Next()) * Decay(t, 0.006f) * 0.9f +
            knock.Next(pitch) * Decay(t, 0.012f) * 0.35f;
  }
}

}  // namespace

Signal ShotMachinegun() {
  Signal s(Frames(0.14f));
  Noise noise(101);
  OnePoleHighPass crack(1500.0f);
  StateVariableFilter body(StateVariableFilter::Mode::kBandPass, 1100.0f, 0.35f);
  Oscillator thump(Wave::kSine);
  OnePoleHighPass noDc(30.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The filter is retuned once every 32 samples rather than on each one, which saves work while
    // the steps stay small. Sample 0 is included, so the sweep starts at its top.
    if (i % 32 == 0) body.Set(Glide(1100.0f, 380.0f, t / 0.08f), 0.35f);
    // One noise value feeds both filters, so the snap and the bark belong to the same burst.
    const float n = noise.Next();
    const float snap = crack.Process(n) * Decay(t, 0.005f);
    const float bark = body.Process(n) * Decay(t, 0.028f) * 2.2f;
    const float low = thump.Next(Glide(190.0f, 65.0f, t / 0.05f)) * Decay(t, 0.022f);
    s[i] = noDc.Process(std::tanh((snap * 0.9f + bark + low * 1.1f) * 1.8f)) * Attack(t, 0.0008f);
  }
  Normalize(s, kShotPeak * 0.85f);
  FadeEdges(s, 0.002f);
  return s;
}

Signal ShotShotgun() {
  constexpr float kPumpBack = 0.42f;
  constexpr float kPumpHome = 0.58f;
  Signal s(Frames(0.72f), 0.0f);
  Noise noise(103);
  StateVariableFilter blast(StateVariableFilter::Mode::kLowPass, 7000.0f, 0.15f);
  StateVariableFilter rumble(StateVariableFilter::Mode::kLowPass, 170.0f);
  Oscillator thump(Wave::kSine);
  OnePoleHighPass noDc(28.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    if (i % 32 == 0) blast.Set(Glide(7000.0f, 240.0f, t / 0.3f), 0.15f);
    const float n = noise.Next();
    const float roar = blast.Process(n) * Decay(t, 0.08f) * 1.4f;
    const float low = rumble.Process(n) * Decay(t, 0.16f) * 3.0f;
    const float boom = thump.Next(Glide(125.0f, 42.0f, t / 0.2f)) * Decay(t, 0.1f);
    s[i] = noDc.Process(std::tanh((roar + low + boom * 1.2f) * 1.7f)) * Attack(t, 0.001f);
  }
  // The pump racked back, then home: quieter than the blast, clearly apart.
  AddClack(s, kPumpBack, 420.0f, 107);
  // The second clack is over by 0.58 + 0.06 = 0.64 s, inside the 0.72 s buffer. Both are added
  // before Normalize, so the peak is that of the whole mix.
  AddClack(s, kPumpHome, 560.0f, 109);
  Normalize(s, kShotPeak);
  FadeEdges(s, 0.003f);
  return s;
}

Signal ShotSniper() {
  constexpr float kEchoes[][2] = {{0.19f, 0.32f}, {0.41f, 0.14f}};  // delay, gain
  // The dry shot is kept apart from the result so that the echoes can be made from it alone. The
  // last echo ends at 0.41 + 0.2 = 0.61 s, well within the 1.1 s of `s`.
  Signal dry(Frames(0.2f));
  Noise noise(113);
  OnePoleHighPass crack(2800.0f);
  StateVariableFilter body(StateVariableFilter::Mode::kBandPass, 1600.0f, 0.4f);
  Oscillator boom(Wave::kSine);
  for (size_t i = 0; i < dry.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    if (i % 32 == 0) body.Set(Glide(1600.0f, 520.0f, t / 0.12f), 0.4f);
    const float n = noise.Next();
    const float snap = crack.Process(n) * Decay(t, 0.0025f) * 1.6f;
    const float bark = body.Process(n) * Decay(t, 0.045f) * 1.8f;
    const float low = boom.Next(Glide(160.0f, 48.0f, t / 0.1f)) * Decay(t, 0.05f);
    dry[i] = std::tanh((snap + bark + low) * 1.6f) * Attack(t, 0.0005f);
  }
  Signal s(Frames(1.1f), 0.0f);
  MixInto(s, dry, 0, 1.0f);
  // The crack comes back off distant hills, duller each time.
  for (const auto& echo : kEchoes) {
    // Each echo starts from a fresh copy of the dry shot and a new filter, so nothing carries over
    // from the echo before it.
    Signal dull = dry;
    OnePoleLowPass soften(1800.0f);
    for (float& v : dull) v = soften.Process(v);
    MixInto(s, dull, Frames(echo[0]), echo[1]);
  }
  // A low roll under it all.
  StateVariableFilter roll(StateVariableFilter::Mode::kLowPass, 320.0f);
  Noise far(127);
  OnePoleHighPass noDc(30.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The high-pass runs here, over the finished mix, and not in the dry loop, so shot, echoes and
    // roll all pass through it once.
    s[i] = noDc.Process(s[i] + roll.Process(far.Next()) * Decay(t, 0.3f) * Attack(t, 0.01f) * 0.5f);
  }
  Normalize(s, kShotPeak);
  FadeEdges(s, 0.004f);
  return s;
}

Signal ShotLaser() {
  constexpr float kSeconds = 0.12f;
  Signal s(Frames(kSeconds));
  Oscillator beam(Wave::kSine);
  Oscillator edge(Wave::kSaw);
  Noise noise(131);
  OnePoleHighPass fizzFilter(4000.0f);
  OnePoleLowPass soft(7000.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float pitch = Glide(2700.0f, 880.0f, t / 0.1f);
    // The saw runs at half the sine's pitch, an octave below: 1350 under 2700 at the start.
    const float tone = beam.Next(pitch) * 0.8f + edge.Next(pitch * 0.5f) * 0.22f;
    const float fizz = fizzFilter.Process(noise.Next()) * Decay(t, 0.008f) * 0.4f;
    const float env = Attack(t, 0.0015f) * Decay(t, 0.034f);
    // The fizz already has its own, faster decay, so `env` shapes the tone alone; the low-pass
    // then takes the edge off both.
    s[i] = soft.Process(tone * env + fizz);
  }
  // Twenty a second overlap: each one stays light.
  Normalize(s, kShotPeak * 0.55f);
  FadeEdges(s, 0.002f);
  return s;
}

Signal ShotGauss() {
  constexpr float kCharge = 0.13f;
  Signal s(Frames(0.9f));
  Oscillator whine(Wave::kSaw);
  Oscillator thump(Wave::kSine);
  Oscillator ring1(Wave::kSine);
  Oscillator ring2(Wave::kSine);
  Oscillator ring3(Wave::kSine);
  Oscillator buzz(Wave::kSquare);
  Noise noise(137);
  OnePoleHighPass crack(3000.0f);
  OnePoleLowPass buzzSoft(1300.0f);
  OnePoleLowPass whineSoft(5000.0f);
  OnePoleHighPass noDc(28.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float n = noise.Next();
    // The coil charging: a whine that climbs and swells, cut off by the shot.
    float charge = 0.0f;
    // Squaring `u` keeps the whine faint until late: halfway through the charge it has a quarter
    // of its full level and a pitch of about 675.
    if (t < kCharge) {
      const float u = t / kCharge;
      charge = whineSoft.Process(whine.Next(Glide(240.0f, 1900.0f, u))) * u * u * 0.55f;
    }
    float slam = 0.0f;
    if (t >= kCharge) {
      // The slam keeps its own clock from the moment of the shot. Its oscillators are not advanced
      // while charging, so they all start from their beginning at h = 0.
      const float h = t - kCharge;
      // The three ring pitches are not whole multiples of one another (1187 / 523 is about 2.27),
      // which makes them sound like struck metal and not like a chord.
      slam = thump.Next(Glide(95.0f, 34.0f, h / 0.3f)) * Decay(h, 0.17f) * 1.3f +
             crack.Process(n) * Decay(h, 0.004f) * 1.2f +
             (ring1.Next(523.0f) * 0.5f + ring2.Next(1187.0f) * 0.3f + ring3.Next(1733.0f) * 0.2f) *
                 Decay(h, 0.11f) * 0.8f +
             buzzSoft.Process(buzz.Next(62.0f)) * Decay(h, 0.24f) * 0.5f;
    }
    s[i] = noDc.Process(std::tanh((charge + slam) * 1.5f)) * Attack(t, 0.002f);
  }
  Normalize(s, kShotPeak);
  FadeEdges(s, 0.004f);
  return s;
}

Signal ShotMissile() {
  constexpr float kSeconds = 0.8f;
  Signal s(Frames(kSeconds));
  Noise noise(139);
  Oscillator pop(Wave::kSine);
  StateVariableFilter burst(StateVariableFilter::Mode::kLowPass, 3200.0f, 0.1f);
  StateVariableFilter hiss(StateVariableFilter::Mode::kBandPass, 2400.0f, 0.4f);
  StateVariableFilter rumble(StateVariableFilter::Mode::kLowPass, 240.0f);
  OnePoleHighPass noDc(30.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float u = t / kSeconds;
    // Falling as it leaves: the opposite of a rocket coming in.
    if (i % 32 == 0) hiss.Set(Glide(2600.0f, 650.0f, u), 0.4f);
    const float n = noise.Next();
    const float ignition = pop.Next(Glide(210.0f, 70.0f, t / 0.05f)) * Decay(t, 0.03f) +
                           burst.Process(n) * Decay(t, 0.02f) * 0.8f;
    // The trail fades as `away` to the power 1.5: at half time it is down to about 0.35, and it
    // nears zero as the buffer ends, so it needs no decay of its own.
    const float away = 1.0f - u;
    const float trail = (hiss.Process(n) * 1.3f + rumble.Process(n) * 1.6f) * Attack(t, 0.03f) *
                        away * std::sqrt(away);
    s[i] = noDc.Process(std::tanh((ignition * 1.2f + trail) * 1.4f)) * Attack(t, 0.001f);
  }
  Normalize(s, kShotPeak * 0.92f);
  FadeEdges(s, 0.004f);
  return s;
}

Signal SawLoop() {
  // Every tone makes whole cycles over the loop, and the noise's tail is
  // faded into its head, so the loop repeats without a seam.
  constexpr float kLoop = 0.5f;
  constexpr float kTail = 0.05f;
  constexpr float kMotor = 110.0f;
  constexpr float kTeeth = 30.0f;  // bites per second
  const size_t loop = Frames(kLoop);
  const size_t tail = Frames(kTail);
  // The noise runs `tail` samples past the loop; that extra stretch is what gets blended into the
  // head.
  Signal grind(loop + tail);
  Noise noise(149);
  StateVariableFilter teeth(StateVariableFilter::Mode::kBandPass, 3800.0f, 0.5f);
  OnePoleHighPass rasp(6000.0f);
  for (size_t i = 0; i < grind.size(); ++i) {
    const float n = noise.Next();
    grind[i] = teeth.Process(n) * 1.4f + rasp.Process(n) * 0.3f;
  }
  Signal s(loop);
  for (size_t i = 0; i < loop; ++i) {
    // At i = 0 the fade is 0, so the first sample is grind[loop], the very one that follows
    // grind[loop - 1] at the end. Over the tail the mix slides back to grind[i]; halfway through,
    // each part counts for half.
    const float fade = i < tail ? static_cast<float>(i) / static_cast<float>(tail) : 1.0f;
    s[i] = grind[i] * fade + (i < tail ? grind[loop + i] * (1.0f - fade) : 0.0f);
  }
  Oscillator motor(Wave::kSaw);
  Oscillator hum(Wave::kSquare);
  Oscillator whine(Wave::kSine);
  for (size_t i = 0; i < loop; ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Swings between 0.1 and 1.0, so the grinding never quite stops between teeth. In 0.5 s it
    // makes 30 * 0.5 = 15 whole swings.
    const float bite = 0.55f + 0.45f * std::sin(2.0f * kPi * kTeeth * t);
    // The tones run at 110, 220 and 1320, which is 55, 110 and 660 whole cycles in the loop. A new
    // pitch or loop length must keep these whole, or the seam will click.
    const float drive = motor.Next(kMotor) * 0.4f + hum.Next(2.0f * kMotor) * 0.12f +
                        whine.Next(12.0f * kMotor) * 0.1f;
    // tanh looks at one sample at a time, so it keeps the seam intact. A filter with memory, or
    // faded edges as in the other sounds, would make the start and the end differ.
    s[i] = std::tanh((s[i] * bite + drive) * 1.4f);
  }
  Normalize(s, kShotPeak * 0.65f);
  return s;
}

}  // namespace dunmarch::presets
