/*
 * Paints textures pixel by pixel on the CPU. The panel takes its shape, border and bevel from a
 * single signed distance per pixel, while the glow fades with distance from the centre.
 */
#include "platform/ui/ui_art.h"

#include <algorithm>
#include <cmath>

namespace dm {

namespace {

// Signed distance from p to a rounded box of half-size h and corner radius r.
float RoundedBoxDistance(glm::vec2 p, glm::vec2 h, float r) {
  // Negative inside, zero on the edge. With h (20,20) and r 5, the point (20,0) gives q (5,-15),
  // so 5 + 0 - 5 = 0.
  glm::vec2 q = glm::abs(p) - h + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

glm::vec4 Over(const glm::vec4& top, const glm::vec4& under) {
  float a = top.w + under.w * (1.0f - top.w);
  // Colours are not premultiplied, so the sum is divided by alpha, and a fully clear result must
  // leave first.
  if (a <= 0.0f) return glm::vec4(0.0f);
  glm::vec3 rgb = (glm::vec3(top) * top.w + glm::vec3(under) * under.w * (1.0f - top.w)) / a;
  return glm::vec4(rgb, a);
}

}  // namespace

TexturePtr MakePanelTexture(const PanelLook& look) {
  const int n = look.size;
  TexturePtr t = Texture::Solid(n, n, glm::vec4(0.0f), "panel");
  const glm::vec2 half(n * 0.5f - 0.5f);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      glm::vec2 p(x - half.x, y - half.y);
      float d = RoundedBoxDistance(p, half, look.radius);
      // A ramp one pixel wide smooths the edge: d of -0.5 is fully covered, 0 is half, 0.5 is
      // clear.
      float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (coverage <= 0.0f) continue;
      float f = static_cast<float>(y) / static_cast<float>(n - 1);
      glm::vec4 fill = glm::mix(look.top, look.bottom, f);
      // A thin light line just inside the top edge reads as a bevel.
      float inner = -d - look.border;
      if (inner >= 0.0f && inner < 2.0f && y < n / 2) fill = Over(look.highlight, fill);
      // With a border of 3 the colour is all border from d = -2.5 outward and all fill from -3.5
      // inward.
      float edge = std::clamp(d + look.border + 0.5f, 0.0f, 1.0f);
      glm::vec4 c = glm::mix(fill, look.borderColor, edge);
      c.w *= coverage;
      t->SetPixel(x, y, c);
    }
  }
  return t;
}

TexturePtr MakeGlowTexture(int size, float hardness) {
  TexturePtr t = Texture::Solid(size, size, glm::vec4(0.0f), "glow");
  const float half = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float d = glm::length(glm::vec2(x + 0.5f - half, y + 0.5f - half)) / half;
      float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      // The exponent runs from 2 at hardness 0 to 0.5 at hardness 1, so 0.25 becomes 0.0625 or
      // 0.5.
      a = std::pow(a, 2.0f - std::clamp(hardness, 0.0f, 1.0f) * 1.5f);
      t->SetPixel(x, y, glm::vec4(1.0f, 1.0f, 1.0f, a));
    }
  }
  return t;
}

}  // namespace dm
