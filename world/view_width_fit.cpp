#include "world/view_width_fit.h"

#include <algorithm>

#include "game/enemy_spawner.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "world/camera_controler.h"
#include "world/ground_manager.h"

namespace dunmarch {

namespace {
// Ground is added this far beyond the view's edge and removed this far behind it.
constexpr float kGroundAhead = 6.0f;
}  // namespace

float ViewWidthFit::CameraSizeFor(float aspect) const {
  if (aspect <= 0.0f) return baseCameraSize;
  return std::max(baseCameraSize, leastHalfWidth / aspect);
}

void ViewWidthFit::Update() {
  const glm::ivec2 screen = engine().app().screenSize();
  if (screen.x <= 0 || screen.y <= 0) return;
  const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
  if (aspect == fittedAspect_) return;
  fittedAspect_ = aspect;
  Fit(aspect);
}

void ViewWidthFit::Fit(float aspect) {
  const float size = CameraSizeFor(aspect);
  const float half = size * aspect;
  if (CameraControler* c = camera.get()) {
    c->normalCameraSize = size;
    c->cameraWidth = 1.3f * size;
  }
  if (EnemySpawner* s = spawner.get())
    s->SetCameraDistance(std::max(baseSpawnDistance, half + kOutside));
  if (GroundManager* g = ground.get()) {
    g->perCreatDis = std::max(basePerCreatDis, half + kGroundAhead);
    // The camera's left bound lands this far right of a removed piece's end:
    // at least the view's half-width, so the void never shows.
    g->cameraDeletval2 = std::max(baseDeletval2, half + kOutside);
    g->cameraDeletval1 =
        std::max(baseDeletval1, g->cameraDeletval2 + (baseDeletval1 - baseDeletval2));
  }
  const float zoom = size / baseCameraSize;
  for (const Layer& l : layers) {
    dm::GameObject* o = l.object.get();
    if (o == nullptr || l.size.x <= 0.0f) continue;
    const float wide = std::max(zoom, (2.0f * half + 2.0f * kOutside) / l.size.x);
    o->transform().setLocalScale({wide, zoom, 1.0f});
    // The texture repeats across the extra width instead of stretching.
    if (dm::MeshRenderer* r = l.renderer.get()) {
      r->material().mainTextureScale.x = l.tilingX * wide / zoom;
    }
  }
}

}  // namespace dunmarch
