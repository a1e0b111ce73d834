// The battle's whole frame headless (logic, physics, effects and drawing on
// SDL's software renderer), at 1280x720 and 1920x1080, beside the physical
// floor of the same picture (BM_BattlePixelFloor, below). The battle is the
// game's own (level 0, seed 7, a returning player, no help page), warmed up
// for two seconds; robots arrive and fight as the frames run, so the picture
// is the battle as it is. Also reports the draw calls and the pixels drawn
// in screens (the overdraw; how much of it stretched copies), each the mean
// over the frames measured (a camera shake draws stretched), and the heap
// allocations per frame, ours (operator new) and SDL's, counted by the
// benchmark program.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/battle_scene.h"
#include "bench/heap_counter.h"

namespace {

using dm_bench::BattleScene;
using dm_bench::kBattleFrame;

glm::ivec2 SizeOf(const benchmark::State& state) {
  return glm::ivec2(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

void BM_BattleFrame(benchmark::State& state) {
  BattleScene scene(SizeOf(state));
  if (!scene.ok) {
    state.SkipWithError("the battle cannot start");
    return;
  }
  dm::Renderer& renderer = scene.engine.Get<dm::Renderer>();
  const uint64_t ours = dm_bench::HeapAllocations(), sdls = dm_bench::SdlAllocations();
  int64_t frames = 0;
  double drawCalls = 0.0, pixels = 0.0, stretched = 0.0;
  for (auto _ : state) {
    scene.engine.RunFrame(kBattleFrame);
    ++frames;
    const dm::DrawStats& stats = renderer.lastFrameStats();
    drawCalls += stats.drawCalls;
    pixels += stats.pixels();
    stretched += stats.stretchedCopyPixels;
  }
  const double n = static_cast<double>(frames);
  const double screen = static_cast<double>(state.range(0) * state.range(1));
  state.counters["drawCalls"] = drawCalls / n;
  state.counters["screens"] = pixels / n / screen;
  state.counters["stretchedScreens"] = stretched / n / screen;
  state.counters["allocs/frame"] = static_cast<double>(dm_bench::HeapAllocations() - ours) / n;
  state.counters["sdlAllocs/frame"] = static_cast<double>(dm_bench::SdlAllocations() - sdls) / n;
}
BENCHMARK(BM_BattleFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The physical floor of the same picture on this renderer: the frame's final
// pixels composited as the fewest full-screen 1:1 copies its layers need,
// one per way of drawing the frame used (its opaque layers once, unblended;
// its blended layers once, blended; its glows once, added). No scaling, no
// pieces, no sorting: what the pixels alone cost, so the frame's ratio to it
// is what the picture costs beyond them.
SDL_Texture* FrameCopy(SDL_Renderer* sdl, SDL_Surface* frame, SDL_BlendMode blend, Uint8 alpha) {
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_ARGB8888, 0);
  if (pixels == nullptr) return nullptr;
  for (int y = 0; y < pixels->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch);
    for (int x = 0; x < pixels->w; ++x) row[x] = (row[x] & 0x00FFFFFFu) | (Uint32{alpha} << 24);
  }
  SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     pixels->w, pixels->h);
  if (t != nullptr) {
    SDL_UpdateTexture(t, nullptr, pixels->pixels, pixels->pitch);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(t, blend);
  }
  SDL_FreeSurface(pixels);
  return t;
}

void BM_BattlePixelFloor(benchmark::State& state) {
  BattleScene scene(SizeOf(state));
  if (!scene.ok) {
    state.SkipWithError("the battle cannot start");
    return;
  }
  dm::Renderer& renderer = scene.engine.Get<dm::Renderer>();
  scene.engine.RunFrame(kBattleFrame);
  const dm::DrawStats stats = renderer.lastFrameStats();
  SDL_Renderer* sdl = scene.target->renderer();
  const glm::ivec2 size = SizeOf(state);
  SDL_Surface* frame =
      SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels, frame->pitch);
  std::vector<SDL_Texture*> layers;
  layers.push_back(FrameCopy(sdl, frame, SDL_BLENDMODE_NONE, 255));
  if (stats.blendedPixels > 0.0) layers.push_back(FrameCopy(sdl, frame, SDL_BLENDMODE_BLEND, 128));
  if (stats.additivePixels > 0.0) layers.push_back(FrameCopy(sdl, frame, SDL_BLENDMODE_ADD, 64));
  SDL_FreeSurface(frame);
  for (auto _ : state) {
    for (SDL_Texture* layer : layers) SDL_RenderCopy(sdl, layer, nullptr, nullptr);
    SDL_RenderFlush(sdl);
  }
  state.counters["copies"] = static_cast<double>(layers.size());
  for (SDL_Texture* layer : layers) SDL_DestroyTexture(layer);
}
BENCHMARK(BM_BattlePixelFloor)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
