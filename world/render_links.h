#pragma once
// Adapters from the world's camera and texture needs to the renderer: the
// battle camera drives a dm::Camera's size, background layers and ground
// pieces offset and tile their renderers' own materials.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "world/ortho_camera_link.h"
#include "world/texture_scroll_link.h"

namespace dm {
class Camera;
class MeshRenderer;
}  // namespace dm

namespace dunmarch {

class CameraSizeLink : public dm::Component, public OrthoCameraLink {
 public:
  dm::Ref<dm::Camera> camera;
  float OrthographicSize() const override;
  void SetOrthographicSize(float size) override;
};

// Offsets and tilings apply to every listed renderer alike, so a ground
// piece's body and crust repeat together when it is stretched.
class RendererTextureLink : public dm::Component, public TextureScrollLink {
 public:
  std::vector<dm::Ref<dm::MeshRenderer>> renderers;
  glm::vec2 TextureOffset() const override;
  void SetTextureOffset(const glm::vec2& offset) override;
  glm::vec2 TextureTiling() const override;
  void SetTextureTiling(const glm::vec2& tiling) override;
  void FitWholeRepeatsAlongU() override;

 private:
  dm::MeshRenderer* First() const;
};

}  // namespace dunmarch
