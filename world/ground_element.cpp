#include "world/ground_element.h"

#include "platform/core/game_object.h"
#include "world/texture_scroll_link.h"

namespace dunmarch {

namespace {
// Each piece's textures start at u = 0 on its left edge; ending them on a
// whole repeat lets the next piece's carry on without a seam.
void FitTextures(const dm::Ref<dm::Component>& drawing) {
  if (auto* link = dynamic_cast<TextureScrollLink*>(drawing.get())) link->FitWholeRepeatsAlongU();
}
}  // namespace

void GroundElement::Awake() {
  if (!myTF) myTF = &gameObject();
  RefreshEndPosition();
  FitTextures(mrRenderer);
}

void GroundElement::Start() {
  RefreshEndPosition();
  FitTextures(mrRenderer);  // the drawing may be linked after Awake
}

void GroundElement::RefreshEndPosition() {
  dm::GameObject* self = myTF.get();
  if (self == nullptr) return;
  myEndPositionX = self->transform().position().x + afterOffset.x;
}

void GroundElement::Strench(float scale) {
  dm::GameObject* self = myTF.get();
  if (self == nullptr) return;
  glm::vec3 s = self->transform().localScale();
  s.x *= scale;
  self->transform().setLocalScale(s);
  if (auto* drawing = dynamic_cast<TextureScrollLink*>(mrRenderer.get())) {
    glm::vec2 tiling = drawing->TextureTiling();
    tiling.x *= scale;
    drawing->SetTextureTiling(tiling);
    drawing->FitWholeRepeatsAlongU();
  }
  preOffset *= scale;
  afterOffset *= scale;
}

}  // namespace dunmarch
