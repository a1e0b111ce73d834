#pragma once
// Drawing helpers for the screen layers: textured rectangles in pixels with
// the origin at the top-left, plain or cut in nine for frames that stretch.
#include "platform/render/drawable.h"
#include "platform/render/material.h"
#include "platform/ui/rect.h"

namespace dm {

struct QuadLook {
  glm::vec4 color{1.0f};
  TintMode tint = TintMode::kMultiply;
  BlendMode blend = BlendMode::kAlpha;
  glm::vec2 uvOffset{0.0f};
  glm::vec2 uvScale{1.0f};
};

void DrawScreenQuad(DrawContext& context, const TexturePtr& texture, const Rect& topLeft,
                    const QuadLook& look);
// Corners of `border` texture pixels keep their size; edges and middle stretch.
void DrawNineSlice(DrawContext& context, const TexturePtr& texture, const Rect& topLeft,
                   float border, const QuadLook& look);
// Converts a rectangle with the origin lower-left to one with the origin top-left.
Rect FlipToTopLeft(const Rect& lowerLeft, int screenHeight);

}  // namespace dm
