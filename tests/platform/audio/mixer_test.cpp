/*
 * Plays short clips of known shape through a Mixer and reads the rendered 16-bit samples back as
 * numbers. Render collects the output in one interleaved buffer, so frame f has its left sample at
 * out[f * 2] and its right one just after it. The mix passes through a limiter that delays it by
 * Limiter::kLookAheadFrames, so tests that look for exact levels read past that delay or subtract
 * it. A test builds its own mixers, and the order of its play and render calls fixes when a clip
 * starts.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace dm {
namespace {

constexpr int kRate = audio_format::kSampleRate;

AudioClipPtr Sine(const std::string& name, float amplitude, float seconds, float hz = 220.0f) {
  std::vector<float> mono(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < mono.size(); ++i)
    mono[i] = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / kRate);
  return AudioClip::FromMono(name, mono);
}

// A constant level: the mix of it is easy to read back exactly.
AudioClipPtr Level(const std::string& name, float value, float seconds) {
  return AudioClip::FromMono(name, std::vector<float>(static_cast<size_t>(seconds * kRate), value));
}

// Two samples per frame keep the size even, so halving a block gives whole frames. 0.1 s is 4410
// frames or 8820 samples: four blocks of 2048, then one of 628 (314 frames).
std::vector<int16_t> Render(Mixer& mixer, float seconds) {
  std::vector<int16_t> out(static_cast<size_t>(seconds * kRate) * 2);
  // In blocks as SDL asks, so state carries across calls.
  for (size_t at = 0; at < out.size(); at += 2048)
    mixer.Render(out.data() + at, static_cast<int>(std::min<size_t>(2048, out.size() - at) / 2));
  return out;
}

// The start index counts samples, not frames. Widening to int gives -32768 a magnitude, 32768,
// that int16_t cannot hold.
int Peak(const std::vector<int16_t>& s, size_t from = 0) {
  int peak = 0;
  for (size_t i = from; i < s.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return peak;
}

const int kCeilingSample = static_cast<int>(Limiter::kCeiling * 32767.0f + 0.5f);

TEST(Mixer, FourLoudExplosionsTogetherComeOutAtTheCeilingNeverClipped) {
  Mixer mixer;
  for (int i = 0; i < 4; ++i)
    mixer.PlayEffect(Sine("boom", 0.9f, 0.5f, 60.0f + 13.0f * i), 1.0f, false);
  // The clips last 0.5 s; the extra 0.1 s lets the delayed end come out too.
  const std::vector<int16_t> out = Render(mixer, 0.6f);
  EXPECT_LE(Peak(out), kCeilingSample);
  EXPECT_GE(Peak(out), kCeilingSample - 400) << "limited to the ceiling, not far below it";
  EXPECT_GT(mixer.limiter().reducedFrames(), 0u);
}

TEST(Mixer, ASignalUnderTheCeilingPassesUnchangedAfterTheLookAhead) {
  Mixer mixer;
  mixer.PlayEffect(Level("hum", 0.5f, 0.2f), 1.0f, false);
  const std::vector<int16_t> out = Render(mixer, 0.1f);
  // The delay in samples, two per frame: delay - 2 is the last left sample still silent, and delay
  // + 100 lies 50 frames into the hum. 0.5 * 32767 is 16383.5, hence 16383 within 2.
  const size_t delay = static_cast<size_t>(Limiter::kLookAheadFrames) * 2;
  EXPECT_EQ(out[delay - 2], 0) << "the first frames are the delay line";
  EXPECT_NEAR(out[delay + 100], 16383, 2);
  EXPECT_EQ(mixer.limiter().reducedFrames(), 0u);
}

TEST(Mixer, GainFallsSmoothlyBeforeASuddenPeak) {
  Mixer mixer;
  mixer.PlayEffect(Level("bed", 0.5f, 0.3f), 1.0f, false);
  // Fills the look-ahead with the bed alone, so the next render starts with 0.5 going out while
  // the hit is already coming in.
  Render(mixer, 0.1f);
  mixer.PlayEffect(Level("hit", 1.0f, 0.1f), 1.0f, false);  // the sum leaps to 1.5
  const std::vector<int16_t> out = Render(mixer, 0.1f);
  // The signal in comes out one look-ahead later; the gain is out over in.
  float last = 1.0f, biggestStep = 0.0f, lowest = 1.0f;
  // 2000 frames stay inside the hit's 4410, so the input is known throughout. Steps under 0.02
  // spread a fall of 0.4 over more than 20 frames.
  for (size_t f = 0; f < 2000; ++f) {
    const float in = f < static_cast<size_t>(Limiter::kLookAheadFrames) ? 0.5f : 1.5f;
    const float gain = static_cast<float>(out[f * 2]) / 32767.0f / in;
    biggestStep = std::max(biggestStep, std::fabs(gain - last));
    lowest = std::min(lowest, gain);
    last = gain;
  }
  // A gain that jumped to what the peak needs would change by 0.4 at once.
  EXPECT_LT(biggestStep, 0.02f);
  EXPECT_NEAR(lowest, Limiter::kCeiling / 1.5f, 0.01f);
  EXPECT_LE(Peak(out), kCeilingSample);
}

// The first level scales both kinds, the second music and the third effects. With 0.5, 0.5 and
// 0.25 the effect keeps 0.5 * 0.25 = 0.125 and the music 0.5 * 0.5 = 0.25.
struct LevelCase {
  MixLevels levels;
  float effect;  // expected share of the effect's 0.2
  float music;   // expected share of the music's 0.3
};

TEST(Mixer, LevelsScaleMusicAndEffectsApartAndMuteSilencesBoth) {
  const LevelCase cases[] = {
      {{1.0f, 1.0f, 1.0f, false}, 1.0f, 1.0f},     {{0.5f, 1.0f, 1.0f, false}, 0.5f, 0.5f},
      {{1.0f, 0.25f, 1.0f, false}, 1.0f, 0.25f},   {{1.0f, 1.0f, 0.75f, false}, 0.75f, 1.0f},
      {{0.5f, 0.5f, 0.25f, false}, 0.125f, 0.25f}, {{0.8f, 0.6f, 0.4f, true}, 0.0f, 0.0f},
  };
  for (const LevelCase& c : cases) {
    // Left carries the effect alone, right the music alone.
    Mixer mixer;
    mixer.SetLevels(c.levels);
    mixer.PlayEffect(
        AudioClip::FromStereo("fx", std::vector<float>(4410, 0.2f), std::vector<float>(4410, 0.0f)),
        1.0f, false);
    mixer.PlayMusic(AudioClip::FromStereo("song", std::vector<float>(4410, 0.0f),
                                          std::vector<float>(4410, 0.3f)),
                    1.0f);
    const std::vector<int16_t> out = Render(mixer, 0.05f);
    const size_t at = 1000 * 2;
    EXPECT_NEAR(out[at] / 32767.0f, 0.2f * c.effect, 0.002f) << c.effect;
    EXPECT_NEAR(out[at + 1] / 32767.0f, 0.3f * c.music, 0.002f) << c.music;
  }
}

TEST(Mixer, VoicesEndByThemselvesStaleIdsStopNothingAndMusicLoops) {
  Mixer mixer;
  const VoiceId a = mixer.PlayEffect(Level("short", 0.1f, 0.01f), 1.0f, false);
  Render(mixer, 0.02f);
  EXPECT_FALSE(mixer.IsPlaying(a));
  const VoiceId b = mixer.PlayEffect(Level("loop", 0.1f, 0.01f), 1.0f, true);
  // An id must name one playing of a voice, not just its slot, or this call would silence b.
  mixer.StopEffect(a);  // may have had b's slot
  EXPECT_TRUE(mixer.IsPlaying(b));
  mixer.StopEffect(b);
  mixer.PlayMusic(Level("song", 0.25f, 0.01f), 1.0f);
  const std::vector<int16_t> out = Render(mixer, 0.1f);
  EXPECT_NEAR(out[out.size() - 2], 8192, 2) << "ten loops on, the track still plays";
  // Nothing is rendered in this loop, so no clip can run out and free its voice before the last
  // request, which gets id 0.
  for (int i = 0; i < Mixer::kVoices; ++i) mixer.PlayEffect(Level("x", 0.0f, 1.0f), 1.0f, false);
  EXPECT_EQ(mixer.PlayEffect(Level("x", 0.0f, 1.0f), 1.0f, false), 0u) << "all voices busy";
}

TEST(Mixer, AHeldMixerIsSilentAndGoesOnWhereItWas) {
  Mixer mixer;
  mixer.PlayMusic(AudioClip::FromMono("ramp",
                                      [] {
                                        std::vector<float> v(8820);
                                        for (size_t i = 0; i < v.size(); ++i)
                                          v[i] = static_cast<float>(i) / 8820.0f * 0.5f;
                                        return v;
                                      }()),
                  1.0f);
  Render(mixer, 0.05f);
  mixer.SetSuspended(true);
  // Zero from the first held sample: the frames waiting in the look-ahead stay there as well.
  EXPECT_EQ(Peak(Render(mixer, 0.05f)), 0);
  mixer.SetSuspended(false);
  // The ramp's level tells its position. Had the held 2205 frames passed, the level would be 0.125
  // higher, far outside the 0.003 allowed.
  const std::vector<int16_t> on = Render(mixer, 0.001f);
  // 0.05 s in (minus the look-ahead), not 0.1 s: the held time did not pass.
  EXPECT_NEAR(on[0] / 32767.0f, (2205.0f - Limiter::kLookAheadFrames) / 8820.0f * 0.5f, 0.003f);
}

TEST(Mixer, OfflineMixerRendersTheTimeThatPassed) {
  size_t frames = 0;
  OfflineMixer mixer([&](const int16_t*, int n) { frames += static_cast<size_t>(n); });
  // A step is 735 frames, and 60 of them make 44100. The fractions of a frame must carry over
  // between calls for the total to stay within one.
  for (int i = 0; i < 60; ++i) mixer.Advance(1.0f / 60.0f);
  EXPECT_NEAR(static_cast<double>(frames), 44100.0, 1.0);
}

}  // namespace
}  // namespace dm
