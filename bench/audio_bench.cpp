// Costs of presentation work outside drawing: synthesising the sound effects at
// start-up and animating many rigs per frame.
//
// Targets: every game sound effect rendered in a few hundred milliseconds on
// two cores (BM_PrewarmSoundBank); 200 animated rigs with a cross-fade and an
// additive layer in well under a millisecond a frame (BM_Animate200Rigs).
#include <benchmark/benchmark.h>

#include <memory>

#include "audio/game_sounds.h"
#include "audio/synth_presets.h"
#include "platform/animation/animation.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/synth_sequencer.h"
#include "platform/core/engine.h"

namespace {

void BM_RenderExplosion(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(dunmarch::presets::Explosion(2));
}
BENCHMARK(BM_RenderExplosion)->Unit(benchmark::kMillisecond);

void BM_RenderDemoSong(benchmark::State& state) {
  const dm::synth::Song song = dm::synth::DemoSong();
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(dm::synth::RenderSongClip(song, error));
  }
}
BENCHMARK(BM_RenderDemoSong)->Unit(benchmark::kMillisecond);

// A fresh bank each time, so nothing comes from the cache.
void BM_PrewarmSoundBank(benchmark::State& state) {
  for (auto _ : state) {
    auto bank = std::make_unique<dm::SoundBank>();
    dunmarch::AddGameSounds(*bank);
    bank->Prewarm(bank->Names());
    benchmark::DoNotOptimize(bank->Get("click"));
  }
}
BENCHMARK(BM_PrewarmSoundBank)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Animate200Rigs(benchmark::State& state) {
  dm::Engine engine;
  auto walk = std::make_shared<dm::AnimationClip>("walk");
  auto idle = std::make_shared<dm::AnimationClip>("idle");
  auto recoil = std::make_shared<dm::AnimationClip>("recoil");
  for (const char* part : {"thigh", "thigh/shin", "arm", "arm/hand"}) {
    walk->AddTrack(part, dm::AnimProperty::kEulerRotation)
        .KeyAngle(0, -20)
        .KeyAngle(0.5f, 20)
        .KeyAngle(1, -20);
    walk->AddTrack(part, dm::AnimProperty::kPosition).Key(0, {0, 0, 0, 0}).Key(1, {0, 0.1f, 0, 0});
    idle->AddTrack(part, dm::AnimProperty::kEulerRotation).KeyAngle(0, 0).KeyAngle(2, 5);
  }
  recoil->AddTrack("arm", dm::AnimProperty::kPosition)
      .Key(0, {0, 0, 0, 0})
      .Key(0.2f, {-0.2f, 0, 0, 0});
  for (int i = 0; i < 200; ++i) {
    dm::GameObject& rig = engine.CreateObject("rig");
    dm::GameObject& thigh = engine.CreateObject("thigh", &rig);
    engine.CreateObject("shin", &thigh);
    dm::GameObject& arm = engine.CreateObject("arm", &rig);
    engine.CreateObject("hand", &arm);
    dm::Animation& a = rig.AddComponent<dm::Animation>();
    a.AddClip(walk);
    a.AddClip(idle);
    dm::AnimationState& r = a.AddClip(recoil);
    r.layer = 1;
    r.blendMode = dm::AnimBlendMode::kAdditive;
    a.Play("idle");
    a.CrossFade("walk", 1000.0f);  // stays mid-fade for the whole run
    a.Blend("recoil", 1.0f, 0.0f);
  }
  for (auto _ : state) engine.RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_Animate200Rigs)->Unit(benchmark::kMicrosecond);

}  // namespace
