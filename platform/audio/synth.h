#pragma once
// Building blocks for sounds made by code: oscillators, noise, envelopes,
// filters and a few operations on whole signals. Signals are mono floats at
// the clips' sample rate, nominally in [-1, 1]. Everything is deterministic:
// the same parameters and seeds give the same samples.
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace dm::synth {

constexpr float kRate = static_cast<float>(audio_format::kSampleRate);
constexpr float kPi = 3.14159265358979f;

using Signal = std::vector<float>;

inline size_t Frames(float seconds) {
  return static_cast<size_t>(seconds * kRate + 0.5f);
}
// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteFrequency(float midiNote);

// White noise in [-1, 1] from a small xorshift generator.
class Noise {
 public:
  explicit Noise(uint32_t seed = 1) : state_(seed == 0 ? 0x9e3779b9u : seed) {}
  float Next();

 private:
  uint32_t state_;
};

enum class Wave { kSine, kSquare, kSaw, kTriangle, kNoise };

// An oscillator whose frequency may change per sample; saw and square are
// band-limited (polyBLEP) so high notes do not alias.
class Oscillator {
 public:
  explicit Oscillator(Wave wave, uint32_t seed = 1) : wave_(wave), noise_(seed) {}
  float Next(float frequency);
  void setPulseWidth(float width) { pulseWidth_ = width; }
  void setPhase(float phase) { phase_ = phase; }

 private:
  Wave wave_;
  Noise noise_;
  float phase_ = 0.0f;  // 0..1
  float pulseWidth_ = 0.5f;
};

// Attack, decay, sustain and release, in seconds (sustain is a level).
struct Envelope {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.1f;
  // The level `t` seconds after the note started, released at `held`.
  float Level(float t, float held) const;
  float Length(float held) const { return held + release; }
};

// An exponential fall to 1/e in `tau` seconds: exp(-t / tau).
float Decay(float t, float tau);

// One-pole filters, gentle 6 dB per octave slopes.
class OnePoleLowPass {
 public:
  explicit OnePoleLowPass(float cutoff) { setCutoff(cutoff); }
  void setCutoff(float cutoff);
  float Process(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1.0f;
  float y_ = 0.0f;
};

class OnePoleHighPass {
 public:
  explicit OnePoleHighPass(float cutoff) : low_(cutoff) {}
  void setCutoff(float cutoff) { low_.setCutoff(cutoff); }
  float Process(float x) { return x - low_.Process(x); }

 private:
  OnePoleLowPass low_;
};

// A resonant two-pole state-variable filter (trapezoidal, stable while the
// cutoff sweeps).
class StateVariableFilter {
 public:
  enum class Mode { kLowPass, kBandPass, kHighPass };
  StateVariableFilter(Mode mode, float cutoff, float resonance = 0.0f);
  // resonance 0 (none) .. 1 (close to ringing).
  void Set(float cutoff, float resonance);
  float Process(float x);

 private:
  Mode mode_;
  float k_ = 2.0f;
  float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

// Whole-signal helpers.
float Peak(const Signal& s);
float Rms(const Signal& s);
// Scales so the highest peak is `peak` (a silent signal stays silent).
void Normalize(Signal& s, float peak);
// Adds `src` × gain into `dst` from frame `offset`, growing `dst` as needed.
void MixInto(Signal& dst, const Signal& src, size_t offset, float gain);
// Short fades at both ends so a clip starts and stops without a click.
void FadeEdges(Signal& s, float seconds);

}  // namespace dm::synth
