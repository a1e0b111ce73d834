// Drawing cost: 5,000 textured quads and 2,000 particles a frame, off-screen
// at 1280x720, through the engine's renderer and as raw SDL_RenderGeometry of
// the very same triangles (recorded from the renderer in the same run).
#include <benchmark/benchmark.h>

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

}  // namespace
