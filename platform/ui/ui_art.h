#pragma once
// Interface art drawn by code: rounded panels with a vertical gradient, a
// border and a soft top highlight, in the game's steel-and-amber style.
#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace dm {

struct PanelLook {
  int size = 48;      // the texture is size x size; draw it nine-sliced
  float radius = 12;  // corner radius in pixels
  float border = 3;   // border width in pixels
  glm::vec4 top{0.32f, 0.36f, 0.42f, 1.0f};
  glm::vec4 bottom{0.16f, 0.18f, 0.22f, 1.0f};
  glm::vec4 borderColor{0.05f, 0.06f, 0.08f, 1.0f};
  glm::vec4 highlight{1.0f, 1.0f, 1.0f, 0.18f};
};

TexturePtr MakePanelTexture(const PanelLook& look);
// A round soft dot: bright centre falling to clear (glows, smoke, sparks).
TexturePtr MakeGlowTexture(int size, float hardness);

}  // namespace dm
