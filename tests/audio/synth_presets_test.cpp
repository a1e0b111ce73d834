// The game's synthesised effects: deterministic, in range, audible, and
// registered with the sound bank under the names the sound set uses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "audio/game_sounds.h"
#include "audio/synth_presets.h"
#include "platform/audio/sound_bank.h"

namespace dunmarch::presets {
namespace {

using namespace dm::synth;

// Renders each effect twice from a table of generator functions and measures the samples, then
// checks the sound bank that hands the same effects out as clips. The second test compares clip
// lengths with fresh renders, so it leans on the repeatability the first one proves.
TEST(SynthPresets, AreDeterministicInRangeAndAudible) {
  struct Case {
    const char* name;
    // std::function lets plain functions and the lambdas that bind a variant number to Explosion
    // share one table.
    std::function<Signal()> make;
  };
  const Case cases[] = {
      {"click", Click},
      {"purchase", PurchaseChime},
      {"pickup", Pickup},
      {"explosion0", [] { return Explosion(0); }},
      {"explosion1", [] { return Explosion(1); }},
      {"explosion2", [] { return Explosion(2); }},
      {"explosion3", [] { return Explosion(3); }},
      {"cannon_thump", CannonThump},
      {"rocket_whoosh", RocketWhoosh},
      {"gunner_shot", GunnerShot},
      {"bomb_arming", BombArming},
      {"arc_crackle", ArcCrackle},
      {"flame_roar", FlameRoar},
      {"hammer_smash", HammerSmash},
      {"robot_hit", RobotHit},
      {"mech_hurt", MechHurt},
      {"shield_hit", ShieldHit},
      {"husk_death", HuskDeath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Signal a = c.make();
    EXPECT_EQ(a, c.make());
    EXPECT_LE(Peak(a), 0.9f);
    EXPECT_GT(Peak(a), 0.3f);
    EXPECT_GT(Rms(a), 0.02f);
    // Summed in double so rounding error does not build up over the samples and pass for an
    // offset.
    double sum = 0.0;
    for (float v : a) sum += v;
    EXPECT_LT(std::abs(sum / static_cast<double>(a.size())), 0.01) << "no DC offset";
    EXPECT_LT(std::abs(a.front()) + std::abs(a.back()), 1e-3f) << "starts and ends without a click";
  }
  EXPECT_NE(Explosion(0), Explosion(1));
  // 5 lands on the same signal as 1, as it does when four variants repeat: 5 % 4 = 1.
  EXPECT_EQ(Explosion(5), Explosion(1)) << "variants wrap around";
}

TEST(GameSounds, AreRegisteredWithTheBankUnderTheirNames) {
  dm::SoundBank bank;
  AddGameSounds(bank);
  // The whole list is compared, order included, so a new effect needs its name here at its
  // alphabetical place.
  EXPECT_EQ(
      bank.Names(),
      (std::vector<std::string>{
          "arc_crackle",     "bomb_arming",   "cannon_thump", "click",        "explosion0",
          "explosion1",      "explosion2",    "explosion3",   "flame_roar",   "gunner_shot",
          "hammer_smash",    "husk_death",    "mech_hurt",    "pickup",       "purchase",
          "robot_hit",       "rocket_whoosh", "shield_hit",   "shot_gauss",   "shot_laser",
          "shot_machinegun", "shot_missile",  "shot_saw",     "shot_shotgun", "shot_sniper"}));
  dm::AudioClipPtr click = bank.Get("click");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->frameCount(), Click().size());
  EXPECT_EQ(bank.Get("explosion3")->frameCount(), Explosion(3).size());

  RegisterGameSounds();
  dm::AudioClipPtr shared = dm::SoundBank::Shared().Get("pickup");
  RegisterGameSounds();  // a second call keeps what was rendered
  // Compares the clip pointers, not the samples: rendering an equal clip again would still fail.
  EXPECT_EQ(dm::SoundBank::Shared().Get("pickup"), shared);
}

}  // namespace
}  // namespace dunmarch::presets
