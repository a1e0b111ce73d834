// Drawing cost: 5,000 textured quads and 2,000 particles a frame, off-screen
// at 1280x720, through the engine's renderer and as raw SDL_RenderGeometry of
// the very same triangles (recorded from the renderer in the same run).
// Then turning particles (smoke puffs) beside the same puffs upright, and
// beside turned triangles as raw SDL draws them, each with its cost per
// pixel of the puffs' squares: turned, they may cost at most twice upright.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/particles/particle_emitter.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/window/presentation.h"

namespace {

constexpr int kQuads = 5000;
constexpr int kParticles = 2000;

// The scene: a field of sprites sharing one sheet (each shows its own cell by
// texture offset), and one emitter holding 2,000 long-lived particles.
struct BenchScene {
  dm::Engine engine;
  std::unique_ptr<dm::OffscreenTarget> target;

  BenchScene() {
    std::string error;
    target = dm::OffscreenTarget::Create(glm::ivec2(1280, 720), error);
    engine.Get<dm::Renderer>().AttachTarget(target->renderer());
    dm::GameObject& cam = engine.CreateObject("camera");
    cam.transform().setPosition(glm::vec3(0, 0, -10));
    cam.AddComponent<dm::Camera>().setOrthographicSize(5.0f);

    dm::TexturePtr sheet = dm::Texture::Solid(256, 256, glm::vec4(0.8f, 0.7f, 0.5f, 1));
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        if ((x / 32 + y / 32) % 2 == 0) sheet->SetPixel(x, y, glm::vec4(0.3f, 0.4f, 0.6f, 0.9f));
      }
    }
    auto shared = dm::Material::Make(sheet);
    dm::MeshPtr quad = dm::Mesh::Quad(glm::vec2(0.35f));
    for (int i = 0; i < kQuads; ++i) {
      dm::GameObject& o = engine.CreateObject("quad");
      o.transform().setPosition(
          glm::vec3(-8.6f + 0.24f * (i % 72), -4.7f + 0.135f * (i / 72), (i * 7919) % 100 * 0.1f));
      auto& r = o.AddComponent<dm::MeshRenderer>(quad, shared);
      r.material().mainTextureScale = glm::vec2(0.25f);
      r.material().mainTextureOffset = glm::vec2((i % 4) * 0.25f, (i / 4 % 4) * 0.25f);
    }
    dm::GameObject& fx = engine.CreateObject("emitter");
    fx.transform().setPosition(glm::vec3(0, 0, 1));
    auto& e = fx.AddComponent<dm::ParticleEmitter>();
    e.material = dm::Material::Make(dm::Texture::Solid(16, 16, glm::vec4(1)), glm::vec4(1),
                                    dm::BlendMode::kAdditive);
    e.setMaxParticles(kParticles);
    e.ellipsoid = glm::vec3(8.5f, 4.7f, 0);
    e.minSize = 0.08f;
    e.maxSize = 0.2f;
    e.minEnergy = e.maxEnergy = 1e6f;
    e.Emit(kParticles);
  }
};

// The whole frame through the engine: transforms, sorting, batching, drawing.
void BM_RenderEngineLayer(benchmark::State& state) {
  BenchScene scene;
  dm::Renderer& renderer = scene.engine.Get<dm::Renderer>();
  for (auto _ : state) renderer.Draw();
  state.counters["drawCalls"] = renderer.lastFrameStats().drawCalls;
  state.counters["triangles"] = renderer.lastFrameStats().triangles;
}
BENCHMARK(BM_RenderEngineLayer)->Unit(benchmark::kMillisecond);

// The same triangles handed to SDL directly, already in screen space.
void BM_RenderRawGeometry(benchmark::State& state) {
  BenchScene scene;
  dm::Renderer& renderer = scene.engine.Get<dm::Renderer>();
  std::vector<dm::RecordedBatch> batches;
  renderer.setRecording(&batches);
  renderer.Draw();
  renderer.setRecording(nullptr);
  SDL_Renderer* sdl = scene.target->renderer();
  for (auto _ : state) {
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 20, 23, 31, 255);
    SDL_RenderClear(sdl);
    for (const dm::RecordedBatch& b : batches) {
      SDL_SetTextureBlendMode(b.texture, b.blend);
      SDL_RenderGeometry(sdl, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                         b.indices.data(), static_cast<int>(b.indices.size()));
    }
    SDL_RenderFlush(sdl);
  }
  state.counters["drawCalls"] = static_cast<double>(batches.size());
}
BENCHMARK(BM_RenderRawGeometry)->Unit(benchmark::kMillisecond);

// A soft round puff, as the smoke is: clear corners, a fading rim.
dm::TexturePtr Puff() {
  constexpr int kSide = 128;
  dm::TexturePtr t = dm::Texture::Solid(kSide, kSide, glm::vec4(0.0f));
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const glm::vec2 d = (glm::vec2(x, y) + 0.5f - kSide * 0.5f) / (kSide * 0.5f);
      const float a = glm::clamp(1.0f - glm::length(d), 0.0f, 1.0f);
      t->SetPixel(x, y, glm::vec4(0.8f, 0.78f, 0.75f + 0.2f * d.x, a));
    }
  }
  return t;
}

constexpr int kPuffs = 400;
constexpr float kPuffSize = 1.6f;  // world units: about 100 pixels at 720p

// 400 long-lived puffs of 100x100 pixels over a 1280x720 target, half
// transparent, turned every which way or all upright.
struct PuffScene {
  dm::Engine engine;
  std::unique_ptr<dm::OffscreenTarget> target;
  dm::ParticleEmitter* emitter = nullptr;

  explicit PuffScene(bool turning) {
    std::string error;
    target = dm::OffscreenTarget::Create(glm::ivec2(1280, 720), error);
    engine.Get<dm::Renderer>().AttachTarget(target->renderer());
    dm::GameObject& cam = engine.CreateObject("camera");
    cam.transform().setPosition(glm::vec3(0, 0, -10));
    cam.AddComponent<dm::Camera>().setOrthographicSize(5.5f);
    dm::GameObject& fx = engine.CreateObject("smoke");
    auto& e = fx.AddComponent<dm::ParticleEmitter>();
    e.material = dm::Material::Make(Puff(), glm::vec4(1.0f, 1.0f, 1.0f, 0.6f));
    e.setMaxParticles(kPuffs);
    e.ellipsoid = glm::vec3(9.0f, 5.0f, 0);
    e.minSize = e.maxSize = kPuffSize;
    e.minEnergy = e.maxEnergy = 1e6f;
    e.rndRotation = turning;
    e.rndAngularVelocity = turning ? 60.0f : 0.0f;
    e.Emit(kPuffs);
    emitter = &e;
  }
  // Pixels of the puffs' squares drawn a frame.
  static double SquarePixels() {
    const double side = kPuffSize * 720.0 / (2.0 * 5.5);
    return kPuffs * side * side;
  }
};

// This thread's processor time in nanoseconds (the machine may be shared).
double CpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

void PuffCounters(benchmark::State& state, dm::Renderer& renderer, double startNs) {
  state.counters["drawCalls"] = renderer.lastFrameStats().drawCalls;
  const double pixels = PuffScene::SquarePixels() * static_cast<double>(state.iterations());
  state.counters["cpuNsPerPixel"] = (CpuNanoseconds() - startNs) / pixels;
}

void BM_ParticlesUpright(benchmark::State& state) {
  PuffScene scene(false);
  dm::Renderer& renderer = scene.engine.Get<dm::Renderer>();
  const double start = CpuNanoseconds();
  for (auto _ : state) renderer.Draw();
  PuffCounters(state, renderer, start);
}
BENCHMARK(BM_ParticlesUpright)->Unit(benchmark::kMillisecond);

void BM_ParticlesTurned(benchmark::State& state) {
  PuffScene scene(true);
  dm::Renderer& renderer = scene.engine.Get<dm::Renderer>();
  renderer.Draw();  // the turned pictures are made on the first frame
  const double start = CpuNanoseconds();
  for (auto _ : state) renderer.Draw();
  PuffCounters(state, renderer, start);
}
BENCHMARK(BM_ParticlesTurned)->Unit(benchmark::kMillisecond);

// The same turned puffs as SDL's triangles (how they were drawn before).
void BM_ParticlesTurnedAsRawTriangles(benchmark::State& state) {
  PuffScene scene(true);
  dm::Renderer& renderer = scene.engine.Get<dm::Renderer>();
  SDL_Renderer* sdl = scene.target->renderer();
  SDL_Texture* texture = renderer.DeviceTexture(scene.emitter->material->mainTexture).texture;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  const float ppu = 720.0f / 11.0f;
  for (const dm::Particle& p : scene.emitter->particles()) {
    const glm::vec2 c(640.0f + p.position.x * ppu, 360.0f - p.position.y * ppu);
    const float rad = glm::radians(p.rotation), half = 0.5f * p.size * ppu;
    const glm::vec2 along = glm::vec2(std::cos(rad), -std::sin(rad)) * half;
    const glm::vec2 across = glm::vec2(std::sin(rad), std::cos(rad)) * half;
    const glm::vec2 corner[4] = {c - along + across, c + along + across, c + along - across,
                                 c - along - across};
    const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const int base = static_cast<int>(vertices.size());
    for (int k = 0; k < 4; ++k) {
      SDL_Vertex v{};
      v.position = SDL_FPoint{corner[k].x, corner[k].y};
      v.color = SDL_Color{255, 255, 255, 153};
      v.tex_coord = SDL_FPoint{uv[k].x, uv[k].y};
      vertices.push_back(v);
    }
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
  }
  const double start = CpuNanoseconds();
  for (auto _ : state) {
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 20, 23, 31, 255);
    SDL_RenderClear(sdl);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    SDL_RenderFlush(sdl);
  }
  PuffCounters(state, renderer, start);
}
BENCHMARK(BM_ParticlesTurnedAsRawTriangles)->Unit(benchmark::kMillisecond);

}  // namespace
