// The weapons' shot sounds: each its own, never louder than an explosion as
// the battle plays it, clean at the edges, and the saw's loop without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "audio/shot_sounds.h"
#include "audio/synth_presets.h"
#include "tests/scenes/test_content.h"

namespace dunmarch::presets {
namespace {

using namespace dm::synth;

struct Shot {
  const char* name;
  std::function<Signal()> make;
  bool loop;
};

const Shot kShots[] = {
    {"shot_machinegun", ShotMachinegun, false},
    {"shot_shotgun", ShotShotgun, false},
    {"shot_sniper", ShotSniper, false},
    {"shot_laser", ShotLaser, false},
    {"shot_gauss", ShotGauss, false},
    {"shot_missile", ShotMissile, false},
    {"shot_saw", SawLoop, true},
};

// The loudest 50 ms of a signal: what the ear hears as its loudness.
float LoudestWindow(const Signal& s, float gain) {
  const size_t window = Frames(0.05f);
  float best = 0.0f;
  for (size_t start = 0; start < s.size(); start += window / 4) {
    const size_t end = std::min(s.size(), start + window);
    double sum = 0.0;
    for (size_t i = start; i < end; ++i) sum += static_cast<double>(s[i]) * s[i];
    best = std::max(best, static_cast<float>(std::sqrt(sum / static_cast<double>(window))));
  }
  return best * gain;
}

// Crossings of zero per second: a rough measure of how bright a sound is.
float Brightness(const Signal& s) {
  int crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
  return static_cast<float>(crossings) / (static_cast<float>(s.size()) / kRate);
}

TEST(ShotSounds, AreDeterministicCleanAndNoLouderThanTheQuietestExplosionAsPlayed) {
  const SoundContent& sounds = TestContent()->sounds;
  ASSERT_FALSE(sounds.explosions.empty());
  float blastPeak = 1e9f, blastLoudness = 1e9f;
  for (const EffectClip& e : sounds.explosions) {
    const Signal blast = Explosion(std::stoi(e.clip.substr(std::string("explosion").size())));
    blastPeak = std::min(blastPeak, Peak(blast) * e.volume);
    blastLoudness = std::min(blastLoudness, LoudestWindow(blast, e.volume));
  }
  for (const Shot& shot : kShots) {
    SCOPED_TRACE(shot.name);
    const Signal s = shot.make();
    EXPECT_EQ(s, shot.make());
    EXPECT_LT(Peak(s), blastPeak);  // weapons play their sources at full volume
    EXPECT_LT(LoudestWindow(s, 1.0f), blastLoudness);
    EXPECT_GT(Rms(s), 0.02f) << "audible";
    double sum = 0.0;
    for (float v : s) sum += v;
    EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 0.01) << "no DC offset";
    if (!shot.loop) {
      EXPECT_LT(std::abs(s.front()) + std::abs(s.back()), 1e-3f) << "no click at the edges";
    }
  }
}

TEST(ShotSounds, TheSawLoopRepeatsWithoutASeam) {
  const Signal s = SawLoop();
  float steepest = 0.0f;
  for (size_t i = 1; i < s.size(); ++i) steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
  // From the last sample back to the first is a step like any other.
  EXPECT_LE(std::abs(s.front() - s.back()), steepest);
  // And not the quiet join a fade would leave.
  EXPECT_GT(std::abs(s.front()) + std::abs(s[1]) + std::abs(s.back()), 1e-3f);
}

TEST(ShotSounds, EachWeaponHasItsOwnSound) {
  // Two sounds count as the same when both their lengths and their
  // brightness lie within a tenth of each other.
  for (size_t a = 0; a < std::size(kShots); ++a) {
    for (size_t b = a + 1; b < std::size(kShots); ++b) {
      const Signal x = kShots[a].make(), y = kShots[b].make();
      const float lengths = std::abs(static_cast<float>(x.size()) - static_cast<float>(y.size())) /
                            static_cast<float>(std::max(x.size(), y.size()));
      const float brightness =
          std::abs(Brightness(x) - Brightness(y)) / std::max(Brightness(x), Brightness(y));
      EXPECT_TRUE(lengths > 0.1f || brightness > 0.1f)
          << kShots[a].name << " and " << kShots[b].name;
    }
  }
  // Every weapon record names one of them, and no two the same.
  std::set<std::string> named;
  for (const WeaponRecordContent& r : TestContent()->weapons->records) {
    if (!r.isGun) continue;
    SCOPED_TRACE(r.index);
    EXPECT_TRUE(std::any_of(std::begin(kShots), std::end(kShots), [&](const Shot& s) {
      return r.gun.sound == s.name;
    })) << r.gun.sound;
    EXPECT_TRUE(named.insert(r.gun.sound).second) << r.gun.sound;
  }
  EXPECT_EQ(named.size(), std::size(kShots));
}

}  // namespace
}  // namespace dunmarch::presets
