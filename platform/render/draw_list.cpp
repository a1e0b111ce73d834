#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

namespace dm {

namespace {

constexpr float kEdge = 1e-4f;  // slack so a coordinate of exactly 1 stays in its repeat

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

DrawVertex Lerp(const DrawVertex& a, const DrawVertex& b, float t) {
  return DrawVertex{a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
                    a.color + (b.color - a.color) * t};
}

// Keeps the part of a convex polygon where uv[axis] * sign >= limit * sign.
int ClipPolygon(const DrawVertex* in, int count, DrawVertex* out, int axis, float limit,
                float sign) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const DrawVertex& a = in[i];
    const DrawVertex& b = in[(i + 1) % count];
    float da = (a.uv[axis] - limit) * sign;
    float db = (b.uv[axis] - limit) * sign;
    if (da >= 0.0f) out[n++] = a;
    if ((da >= 0.0f) != (db >= 0.0f)) out[n++] = Lerp(a, b, da / (da - db));
  }
  return n;
}

}  // namespace

void DrawList::Begin(SDL_Renderer* target) {
  target_ = target;
  texture_ = nullptr;
  vertices_.clear();
  indices_.clear();
  stats_ = DrawStats{};
}

void DrawList::SetState(SDL_Texture* texture, BlendMode blend) {
  SDL_BlendMode mode = blend == BlendMode::kAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  if (texture == texture_ && mode == blend_) return;
  Flush();
  texture_ = texture;
  blend_ = mode;
}

SDL_Vertex DrawList::Convert(const DrawVertex& v, const glm::vec2& cell) const {
  glm::vec2 uv = glm::clamp(v.uv - cell, 0.0f, 1.0f);
  SDL_Vertex out;
  out.position = SDL_FPoint{v.position.x, v.position.y};
  out.color = SDL_Color{Byte(v.color.x), Byte(v.color.y), Byte(v.color.z), Byte(v.color.w)};
  out.tex_coord = SDL_FPoint{uv.x, 1.0f - uv.y};
  return out;
}

void DrawList::Emit(const DrawVertex& v, const glm::vec2& cell) {
  indices_.push_back(static_cast<int>(vertices_.size()));
  vertices_.push_back(Convert(v, cell));
}

void DrawList::AddMesh(const DrawVertex* vertices, int vertexCount, const uint16_t* indices,
                       int indexCount) {
  if (vertexCount <= 0) return;
  glm::vec2 lo = vertices[0].uv, hi = vertices[0].uv;
  for (int i = 1; i < vertexCount; ++i) {
    lo = glm::min(lo, vertices[i].uv);
    hi = glm::max(hi, vertices[i].uv);
  }
  int u0 = static_cast<int>(std::floor(lo.x + kEdge));
  int v0 = static_cast<int>(std::floor(lo.y + kEdge));
  bool oneCell = std::ceil(hi.x - kEdge) - 1.0f <= static_cast<float>(u0) &&
                 std::ceil(hi.y - kEdge) - 1.0f <= static_cast<float>(v0);
  if (!oneCell) {
    for (int i = 0; i + 2 < indexCount; i += 3)
      AddTriangle(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
    return;
  }
  glm::vec2 cell(static_cast<float>(u0), static_cast<float>(v0));
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < vertexCount; ++i) vertices_.push_back(Convert(vertices[i], cell));
  for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
  stats_.triangles += indexCount / 3;
}

void DrawList::AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
  glm::vec2 lo = glm::min(a.uv, glm::min(b.uv, c.uv));
  glm::vec2 hi = glm::max(a.uv, glm::max(b.uv, c.uv));
  int u0 = static_cast<int>(std::floor(lo.x + kEdge));
  int v0 = static_cast<int>(std::floor(lo.y + kEdge));
  int u1 = std::max(u0, static_cast<int>(std::ceil(hi.x - kEdge)) - 1);
  int v1 = std::max(v0, static_cast<int>(std::ceil(hi.y - kEdge)) - 1);
  ++stats_.triangles;
  if (u0 == u1 && v0 == v1) {
    glm::vec2 cell(static_cast<float>(u0), static_cast<float>(v0));
    Emit(a, cell);
    Emit(b, cell);
    Emit(c, cell);
    return;
  }
  const DrawVertex tri[3] = {a, b, c};
  // A huge tiling would make thousands of pieces; past 64 repeats per axis the
  // texture is too fine to see anyway.
  u1 = std::min(u1, u0 + 63);
  v1 = std::min(v1, v0 + 63);
  for (int v = v0; v <= v1; ++v) {
    for (int u = u0; u <= u1; ++u) ClipIntoCell(tri, glm::vec2(u, v));
  }
}

void DrawList::ClipIntoCell(const DrawVertex* tri, const glm::vec2& cell) {
  DrawVertex bufA[8], bufB[8];
  int n = ClipPolygon(tri, 3, bufA, 0, cell.x, 1.0f);
  n = ClipPolygon(bufA, n, bufB, 0, cell.x + 1.0f, -1.0f);
  n = ClipPolygon(bufB, n, bufA, 1, cell.y, 1.0f);
  n = ClipPolygon(bufA, n, bufB, 1, cell.y + 1.0f, -1.0f);
  for (int i = 1; i + 1 < n; ++i) {
    Emit(bufB[0], cell);
    Emit(bufB[i], cell);
    Emit(bufB[i + 1], cell);
  }
}

void DrawList::Flush() {
  if (vertices_.empty()) return;
  if (texture_ != nullptr) SDL_SetTextureBlendMode(texture_, blend_);
  SDL_SetRenderDrawBlendMode(target_, blend_);
  if (target_ != nullptr) {
    SDL_RenderGeometry(target_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
  }
  ++stats_.drawCalls;
  if (recording_ != nullptr) recording_->push_back({texture_, blend_, vertices_, indices_});
  vertices_.clear();
  indices_.clear();
}

glm::vec4 DrawList::TintColors(const glm::vec4& color, TintMode mode, glm::vec4& extra) {
  extra = glm::vec4(0.0f);
  if (mode == TintMode::kMultiply) return glm::clamp(color, 0.0f, 1.0f);
  glm::vec4 doubled = color * 2.0f;
  glm::vec4 main = glm::clamp(doubled, 0.0f, 1.0f);
  glm::vec3 over = glm::clamp(glm::vec3(doubled) - 1.0f, 0.0f, 1.0f);
  if (over.x > 0.0f || over.y > 0.0f || over.z > 0.0f) extra = glm::vec4(over, main.w);
  return main;
}

void DrawList::TintColors(const Material& m, glm::vec4& main, glm::vec4& extra) {
  main = TintColors(m.color, m.tint, extra);
}

}  // namespace dm
