/*
 * Passes size, offset and tiling requests on to the linked camera and renderers. Reads answer from
 * the first renderer still present, while writes reach each one present. With nothing linked,
 * reads give neutral defaults and writes do nothing.
 */
#include "world/render_links.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace dunmarch {

float CameraSizeLink::OrthographicSize() const {
  const dm::Camera* c = camera.get();
  return c != nullptr ? c->orthographicSize() : 5.0f;
}

void CameraSizeLink::SetOrthographicSize(float size) {
  if (dm::Camera* c = camera.get()) c->setOrthographicSize(size);
}

dm::MeshRenderer* RendererTextureLink::First() const {
  for (const auto& r : renderers) {
    if (dm::MeshRenderer* m = r.get()) return m;
  }
  return nullptr;
}

glm::vec2 RendererTextureLink::TextureOffset() const {
  dm::MeshRenderer* r = First();
  return r != nullptr ? r->material().mainTextureOffset : glm::vec2(0.0f);
}

void RendererTextureLink::SetTextureOffset(const glm::vec2& offset) {
  for (const auto& r : renderers) {
    if (dm::MeshRenderer* m = r.get()) m->material().mainTextureOffset = offset;
  }
}

glm::vec2 RendererTextureLink::TextureTiling() const {
  dm::MeshRenderer* r = First();
  return r != nullptr ? r->material().mainTextureScale : glm::vec2(1.0f);
}

void RendererTextureLink::SetTextureTiling(const glm::vec2& tiling) {
  // Renderers keep their tilings relative to each other: if the first has 2 and another 4, asking
  // for 3 gives a factor of 1.5, so 3 and 6. An axis at 0 has no ratio and is left unscaled.
  const glm::vec2 old = TextureTiling();
  const glm::vec2 factor{old.x != 0.0f ? tiling.x / old.x : 1.0f,
                         old.y != 0.0f ? tiling.y / old.y : 1.0f};
  for (const auto& r : renderers) {
    if (dm::MeshRenderer* m = r.get()) m->material().mainTextureScale *= factor;
  }
}

void RendererTextureLink::FitWholeRepeatsAlongU() {
  for (const auto& r : renderers) {
    if (dm::MeshRenderer* m = r.get()) {
      float& u = m->material().mainTextureScale.x;
      // Rounds to the nearest whole repeat but never below one: 2.4 becomes 2 and 0.3 becomes 1.
      u = std::max(1.0f, std::round(u));
    }
  }
}

}  // namespace dunmarch
