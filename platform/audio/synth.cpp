/*
 * Building blocks for rendering sounds sample by sample: oscillators and noise make the signal,
 * envelopes and filters shape it, and the functions at the end work on whole signals. Oscillators,
 * noise and filters carry state from one call to the next, so they must be called once per sample,
 * in order.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace dm::synth {

float NoteFrequency(float midiNote) {
  // Note 69 gives 440 Hz and each 12 notes double it, so 81 gives 880.
  return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f);
}

float Noise::Next() {
  // A xorshift step: a state of 0 would stay 0, so it has to start from something else.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

namespace {
// The polyBLEP correction that rounds off a jump at phase 0 (dt: phase step).
float PolyBlep(float t, float dt) {
  // The correction climbs from 0 to 1 in the last step before the jump, then goes from -1 back to
  // 0 in the first step after it. With dt 0 neither branch is taken, so nothing divides by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}
}  // namespace

float Oscillator::Next(float frequency) {
  // A step of at most half a cycle means a single subtraction is enough to wrap the phase.
  const float dt = std::clamp(frequency / kRate, 0.0f, 0.5f);
  const float t = phase_;
  phase_ += dt;
  if (phase_ >= 1.0f) phase_ -= 1.0f;
  switch (wave_) {
    case Wave::kSine:
      return std::sin(2.0f * kPi * t);
    case Wave::kSaw:
      // At t = 0 this is -1 + 1 = 0, the middle of the drop from 1 to -1.
      return 2.0f * t - 1.0f - PolyBlep(t, dt);
    case Wave::kSquare: {
      float sq = t < pulseWidth_ ? 1.0f : -1.0f;
      sq += PolyBlep(t, dt);
      // The fall at pulseWidth_ is shifted to phase 0 so the same correction serves, with the
      // opposite sign. At width 0.25 the mean is -0.5; removing it leaves levels of 1.5 and -0.5.
      float shifted = t - pulseWidth_;
      if (shifted < 0.0f) shifted += 1.0f;
      // Less than half a cycle high has a DC offset; taking it out keeps
      // the wave centred (and speakers happy).
      return sq - PolyBlep(shifted, dt) - (2.0f * pulseWidth_ - 1.0f);
    }
    case Wave::kTriangle:
      // No jumps, only corners: it aliases little without correction.
      return 1.0f - 4.0f * std::abs(t - 0.5f);
    case Wave::kNoise:
      return noise_.Next();
  }
  return 0.0f;
}

float Envelope::Level(float t, float held) const {
  auto sustained = [this](float at) {
    if (at < attack) return attack > 0.0f ? at / attack : 1.0f;
    if (at < attack + decay) return 1.0f - (1.0f - sustain) * (at - attack) / decay;
    return sustain;
  };
  if (t < 0.0f) return 0.0f;
  if (t < held) return sustained(t);
  if (release <= 0.0f) return 0.0f;
  const float fall = 1.0f - (t - held) / release;
  // Release starts from the level reached at `held`, even in mid-attack: with attack 0.1 and held
  // 0.05 it falls from 0.5, without a jump.
  return fall <= 0.0f ? 0.0f : sustained(held) * fall;
}

float Decay(float t, float tau) {
  return std::exp(-t / tau);
}

void OnePoleLowPass::setCutoff(float cutoff) {
  const float c = std::clamp(cutoff, 1.0f, kRate * 0.49f);
  a_ = 1.0f - std::exp(-2.0f * kPi * c / kRate);
}

StateVariableFilter::StateVariableFilter(Mode mode, float cutoff, float resonance) : mode_(mode) {
  Set(cutoff, resonance);
}

void StateVariableFilter::Set(float cutoff, float resonance) {
  // The tangent below grows without bound towards half the sample rate, so the cutoff stops short
  // of it.
  const float c = std::clamp(cutoff, 10.0f, kRate * 0.45f);
  const float g = std::tan(kPi * c / kRate);
  // Damping runs from 2 at resonance 0 to 0.1 at 1; it never reaches 0, so ringing still dies
  // away.
  k_ = 2.0f - 1.9f * std::clamp(resonance, 0.0f, 1.0f);
  a1_ = 1.0f / (1.0f + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

float StateVariableFilter::Process(float x) {
  const float v3 = x - ic2_;
  const float v1 = a1_ * ic1_ + a2_ * v3;
  const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  // Both states are updated only after v1 and v2 have been worked out from the old ones. Set
  // leaves them alone, so the cutoff can move in mid-signal.
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  switch (mode_) {
    case Mode::kLowPass:
      return v2;
    case Mode::kBandPass:
      return v1;
    case Mode::kHighPass:
      return x - k_ * v1 - v2;
  }
  return v2;
}

float Peak(const Signal& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

float Rms(const Signal& s) {
  if (s.empty()) return 0.0f;
  // Summed in double so that small squares are not lost against a large total in a long signal.
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

void Normalize(Signal& s, float peak) {
  const float p = Peak(s);
  // A silent or empty signal has no peak to scale from and is left as it is.
  if (p <= 0.0f) return;
  const float gain = peak / p;
  for (float& v : s) v *= gain;
}

void MixInto(Signal& dst, const Signal& src, size_t offset, float gain) {
  // Grows but never shortens: 50 samples mixed at offset 80 into 100 make 130.
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void FadeEdges(Signal& s, float seconds) {
  // Half the length is the limit, so the two fades never overlap. With n = 4 the gains are 0,
  // 0.25, 0.5 and 0.75, counted inwards from each end.
  const size_t n = std::min(Frames(seconds), s.size() / 2);
  for (size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

}  // namespace dm::synth
