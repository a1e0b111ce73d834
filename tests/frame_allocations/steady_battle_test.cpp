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

#include "bench/battle_scene.h"
#include "bench/heap_counter.h"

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

}  // namespace
