#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

namespace dm {

namespace {

constexpr float kEdge = 1e-4f;  // slack so a coordinate of exactly 1 stays in its repeat
// SDL sums doubled area (4 units per pixel squared) times texels in 32 bits:
// keep the load at half of what overflows them.
constexpr float kMaxMappingLoad = 2147483648.0f / 4.0f / 2.0f;

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

DrawVertex Lerp(const DrawVertex& a, const DrawVertex& b, float t) {
  return DrawVertex{a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
                    a.color + (b.color - a.color) * t};
}

using Field = glm::vec2 DrawVertex::*;

// Where an edge meets the line field[axis] == limit. Worked from the edge's
// lower-left end whichever way the polygon runs, and put exactly on the
// line, so the two pieces on either side of a cut (and the two triangles
// sharing the edge) get the very same vertex: the software renderer snaps
// positions to whole pixels, and a hair's difference leaves pinholes.
DrawVertex Cut(const DrawVertex& a, const DrawVertex& b, Field field, int axis, float limit) {
  const bool aFirst =
      a.position.x < b.position.x || (a.position.x == b.position.x && a.position.y <= b.position.y);
  const DrawVertex& p = aFirst ? a : b;
  const DrawVertex& q = aFirst ? b : a;
  DrawVertex v = Lerp(p, q, (limit - (p.*field)[axis]) / ((q.*field)[axis] - (p.*field)[axis]));
  (v.*field)[axis] = limit;
  return v;
}

// Keeps the part of a convex polygon where field[axis] * sign >= limit * sign.
int ClipPolygon(const DrawVertex* in, int count, DrawVertex* out, Field field, int axis,
                float limit, float sign) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const DrawVertex& a = in[i];
    const DrawVertex& b = in[(i + 1) % count];
    float da = ((a.*field)[axis] - limit) * sign;
    float db = ((b.*field)[axis] - limit) * sign;
    if (da >= 0.0f) out[n++] = a;
    if ((da >= 0.0f) != (db >= 0.0f)) out[n++] = Cut(a, b, field, axis, limit);
  }
  return n;
}

}  // namespace

void DrawList::Begin(SDL_Renderer* target) {
  target_ = target;
  texture_ = nullptr;
  texels_ = 0.0f;
  int w = 0, h = 0;
  if (target != nullptr) SDL_GetRendererOutputSize(target, &w, &h);
  targetSize_ = w > 0 && h > 0 ? glm::vec2(w, h) : glm::vec2(1e9f);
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
  int w = 0, h = 0;
  if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  texels_ = static_cast<float>(std::max(w, h));
}

float DrawList::MappingLoad(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) const {
  const glm::vec2 ab = b - a, ac = c - a;
  return std::abs(ab.x * ac.y - ab.y * ac.x) * texels_;
}

void DrawList::EmitTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                            const glm::vec2& cell) {
  if (!cutToGrid_) {
    Emit(a, cell);
    Emit(b, cell);
    Emit(c, cell);
    return;
  }
  // Cut along a screen grid fixed for the texture, and every triangle of the
  // mesh alike, so neighbours are cut at the same points and no T-junctions
  // open up. A triangle inside a square of side `step` has a doubled area of
  // at most step².
  const float step = std::floor(std::sqrt(kMaxMappingLoad / texels_));
  // Squares off the target show nothing: skip them.
  const glm::vec2 lo = glm::max(glm::min(a.position, glm::min(b.position, c.position)), 0.0f);
  const glm::vec2 hi =
      glm::min(glm::max(a.position, glm::max(b.position, c.position)), targetSize_);
  const DrawVertex tri[3] = {a, b, c};
  DrawVertex bufA[10], bufB[10];
  for (float y = std::floor(lo.y / step) * step; y < hi.y; y += step) {
    for (float x = std::floor(lo.x / step) * step; x < hi.x; x += step) {
      int n = ClipPolygon(tri, 3, bufA, &DrawVertex::position, 0, x, 1.0f);
      n = ClipPolygon(bufA, n, bufB, &DrawVertex::position, 0, x + step, -1.0f);
      n = ClipPolygon(bufB, n, bufA, &DrawVertex::position, 1, y, 1.0f);
      n = ClipPolygon(bufA, n, bufB, &DrawVertex::position, 1, y + step, -1.0f);
      for (int i = 1; i + 1 < n; ++i) {
        Emit(bufB[0], cell);
        Emit(bufB[i], cell);
        Emit(bufB[i + 1], cell);
      }
    }
  }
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
  // A triangle's doubled area never exceeds its mesh's bounding box, so a
  // small box needs no look at each triangle.
  glm::vec2 plo = vertices[0].position, phi = vertices[0].position;
  for (int i = 1; i < vertexCount; ++i) {
    plo = glm::min(plo, vertices[i].position);
    phi = glm::max(phi, vertices[i].position);
  }
  const glm::vec2 box = phi - plo;
  cutToGrid_ = box.x * box.y * texels_ > kMaxMappingLoad;
  if (!oneCell || cutToGrid_) {
    for (int i = 0; i + 2 < indexCount; i += 3)
      AddPiece(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
    return;
  }
  glm::vec2 cell(static_cast<float>(u0), static_cast<float>(v0));
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < vertexCount; ++i) vertices_.push_back(Convert(vertices[i], cell));
  for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
  stats_.triangles += indexCount / 3;
}

void DrawList::AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
  cutToGrid_ = MappingLoad(a.position, b.position, c.position) > kMaxMappingLoad;
  AddPiece(a, b, c);
}

void DrawList::AddPiece(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
  glm::vec2 lo = glm::min(a.uv, glm::min(b.uv, c.uv));
  glm::vec2 hi = glm::max(a.uv, glm::max(b.uv, c.uv));
  int u0 = static_cast<int>(std::floor(lo.x + kEdge));
  int v0 = static_cast<int>(std::floor(lo.y + kEdge));
  int u1 = std::max(u0, static_cast<int>(std::ceil(hi.x - kEdge)) - 1);
  int v1 = std::max(v0, static_cast<int>(std::ceil(hi.y - kEdge)) - 1);
  ++stats_.triangles;
  if (u0 == u1 && v0 == v1) {
    EmitTriangle(a, b, c, glm::vec2(static_cast<float>(u0), static_cast<float>(v0)));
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
  int n = ClipPolygon(tri, 3, bufA, &DrawVertex::uv, 0, cell.x, 1.0f);
  n = ClipPolygon(bufA, n, bufB, &DrawVertex::uv, 0, cell.x + 1.0f, -1.0f);
  n = ClipPolygon(bufB, n, bufA, &DrawVertex::uv, 1, cell.y, 1.0f);
  n = ClipPolygon(bufA, n, bufB, &DrawVertex::uv, 1, cell.y + 1.0f, -1.0f);
  for (int i = 1; i + 1 < n; ++i) EmitTriangle(bufB[0], bufB[i], bufB[i + 1], cell);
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
