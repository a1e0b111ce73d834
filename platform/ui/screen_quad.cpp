/*
 * Turns rectangles in top-left pixels into textured quads on the draw list. The two drawing
 * functions work out positions and texture coordinates, ForEachPass sets the texture and blend
 * state for one or two coloured passes, and EmitQuad adds the vertices under that state.
 */
#include "platform/ui/screen_quad.h"

#include <algorithm>

#include "platform/render/renderer.h"

namespace dm {

namespace {

void EmitQuad(DrawContext& context, const Rect& r, glm::vec2 uv0, glm::vec2 uv1,
              const glm::vec4& color) {
  static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
  // uv0 is the top-left texture coordinate, uv1 the bottom-right (v up).
  DrawVertex v[4] = {
      {{r.x, r.y}, {uv0.x, uv0.y}, color},
      {{r.x + r.width, r.y}, {uv1.x, uv0.y}, color},
      {{r.x + r.width, r.y + r.height}, {uv1.x, uv1.y}, color},
      {{r.x, r.y + r.height}, {uv0.x, uv1.y}, color},
  };
  context.list.AddMesh(v, 4, kIndices, 6);
}

template <typename EachPass>
void ForEachPass(DrawContext& context, const TexturePtr& texture, const QuadLook& look,
                 EachPass pass) {
  // TintColors splits the look into a main and an extra colour. A pass with no alpha is skipped,
  // and the extra one is added over the main one, so their order matters.
  glm::vec4 extra;
  glm::vec4 main = DrawList::TintColors(look.color, look.tint, extra);
  if (main.w > 0.0f) {
    context.list.SetState(
        context.renderer.DeviceTexture(texture, look.blend, Renderer::Atlas::kScreen), look.blend);
    pass(main);
  }
  if (extra.w > 0.0f) {
    context.list.SetState(
        context.renderer.DeviceTexture(texture, BlendMode::kAdditive, Renderer::Atlas::kScreen),
        BlendMode::kAdditive);
    pass(extra);
  }
}

}  // namespace

Rect FlipToTopLeft(const Rect& r, int screenHeight) {
  // On a screen 600 high, a box at y 10 with height 50 moves to 600 - 10 - 50 = 540.
  return Rect{r.x, static_cast<float>(screenHeight) - r.y - r.height, r.width, r.height};
}

void DrawScreenQuad(DrawContext& context, const TexturePtr& texture, const Rect& r,
                    const QuadLook& look) {
  // Texture v runs up while screen y runs down, so the top edge takes the larger v: the default
  // look gives (0,1) and (1,0).
  glm::vec2 uv0 = look.uvOffset + glm::vec2(0.0f, look.uvScale.y);
  glm::vec2 uv1 = look.uvOffset + glm::vec2(look.uvScale.x, 0.0f);
  ForEachPass(context, texture, look,
              [&](const glm::vec4& c) { EmitQuad(context, r, uv0, uv1, c); });
}

void DrawNineSlice(DrawContext& context, const TexturePtr& texture, const Rect& r, float border,
                   const QuadLook& look) {
  // The slices below need the texture's size, so a null texture is drawn as one plain quad.
  if (!texture) {
    DrawScreenQuad(context, texture, r, look);
    return;
  }
  const glm::vec2 size = texture->size();
  // Opposite borders may not overlap. A border of 12 on a box 10 wide becomes 5, which leaves a
  // middle column of zero width that the loop skips.
  const float bx = std::min(border, r.width * 0.5f), by = std::min(border, r.height * 0.5f);
  const float xs[4] = {r.x, r.x + bx, r.x + r.width - bx, r.x + r.width};
  const float ys[4] = {r.y, r.y + by, r.y + r.height - by, r.y + r.height};
  const float us[4] = {0.0f, border / size.x, 1.0f - border / size.x, 1.0f};
  const float vs[4] = {1.0f, 1.0f - border / size.y, border / size.y, 0.0f};
  ForEachPass(context, texture, look, [&](const glm::vec4& c) {
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
        if (cell.width <= 0.0f || cell.height <= 0.0f) continue;
        EmitQuad(context, cell, glm::vec2(us[i], vs[j]), glm::vec2(us[i + 1], vs[j + 1]), c);
      }
    }
  });
}

}  // namespace dm
