// The battle's whole frame headless (logic, physics, effects and drawing on
// SDL's software renderer), at 1280x720 and 1920x1080, beside the fastest raw
// SDL drawing of the very same picture: the frame's rectangles as
// SDL_RenderCopy calls and the rest as SDL_RenderGeometry, replayed from a
// recording of one of its frames. The battle is the game's own (level 0, seed
// 7, a returning player, no help page), warmed up for two seconds; robots
// arrive and fight as the frames run, so the picture is the battle as it is.
// Also reports the draw calls and the heap allocations per frame, ours
// (operator new) and SDL's, counted by the benchmark program.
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
  for (auto _ : state) {
    scene.engine.RunFrame(kBattleFrame);
    ++frames;
  }
  const double n = static_cast<double>(frames);
  state.counters["drawCalls"] = renderer.lastFrameStats().drawCalls;
  state.counters["allocs/frame"] = static_cast<double>(dm_bench::HeapAllocations() - ours) / n;
  state.counters["sdlAllocs/frame"] = static_cast<double>(dm_bench::SdlAllocations() - sdls) / n;
}
BENCHMARK(BM_BattleFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// One call of the fastest raw drawing: a rectangle copy, or triangles.
struct RawCall {
  SDL_Texture* texture = nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  bool copy = false;
  SDL_Rect source{};
  SDL_Rect dest{};
  SDL_Color color{};
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

// A recorded quad in the form SDL's software renderer copies, as that copy.
bool AsCopy(const dm::RecordedBatch& b, size_t at, RawCall& call) {
  const int* idx = b.indices.data() + at;
  const SDL_Vertex& tl = b.vertices[static_cast<size_t>(idx[0])];
  const SDL_Vertex& br = b.vertices[static_cast<size_t>(idx[2])];
  if (idx[3] != idx[0] || idx[5] != idx[2] || b.texture == nullptr) return false;
  if (tl.position.x >= br.position.x || tl.position.y >= br.position.y) return false;
  if (tl.tex_coord.x >= br.tex_coord.x || tl.tex_coord.y >= br.tex_coord.y) return false;
  int w = 0, h = 0;
  SDL_QueryTexture(b.texture, nullptr, nullptr, &w, &h);
  call.copy = true;
  call.texture = b.texture;
  call.blend = b.blend;
  call.color = tl.color;
  call.source.x = static_cast<int>(tl.tex_coord.x * static_cast<float>(w));
  call.source.y = static_cast<int>(tl.tex_coord.y * static_cast<float>(h));
  call.source.w = static_cast<int>(br.tex_coord.x * static_cast<float>(w)) - call.source.x;
  call.source.h = static_cast<int>(br.tex_coord.y * static_cast<float>(h)) - call.source.y;
  call.dest = SDL_Rect{static_cast<int>(tl.position.x), static_cast<int>(tl.position.y),
                       static_cast<int>(br.position.x - tl.position.x),
                       static_cast<int>(br.position.y - tl.position.y)};
  return true;
}

std::vector<RawCall> RawCalls(const std::vector<dm::RecordedBatch>& batches) {
  std::vector<RawCall> calls;
  for (const dm::RecordedBatch& b : batches) {
    RawCall triangles;
    triangles.texture = b.texture;
    triangles.blend = b.blend;
    for (size_t i = 0; i + 2 < b.indices.size();) {
      RawCall copy;
      if (i + 5 < b.indices.size() && AsCopy(b, i, copy)) {
        calls.push_back(copy);
        i += 6;
        continue;
      }
      for (int k = 0; k < 3; ++k) {
        triangles.indices.push_back(static_cast<int>(triangles.vertices.size()));
        triangles.vertices.push_back(b.vertices[static_cast<size_t>(b.indices[i + k])]);
      }
      i += 3;
    }
    if (!triangles.vertices.empty()) calls.push_back(std::move(triangles));
  }
  return calls;
}

void BM_BattleRawSdlDrawing(benchmark::State& state) {
  BattleScene scene(SizeOf(state));
  if (!scene.ok) {
    state.SkipWithError("the battle cannot start");
    return;
  }
  dm::Renderer& renderer = scene.engine.Get<dm::Renderer>();
  std::vector<dm::RecordedBatch> batches;
  renderer.setRecording(&batches);
  scene.engine.RunFrame(kBattleFrame);
  renderer.setRecording(nullptr);
  const std::vector<RawCall> calls = RawCalls(batches);
  SDL_Renderer* sdl = scene.target->renderer();
  for (auto _ : state) {
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 20, 23, 31, 255);
    SDL_RenderClear(sdl);
    for (const RawCall& c : calls) {
      SDL_SetTextureBlendMode(c.texture, c.blend);
      if (c.copy) {
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        SDL_RenderCopy(sdl, c.texture, &c.source, &c.dest);
        continue;
      }
      SDL_SetTextureColorMod(c.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(c.texture, 255);
      SDL_RenderGeometry(sdl, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                         c.indices.data(), static_cast<int>(c.indices.size()));
    }
    SDL_RenderFlush(sdl);
  }
  state.counters["drawCalls"] = static_cast<double>(calls.size());
}
BENCHMARK(BM_BattleRawSdlDrawing)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
