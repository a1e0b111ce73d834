// Drawing a steady battle frame makes no heap allocation, in our code or in
// SDL's software renderer. Each frame of the battle is drawn a second time,
// and that drawing is counted on its own; the whole frames' figure is
// printed too (robots arriving build objects, and a picture drawn for the
// first time is uploaded). This program counts every operator new and every
// SDL allocation, so it runs apart from the other tests. Set
// DM_TRACE_ALLOCATIONS=1 to print a backtrace for each allocation counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/battle_scene.h"
#include "bench/heap_counter.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/engine.h"
#include "platform/input/scripted_input.h"
#include "player/player.h"
#include "weapons/gun.h"

namespace {

constexpr int kFrames = 300;

struct Counts {
  uint64_t ours = 0;
  uint64_t sdl = 0;
};

Counts Now() {
  return Counts{dm_bench::HeapAllocations(), dm_bench::SdlAllocations()};
}

TEST(SteadyBattle, DrawsHundredsOfFramesWithoutAHeapAllocation) {
  dm_bench::BattleScene scene(glm::ivec2(1280, 720));
  ASSERT_TRUE(scene.ok) << scene.error;
  dm::Renderer& renderer = scene.engine.Get<dm::Renderer>();
  const bool trace = std::getenv("DM_TRACE_ALLOCATIONS") != nullptr;
  Counts frame, drawing;
  for (int i = 0; i < kFrames; ++i) {
    dm_bench::SetAllocationTrace(trace);
    const Counts before = Now();
    scene.engine.RunFrame(dm_bench::kBattleFrame);
    const Counts between = Now();
    // The same picture again: whatever this costs is the drawing's alone.
    renderer.Draw();
    const Counts after = Now();
    dm_bench::SetAllocationTrace(false);
    frame.ours += between.ours - before.ours;
    frame.sdl += between.sdl - before.sdl;
    drawing.ours += after.ours - between.ours;
    drawing.sdl += after.sdl - between.sdl;
  }
  std::printf("over %d frames: drawing %llu ours, %llu SDL's; whole frames %llu ours, %llu SDL's\n",
              kFrames, static_cast<unsigned long long>(drawing.ours),
              static_cast<unsigned long long>(drawing.sdl),
              static_cast<unsigned long long>(frame.ours),
              static_cast<unsigned long long>(frame.sdl));
  EXPECT_EQ(drawing.ours, 0u) << "our drawing allocates in a steady frame";
  EXPECT_EQ(drawing.sdl, 0u) << "SDL's renderer allocates for our calls in a steady frame";
}

// The weapon showcase's robots (tough, never felled) fight the mech while it
// fires each of its seven weapons in turn, fire held on the lineup. The
// first round of weapons fills the projectile racks; the second, the same
// again, must build nothing.
constexpr int kFramesPerWeapon = 130;
constexpr int kWeapons = 7;
constexpr int kRound = kWeapons * kFramesPerWeapon;
// The slots the wheel visits from the machine gun (slot 4, in hand when the
// battle starts): the shop's order of the weapons, back to the machine gun.
constexpr int kWheelSlots[] = {0, 1, 2, 3, 5, 6, 4};

// A wheel notch down to the next weapon, then fire held on the lineup (a
// robot's height for each weapon, the pointer measured from the shoulder:
// the launcher locks on the brute's chest), then let go.
std::string FiringRound(int round) {
  const char* aimY[kWeapons] = {"360", "360", "360", "360", "360", "330", "330"};
  std::string script;
  for (int w = 0; w < kWeapons; ++w) {
    const int at = round * kRound + w * kFramesPerWeapon;
    const int slot = kWheelSlots[w];
    const std::string aim = std::string(" 1100 ") + aimY[slot] + "\n";
    script += std::to_string(at) + " wheel -1\n";
    script += std::to_string(at + 10) + " mouse-down" + aim;
    script += std::to_string(at + kFramesPerWeapon - 5) + " mouse-up" + aim;
  }
  return script;
}

TEST(SteadyBattle, TheMechFiringEachWeaponInTurnMakesNoAllocationOnceWarm) {
  dm_bench::BattleScene scene(glm::ivec2(1280, 720), "maingame_weapons");
  ASSERT_TRUE(scene.ok) << scene.error;
  dm::ScriptedInput input;
  std::string error;
  ASSERT_TRUE(input.Parse(FiringRound(0) + FiringRound(1), "firing", error)) << error;
  dm::GameObject* mechObject = scene.engine.FindObject("Player");
  ASSERT_NE(mechObject, nullptr);
  dunmarch::Player* mech = mechObject->GetComponent<dunmarch::Player>();
  ASSERT_NE(mech, nullptr);
  const bool trace = std::getenv("DM_TRACE_ALLOCATIONS") != nullptr;
  Counts counted;
  int fired[kWeapons] = {};
  for (int frame = 0; frame < 2 * kRound; ++frame) {
    // Rounds never run out, so every weapon fires for its whole turn.
    for (const dm::Ref<dunmarch::Gun>& ref : mech->gunSpt) {
      dunmarch::Gun* gun = ref.get();
      if (gun != nullptr && gun->ammo != dunmarch::Gun::kUnlimited) gun->ammo = gun->maxAmmo;
    }
    // The silent sound device's record of requests is the test's, not the game's.
    if (dm::SilentAudioDevice* silent = scene.engine.Get<dm::AudioSystem>().silentDevice())
      silent->ClearEvents();
    const bool second = frame >= kRound;
    dm_bench::SetAllocationTrace(trace && second);
    const Counts before = Now();
    input.Feed(static_cast<uint64_t>(frame), scene.engine.input());
    scene.engine.RunFrame(dm_bench::kBattleFrame);
    const Counts after = Now();
    dm_bench::SetAllocationTrace(false);
    if (second) {
      counted.ours += after.ours - before.ours;
      counted.sdl += after.sdl - before.sdl;
    }
    const int slot = mech->curGunIndex;
    if (second && slot >= 0 && slot < kWeapons) {
      const dunmarch::Gun* gun = mech->gunSpt[static_cast<size_t>(slot)].get();
      if (gun != nullptr && gun->nextShoot > 0.0f) fired[slot] += 1;
    }
  }
  for (int w = 0; w < kWeapons; ++w)
    EXPECT_GT(fired[w], 0) << "weapon slot " << w << " never fired";
  // SDL's renderer grows its own vertex buffer when a frame draws more than
  // any before (a new peak of sparks): shown, not held against the game.
  std::printf("over %d frames of fire: %llu allocations ours, %llu SDL's\n", kRound,
              static_cast<unsigned long long>(counted.ours),
              static_cast<unsigned long long>(counted.sdl));
  EXPECT_EQ(counted.ours, 0u) << "a steady battle with the mech firing allocates";
}

}  // namespace
