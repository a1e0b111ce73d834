#include "world/ground_element.h"

#include "platform/core/game_object.h"
#include "world/texture_scroll_link.h"

namespace dunmarch {

void GroundElement::Awake() {
  if (!myTF) myTF = &gameObject();
  RefreshEndPosition();
}

void GroundElement::Start() {
  RefreshEndPosition();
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
  }
  preOffset *= scale;
  afterOffset *= scale;
}

}  // namespace dunmarch
