// A busy battle heard through the real mixer, headless: every weapon owned
// and full, the autoplayer fighting a level of big waves while the battle
// music plays. What comes out must never pass -1 dBFS, and the effects must
// sit with the music, not over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "audio/sound_manager.h"
#include "autoplay/auto_player.h"
#include "game/global_data.h"
#include "game/saved_keys.h"
#include "platform/app/app_services.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/limiter.h"
#include "platform/audio/mixer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "scenes/battle_setup.h"
#include "screens/first_start.h"
#include "tests/scenes/test_content.h"
#include "tests/support/class_wide_state.h"

namespace dunmarch {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The floor of 1e-9 keeps the logarithm finite: complete silence reads as -180 dB instead of minus
// infinity.
double Db(double rms) {
  return 20.0 * std::log10(std::max(rms, 1e-9));
}

// Running totals filled by the mixer's two callbacks while the battle plays. The counts are in
// stereo frames, so the loops visit n * 2 samples and the RMS values divide by twice busFrames.
struct Meter {
  double musicSquares = 0.0, effectsSquares = 0.0;
  size_t busFrames = 0, effectFrames = 0;
  int peak = 0;
  size_t frames = 0;

  void Buses(const float* music, const float* effects, int n) {
    for (int i = 0; i < n * 2; ++i) {
      musicSquares += static_cast<double>(music[i]) * music[i];
      effectsSquares += static_cast<double>(effects[i]) * effects[i];
    }
    busFrames += static_cast<size_t>(n);
  }
  void Out(const int16_t* s, int n) {
    // Widening to int before taking the absolute value lets -32768 become 32768, which 16 bits
    // cannot hold; PeakDb then reads it as exactly 0 dBFS.
    for (int i = 0; i < n * 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    frames += static_cast<size_t>(n);
  }
  double MusicDb() const { return Db(std::sqrt(musicSquares / (2.0 * busFrames))); }
  double EffectsDb() const { return Db(std::sqrt(effectsSquares / (2.0 * busFrames))); }
  double PeakDb() const { return Db(peak / 32768.0); }
};

class BattleMix : public ::testing::Test {
 protected:
  void TearDown() override { ResetClassWideState(); }
};

struct MixCase {
  const char* name;
  int level;
  int mode;
  bool fullArsenal;  // every weapon owned, full and upgraded; else a fresh install's
};

// Plays one case from a fresh engine and checks its levels. A failed ASSERT leaves this function
// but not the calling test, so the remaining case still runs.
void ListenTo(const MixCase& c) {
  SCOPED_TRACE(c.name);
  ResetClassWideState();
  dm::log::SetQuiet(true);
  dm::Engine engine;
  dm::AppConfig config;
  config.platform = dm::Platform::kAndroid;
  engine.SetApp(std::make_unique<dm::AppServices>(config));
  // This seed and the one given to the autoplayer below are fixed, so that chance does not pick a
  // different battle for each run.
  engine.random().Seed(5);
  Meter meter;
  auto mixer = std::make_unique<dm::OfflineMixer>(
      [&](const int16_t* s, int n) { meter.Out(s, n); },
      [&](const float* m, const float* e, int n) { meter.Buses(m, e, n); });
  // Taken before the mixer is moved away. The move passes on the pointer and not the object, so
  // the reference stays good while the audio system keeps the mixer.
  const dm::Limiter& limiter = mixer->limiter();
  engine.Get<dm::AudioSystem>().UseDevice(std::move(mixer));

  dm::KeyValueStore& store = engine.store();
  RunFirstStart(store, TestContent()->firstStart, 0);
  store.SetInt("RetardLookPlayTut", 1);
  for (int i = 0; i < 8 && c.fullArsenal; ++i) {
    store.SetInt(SavedKeys::Indexed(SavedKeys::kGunHave, i), 1);
    store.SetInt(SavedKeys::Indexed(SavedKeys::kGunAmmo, i),
                 i == SavedKeys::kUnlimitedGun ? -1 : 100000);
    store.SetInt(SavedKeys::Indexed(SavedKeys::kGunUpgrade1Level, i), 9);
    store.SetInt(SavedKeys::Indexed(SavedKeys::kGunUpgrade2Level, i), 9);
  }
  GlobalData::controlType = 0;
  dm::LaunchOptions options;
  options.level = c.level;
  options.mode = c.mode;
  std::string error;
  ASSERT_TRUE(SetUpBattle(engine, options, TestContent(), error)) << error;
  engine.LoadSceneNow("maingame");
  engine.RunFrame(kFrame);
  ASSERT_NE(SoundManager::control.get(), nullptr);
  // Rendering runs in real time while the battle runs in simulated time. Without this wait the
  // music could join late, and its RMS over the run would come out too low.
  for (auto& pending : SoundManager::control->pendingMusic) pending.wait();
  ASSERT_NE(AttachAutoPlayer(engine, AutoPlayerSkill::FromLevel(1.0f), 5), nullptr);
  // 2400 frames of a sixtieth of a second make 40 simulated seconds.
  for (int frame = 0; frame < 60 * 40; ++frame) engine.RunFrame(kFrame);

  // Forty seconds at 44100 frames a second are 1764000 frames; the 2000 allowed to be missing are
  // about 45 ms.
  ASSERT_GT(meter.frames, 40u * 44100u - 2000u);
  std::printf(
      "%s: peak %.2f dBFS, music %.1f dBFS RMS, effects %.1f dBFS RMS, "
      "limited %.2f %% of frames\n",
      c.name, meter.PeakDb(), meter.MusicDb(), meter.EffectsDb(),
      100.0 * static_cast<double>(limiter.reducedFrames()) / meter.frames);
  EXPECT_LE(meter.peak, static_cast<int>(dm::Limiter::kCeiling * 32767.0f + 0.5f));
  EXPECT_GT(meter.MusicDb(), -40.0) << "the battle music played";
  // Together with the next check this keeps the effects between 9 dB below and 3 dB above the
  // music: with music at -20 dBFS, they must lie from -29 to -17.
  EXPECT_LE(meter.EffectsDb() - meter.MusicDb(), 3.0) << "effects drown the music";
  EXPECT_GE(meter.EffectsDb() - meter.MusicDb(), -9.0) << "effects lost under the music";
  // The limiter catches peaks; it must not be what holds the mix down.
  EXPECT_LT(static_cast<double>(limiter.reducedFrames()) / meter.frames, 0.03);
}

TEST_F(BattleMix, ABusyBattleNeverPassesMinusOneDbfsAndKeepsEffectsWithTheMusic) {
  const MixCase cases[] = {
      // The starting weapons: the machine gun carries the battle.
      {"first level, starting weapons", 0, GlobalData::kKillMode, false},
      // Missiles and big waves: explosions pile up.
      {"fifth level survive, every weapon", 4, GlobalData::kSurviveMode, true},
  };
  for (const MixCase& c : cases) ListenTo(c);
}

}  // namespace
}  // namespace dunmarch
