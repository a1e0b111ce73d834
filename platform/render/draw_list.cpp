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

DrawList::DrawList() {
  constexpr size_t kRoomPieces = 8192;
  vertices_.reserve(4 * kRoomPieces);
  indices_.reserve(6 * kRoomPieces);
  pieces_.reserve(kRoomPieces);
  sendIndices_.reserve(6 * kRoomPieces);
  batches_.reserve(1024);
}

void DrawList::Begin(SDL_Renderer* target) {
  target_ = target;
  ++frame_;
  texture_ = nullptr;
  texSize_ = glm::vec2(0.0f);
  texels_ = 0.0f;
  opaque_ = false;
  int w = 0, h = 0;
  if (target != nullptr) SDL_GetRendererOutputSize(target, &w, &h);
  targetSize_ = w > 0 && h > 0 ? glm::vec2(w, h) : glm::vec2(1e9f);
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  batchBase_ = batchFirst_ = 0;
  batchTexture_ = nullptr;
  scaled_ = nullptr;
  stats_ = DrawStats{};
}

void DrawList::SetState(const DeviceImage& image, BlendMode blend) {
  SDL_BlendMode mode = blend == BlendMode::kAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  blend_ = mode;
  opaque_ = image.opaque;
  scaled_ = image.scaled;
  plain_ = image.plain;
  plainColour_ = image.colour;
  if (image.texture != texture_) {
    texture_ = image.texture;
    int w = 0, h = 0;
    if (texture_ != nullptr) SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h);
    pageSize_ = glm::vec2(std::max(w, 1), std::max(h, 1));
    texels_ = static_cast<float>(std::max(w, h));
    texSize_ = glm::vec2(w, h);
    texOrigin_ = glm::vec2(0.0f);
  }
  if (texture_ == nullptr) return;
  const bool part = image.region.w > 0 && image.region.h > 0;
  texOrigin_ = part ? glm::vec2(image.region.x, image.region.y) : glm::vec2(0.0f);
  texSize_ = part ? glm::vec2(image.region.w, image.region.h) : pageSize_;
}

void DrawList::Attach(SDL_Texture* texture, DeviceTextureInfo* info) {
  SDL_SetTextureUserData(texture, info);
}

DeviceTextureInfo* DrawList::InfoOf(SDL_Texture* texture) {
  return texture != nullptr ? static_cast<DeviceTextureInfo*>(SDL_GetTextureUserData(texture))
                            : nullptr;
}

bool DrawList::KeepsCopyKind(const SDL_Color& color, bool scaled, float area) {
  DeviceTextureInfo* info = InfoOf(batchTexture_);
  if (info == nullptr) return true;
  const int kind = (color.r != 255 || color.g != 255 || color.b != 255 ? 1 : 0) |
                   (color.a != 255 ? 2 : 0) | (scaled ? 4 : 0);
  if (info->copyFrame != frame_) {
    // The kind that covered most pixels last time stays a copy; the rest
    // are few pixels (a shadow, a sliver at the screen's edge).
    info->copyFrame = frame_;
    info->copyKind = kind;
    float most = 0.0f;
    for (int k = 0; k < DeviceTextureInfo::kKinds; ++k) {
      if (info->copyArea[k] > most) {
        most = info->copyArea[k];
        info->copyKind = k;
      }
      info->copyArea[k] = 0.0f;
    }
  }
  info->copyArea[kind] += area;
  return info->copyKind == kind;
}

void DrawList::AddQuadTriangles(const DrawVertex& tl, const DrawVertex& tr, const DrawVertex& br,
                                const DrawVertex& bl) {
  UseBlend(blend_);
  cutToGrid_ = MappingLoad(tl.position, tr.position, br.position) > kMaxMappingLoad;
  AddPiece(tl, tr, br);
  AddPiece(br, bl, tl);
}

void DrawList::UseBatch(SDL_Texture* texture, SDL_BlendMode mode) {
  if (mode == batchBlend_ && texture == batchTexture_) return;
  Flush();
  batchTexture_ = texture;
  batchBlend_ = mode;
}

bool DrawList::AddRectQuad(const DrawVertex* v, const uint16_t* idx) {
  // Corners within this much of each other count as one line: rounding in
  // the transforms must not push an upright sprite off the fast path.
  constexpr float kSlack = 1.0f / 64.0f;
  glm::vec2 lo = v[0].position, hi = v[0].position;
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, v[i].position);
    hi = glm::max(hi, v[i].position);
  }
  if (hi.x - lo.x <= kSlack || hi.y - lo.y <= kSlack) return false;
  int corner[4] = {-1, -1, -1, -1};  // top-left, top-right, bottom-left, bottom-right
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 p = v[i].position;
    const bool right = hi.x - p.x <= kSlack, bottom = hi.y - p.y <= kSlack;
    if (!right && p.x - lo.x > kSlack) return false;
    if (!bottom && p.y - lo.y > kSlack) return false;
    const int c = (right ? 1 : 0) + (bottom ? 2 : 0);
    if (corner[c] >= 0) return false;
    corner[c] = i;
  }
  // The two triangles must be the two halves on either side of a diagonal.
  int shared = 0, sharedCorners = 0;
  for (int i = 0; i < 3; ++i) {
    if (idx[i] > 3 || idx[i + 3] > 3) return false;
    for (int j = 3; j < 6; ++j) {
      if (idx[i] != idx[j]) continue;
      ++shared;
      for (int c = 0; c < 4; ++c) sharedCorners += corner[c] == idx[i] ? c : 0;
    }
  }
  if (idx[0] == idx[1] || idx[1] == idx[2] || idx[0] == idx[2] || idx[3] == idx[4] ||
      idx[4] == idx[5] || idx[3] == idx[5] || shared != 2 || sharedCorners != 3)
    return false;
  const DrawVertex &tl = v[corner[0]], &tr = v[corner[1]], &bl = v[corner[2]], &br = v[corner[3]];
  if (tl.uv.x != bl.uv.x || tr.uv.x != br.uv.x || tl.uv.y != tr.uv.y || bl.uv.y != br.uv.y)
    return false;
  if (tl.color != tr.color || tl.color != bl.color || tl.color != br.color) return false;

  const SDL_Color color{Byte(tl.color.x), Byte(tl.color.y), Byte(tl.color.z), Byte(tl.color.w)};
  // SDL copies a mirrored picture through temporary pictures made on every
  // copy: mirrored quads go as triangles.
  const bool mirrored = tl.uv.x > tr.uv.x || tl.uv.y < bl.uv.y;
  if (mirrored) {
    AddQuadTriangles(tl, tr, br, bl);
    return true;
  }
  const bool covers = (opaque_ || texture_ == nullptr) && color.a == 255;
  rectBlend_ = covers && blend_ == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : blend_;
  if (!plain_ || blend_ != SDL_BLENDMODE_BLEND) UseBlend(rectBlend_);
  // Cut per texture repeat: u runs left to right from tl.uv.x to br.uv.x, v
  // top to bottom from tl.uv.y to br.uv.y (either may run backwards).
  const glm::vec2 uvA(tl.uv.x, tl.uv.y), uvB(br.uv.x, br.uv.y);
  const glm::vec2 uvLo = glm::min(uvA, uvB), uvHi = glm::max(uvA, uvB);
  // One repeat of the picture in whole pixels, the same for every piece of
  // it (a piece snapped to whole pixels may take one more: the scaled copy
  // has a texel to spare).
  rectWhole_ = glm::ivec2(glm::round((hi - lo) / glm::max(uvHi - uvLo, glm::vec2(1e-6f))));
  const int u0 = static_cast<int>(std::floor(uvLo.x + kEdge));
  const int v0 = static_cast<int>(std::floor(uvLo.y + kEdge));
  const int u1 = std::min(u0 + 63, std::max(u0, static_cast<int>(std::ceil(uvHi.x - kEdge)) - 1));
  const int v1 = std::min(v0 + 63, std::max(v0, static_cast<int>(std::ceil(uvHi.y - kEdge)) - 1));
  ++stats_.triangles;
  ++stats_.triangles;
  // Where along the side (0..1) a texture coordinate lies.
  auto along = [](float a, float b, float value) { return (value - a) / (b - a); };
  for (int cv = v0; cv <= v1; ++cv) {
    float va = std::clamp(uvA.y, static_cast<float>(cv), static_cast<float>(cv + 1));
    float vb = std::clamp(uvB.y, static_cast<float>(cv), static_cast<float>(cv + 1));
    const float ya = uvA.y == uvB.y ? lo.y : lo.y + (hi.y - lo.y) * along(uvA.y, uvB.y, va);
    const float yb = uvA.y == uvB.y ? hi.y : lo.y + (hi.y - lo.y) * along(uvA.y, uvB.y, vb);
    for (int cu = u0; cu <= u1; ++cu) {
      float ua = std::clamp(uvA.x, static_cast<float>(cu), static_cast<float>(cu + 1));
      float ub = std::clamp(uvB.x, static_cast<float>(cu), static_cast<float>(cu + 1));
      const float xa = uvA.x == uvB.x ? lo.x : lo.x + (hi.x - lo.x) * along(uvA.x, uvB.x, ua);
      const float xb = uvA.x == uvB.x ? hi.x : lo.x + (hi.x - lo.x) * along(uvA.x, uvB.x, ub);
      EmitRect(glm::vec2(xa, ya), glm::vec2(xb, yb),
               glm::vec2(ua - static_cast<float>(cu), 1.0f - (va - static_cast<float>(cv))),
               glm::vec2(ub - static_cast<float>(cu), 1.0f - (vb - static_cast<float>(cv))), color);
    }
  }
  return true;
}

void DrawList::EmitRect(glm::vec2 lo, glm::vec2 hi, glm::vec2 st0, glm::vec2 st1,
                        const SDL_Color& color) {
  // Whole pixels, cut down as SDL's triangles cut their corners: SDL cuts a
  // copy's position and size separately, which would open gaps between pieces.
  const glm::vec2 pixLo = glm::floor(lo), pixHi = glm::floor(hi);
  if (pixHi.x <= pixLo.x || pixHi.y <= pixLo.y) return;
  // Added pictures keep their texture: SDL's added fills do not add alike.
  if (plain_ && blend_ == SDL_BLENDMODE_BLEND) {
    EmitPlain(pixLo, pixHi, color);
    return;
  }
  if (texSize_.x <= 0.0f || texSize_.y <= 0.0f) {
    PushRect(pixLo, pixHi, st0, st1, color, true);
    return;
  }
  // The texture where the snapped edges now fall, so the picture keeps its
  // place on screen, in whole texels as SDL takes a copy's source.
  const glm::vec2 perPixel = (st1 - st0) / (hi - lo);
  glm::vec2 t0 = glm::round((st0 + (pixLo - lo) * perPixel) * texSize_);
  glm::vec2 t1 = glm::round((st0 + (pixHi - lo) * perPixel) * texSize_);
  t0 = glm::clamp(t0, glm::vec2(0.0f), texSize_);
  t1 = glm::clamp(t1, glm::vec2(0.0f), texSize_);
  for (int axis = 0; axis < 2; ++axis) {
    // An empty source would make SDL fill the rectangle with plain colour.
    if (t0[axis] != t1[axis]) continue;
    t0[axis] = std::min(t0[axis], texSize_[axis] - 1.0f);
    t1[axis] = t0[axis] + 1.0f;
  }
  const bool scaled = t1 - t0 != pixHi - pixLo;
  if (scaled && EmitPrescaled(lo, st0, st1, pixLo, pixHi, color)) return;
  // After pieces from a scaled copy, the picture's own batch again.
  UseBatch(texture_, rectBlend_);
  const bool inside =
      pixLo.x >= 0.0f && pixLo.y >= 0.0f && pixHi.x <= targetSize_.x && pixHi.y <= targetSize_.y;
  if (!scaled || inside) {
    PushTexels(pixLo, pixHi, t0, t1, color);
    return;
  }
  // SDL stretches a copy that crosses the target's edge through a temporary
  // picture made and freed on every copy; cut at the edge instead, keeping
  // each texel where it was.
  Span xs[3], ys[3];
  const int nx = ClipSpan(pixLo.x, pixHi.x, t0.x, t1.x, targetSize_.x, xs);
  const int ny = ClipSpan(pixLo.y, pixHi.y, t0.y, t1.y, targetSize_.y, ys);
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      PushTexels(glm::vec2(xs[i].p0, ys[j].p0), glm::vec2(xs[i].p1, ys[j].p1),
                 glm::vec2(xs[i].t0, ys[j].t0), glm::vec2(xs[i].t1, ys[j].t1), color);
    }
  }
}

int DrawList::ClipSpan(float p0, float p1, float t0, float t1, float limit, Span* out) {
  const float v0 = std::max(p0, 0.0f), v1 = std::min(p1, limit);
  if (v1 <= v0) return 0;
  if (v0 == p0 && v1 == p1) {
    out[0] = Span{p0, p1, t0, t1};
    return 1;
  }
  const float texelsPerPixel = (t1 - t0) / (p1 - p0);
  if (texelsPerPixel == 1.0f) {
    out[0] = Span{v0, v1, t0 + (v0 - p0), t0 + (v1 - p0)};
    return 1;
  }
  // Where texel edge t starts on screen, kept inside what shows.
  auto pixelOf = [&](float t) {
    return std::clamp(p0 + std::round((t - t0) / texelsPerPixel), v0, v1);
  };
  const float first = std::floor(t0 + (v0 - p0) * texelsPerPixel);
  const float last = std::ceil(t0 + (v1 - p0) * texelsPerPixel) - 1.0f;
  if (last <= first) {
    out[0] = Span{v0, v1, first, first + 1.0f};
    return 1;
  }
  int n = 0;
  // The texel cut by each edge gets a piece of its own; the whole texels
  // between keep their scale.
  const float headEnd = v0 > p0 ? pixelOf(first + 1.0f) : v0;
  const float tailStart = v1 < p1 ? pixelOf(last) : v1;
  if (headEnd > v0) out[n++] = Span{v0, headEnd, first, first + 1.0f};
  const float midT0 = v0 > p0 ? first + 1.0f : t0;
  const float midT1 = v1 < p1 ? last : t1;
  if (tailStart > headEnd && midT1 > midT0) out[n++] = Span{headEnd, tailStart, midT0, midT1};
  if (v1 > tailStart) out[n++] = Span{tailStart, v1, last, last + 1.0f};
  return n;
}

void DrawList::PushTexels(glm::vec2 lo, glm::vec2 hi, glm::vec2 t0, glm::vec2 t1,
                          const SDL_Color& color) {
  // SDL rounds the source down: a hair towards each coordinate's own texel
  // keeps one meant to fall on a texel's edge from rounding into the one
  // before (0 and 1 land exactly, and SDL refuses anything outside them).
  const glm::vec2 hair(1e-3f);
  const glm::vec2 lowest = texOrigin_ / pageSize_, highest = (texOrigin_ + texSize_) / pageSize_;
  const glm::vec2 st0 = glm::clamp((texOrigin_ + t0 + hair) / pageSize_, lowest, highest);
  const glm::vec2 st1 = glm::clamp((texOrigin_ + t1 + hair) / pageSize_, lowest, highest);
  const glm::vec2 size = hi - lo;
  const bool stretched = t1 - t0 != size;
  const bool asCopy = KeepsCopyKind(color, stretched, size.x * size.y);
  if (asCopy && stretched) {
    const glm::vec2 in = glm::min(hi, targetSize_) - glm::max(lo, glm::vec2(0.0f));
    if (in.x > 0.0f && in.y > 0.0f) stats_.stretchedCopyPixels += static_cast<double>(in.x * in.y);
  }
  PushRect(lo, hi, st0, st1, color, asCopy);
}

void DrawList::PushRect(glm::vec2 lo, glm::vec2 hi, glm::vec2 st0, glm::vec2 st1,
                        const SDL_Color& color, bool asCopy) {
  const SDL_Vertex corners[4] = {
      SDL_Vertex{SDL_FPoint{lo.x, lo.y}, color, SDL_FPoint{st0.x, st0.y}},
      SDL_Vertex{SDL_FPoint{hi.x, lo.y}, color, SDL_FPoint{st1.x, st0.y}},
      SDL_Vertex{SDL_FPoint{hi.x, hi.y}, color, SDL_FPoint{st1.x, st1.y}},
      SDL_Vertex{SDL_FPoint{lo.x, hi.y}, color, SDL_FPoint{st0.x, st1.y}},
  };
  const int base = static_cast<int>(vertices_.size());
  if (!asCopy && MappingLoad(lo, glm::vec2(hi.x, lo.y), hi) > kMaxMappingLoad) {
    // Too large a textured triangle overflows the software renderer's
    // mapping (a crash, not a smear, for a picture nearly the window's
    // size): halves along the longer side, on a whole pixel.
    const int axis = hi.x - lo.x >= hi.y - lo.y ? 0 : 1;
    const float cut = std::floor((lo[axis] + hi[axis]) * 0.5f);
    if (cut > lo[axis] && cut < hi[axis]) {
      const float f = (cut - lo[axis]) / (hi[axis] - lo[axis]);
      glm::vec2 midHi = hi, midLo = lo, stMidHi = st1, stMidLo = st0;
      midHi[axis] = cut;
      midLo[axis] = cut;
      stMidHi[axis] = st0[axis] + (st1[axis] - st0[axis]) * f;
      stMidLo[axis] = stMidHi[axis];
      PushRect(lo, midHi, st0, stMidHi, color, false);
      PushRect(midLo, hi, stMidLo, st1, color, false);
      return;
    }
  }
  if (!asCopy) {
    // Vertices of their own: SDL only takes triangles sharing two for a copy.
    for (int i : {0, 1, 2, 2, 3, 0}) {
      indices_.push_back(static_cast<int>(vertices_.size()));
      vertices_.push_back(corners[i]);
    }
    return;
  }
  for (const SDL_Vertex& v : corners) vertices_.push_back(v);
  // Top-left, top-right, bottom-right; top-left, bottom-left, bottom-right.
  for (int i : {0, 1, 2, 0, 3, 2}) indices_.push_back(base + i);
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
  // Onto the picture's part of its texture (all of it, unless on a page).
  const glm::vec2 st = (texOrigin_ + glm::vec2(uv.x, 1.0f - uv.y) * texSize_) / pageSize_;
  SDL_Vertex out;
  out.position = SDL_FPoint{v.position.x, v.position.y};
  out.color = SDL_Color{Byte(v.color.x), Byte(v.color.y), Byte(v.color.z), Byte(v.color.w)};
  out.tex_coord = SDL_FPoint{st.x, st.y};
  return out;
}

void DrawList::Emit(const DrawVertex& v, const glm::vec2& cell) {
  indices_.push_back(static_cast<int>(vertices_.size()));
  vertices_.push_back(Convert(v, cell));
}

void DrawList::AddMesh(const DrawVertex* vertices, int vertexCount, const uint16_t* indices,
                       int indexCount) {
  if (vertexCount <= 0) return;
  if (vertexCount == 4 && indexCount == 6 && AddRectQuad(vertices, indices)) return;
  UseBlend(blend_);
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
  UseBlend(blend_);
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

bool DrawList::EmitPrescaled(glm::vec2 lo, glm::vec2 st0, glm::vec2 st1, glm::vec2 pixLo,
                             glm::vec2 pixHi, const SDL_Color& color) {
  if (scaled_ == nullptr || st1.x <= st0.x || st1.y <= st0.y) return false;
  const glm::ivec2 whole = rectWhole_;
  ScaledPicture* s = &scaled_->For(whole, frame_);
  const glm::ivec2 size(pixHi - pixLo);
  const glm::ivec2 room = whole + 1;  // the scaled copy's texels
  if (room.x < size.x || room.y < size.y || size.x <= 0 || size.y <= 0) return false;
  s->Ask(whole, frame_, static_cast<double>(size.x) * static_cast<double>(size.y));
  if (s->size != whole) return false;
  const bool seeThrough = color.a != 255;
  if (seeThrough && s->blended.texture == nullptr) return false;
  // Texel t0 of the scaled picture lands on pixel pixLo, one texel a pixel.
  glm::ivec2 t0(glm::round(st0 * glm::vec2(whole) + (pixLo - lo)));
  t0 = glm::clamp(t0, glm::ivec2(0), room - size);
  const glm::ivec2 t1 = t0 + size;
  if (!seeThrough && s->covering.texture != nullptr)
    EmitCells(*s, ScaledPicture::kCovering, s->covering, SDL_BLENDMODE_NONE, t0, t1, pixLo, color);
  if (s->blended.texture != nullptr) {
    if (seeThrough)
      EmitCells(*s, ScaledPicture::kCovering, s->blended, blend_, t0, t1, pixLo, color);
    EmitCells(*s, ScaledPicture::kBlended, s->blended, blend_, t0, t1, pixLo, color);
  }
  return true;
}

void DrawList::EmitPlain(glm::vec2 pixLo, glm::vec2 pixHi, const SDL_Color& tint) {
  auto times = [](Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); };
  const SDL_Color c{times(plainColour_.r, tint.r), times(plainColour_.g, tint.g),
                    times(plainColour_.b, tint.b), times(plainColour_.a, tint.a)};
  UseBatch(nullptr, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  PushRect(pixLo, pixHi, glm::vec2(0.0f), glm::vec2(0.0f), c, true);
}

void DrawList::EmitCells(const ScaledPicture& s, ScaledPicture::Cell cell,
                         const ScaledPicture::Band& band, SDL_BlendMode mode, glm::ivec2 t0,
                         glm::ivec2 t1, glm::vec2 at, const SDL_Color& color) {
  constexpr int kCell = ScaledPicture::kCell;
  const glm::vec2 bandSize(static_cast<float>(s.size.x + 1),
                           static_cast<float>(band.bottom - band.top));
  const glm::vec2 hair(1e-3f);
  for (int row = t0.y / kCell; row <= (t1.y - 1) / kCell; ++row) {
    const int y0 = std::max(t0.y, row * kCell), y1 = std::min(t1.y, (row + 1) * kCell);
    int column = t0.x / kCell;
    const int lastColumn = (t1.x - 1) / kCell;
    while (column <= lastColumn) {
      if (s.CellAt(column, row) != cell) {
        ++column;
        continue;
      }
      const int first = column;
      while (column <= lastColumn && s.CellAt(column, row) == cell) ++column;
      const int x0 = std::max(t0.x, first * kCell), x1 = std::min(t1.x, column * kCell);
      const glm::vec2 texLo(x0, y0 - band.top), texHi(x1, y1 - band.top);
      const glm::vec2 pixLo = at + glm::vec2(x0 - t0.x, y0 - t0.y);
      const glm::vec2 pixHi = pixLo + (texHi - texLo);
      UseBatch(band.texture, mode);
      const glm::vec2 area = pixHi - pixLo;
      const bool asCopy = KeepsCopyKind(color, false, area.x * area.y);
      PushRect(pixLo, pixHi, (texLo + hair) / bandSize, glm::min((texHi + hair) / bandSize, 1.0f),
               color, asCopy);
    }
  }
}

void DrawList::Flush() {
  const int count = static_cast<int>(indices_.size()) - batchFirst_;
  if (count > 0)
    batches_.push_back(Batch{batchTexture_, batchBlend_, batchBase_, batchFirst_, count});
  batchBase_ = static_cast<int>(vertices_.size());
  batchFirst_ = static_cast<int>(indices_.size());
}

bool DrawList::IsRectCopy(int index, int vertex, int end) const {
  if (index + 6 > end) return false;
  const int* i = indices_.data() + index;
  if (i[0] != vertex || i[1] != vertex + 1 || i[2] != vertex + 2 || i[3] != vertex ||
      i[4] != vertex + 3 || i[5] != vertex + 2)
    return false;
  const SDL_Vertex* v = vertices_.data() + vertex;
  return v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
         v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x &&
         v[0].tex_coord.y == v[1].tex_coord.y && v[1].tex_coord.x == v[2].tex_coord.x &&
         v[2].tex_coord.y == v[3].tex_coord.y && v[3].tex_coord.x == v[0].tex_coord.x &&
         v[0].position.x < v[1].position.x && v[0].position.y < v[3].position.y;
}

void DrawList::Uncover(glm::vec2& lo, glm::vec2& hi, const Cover* covers, int count) {
  // Twice round: a cut can bring the rectangle inside another cover's span.
  for (int pass = 0; pass < 2; ++pass) {
    for (int c = 0; c < count && lo.x < hi.x && lo.y < hi.y; ++c) {
      const Cover& k = covers[c];
      if (k.lo.x <= lo.x && k.hi.x >= hi.x) {
        if (k.lo.y <= lo.y && k.hi.y > lo.y) lo.y = std::min(k.hi.y, hi.y);
        if (k.hi.y >= hi.y && k.lo.y < hi.y) hi.y = std::max(k.lo.y, lo.y);
      }
      if (k.lo.y <= lo.y && k.hi.y >= hi.y) {
        if (k.lo.x <= lo.x && k.hi.x > lo.x) lo.x = std::min(k.hi.x, hi.x);
        if (k.hi.x >= hi.x && k.lo.x < hi.x) hi.x = std::max(k.lo.x, lo.x);
      }
    }
  }
}

void DrawList::AddCover(glm::vec2 lo, glm::vec2 hi) {
  lo = glm::max(lo, glm::vec2(0.0f));
  hi = glm::min(hi, targetSize_);
  if (hi.x <= lo.x || hi.y <= lo.y) return;
  // Side by side with one already known, on the same rows or columns: one
  // cover (tiles of a repeated picture make a band across the screen).
  bool merged = true;
  while (merged) {
    merged = false;
    for (int c = 0; c < coverCount_; ++c) {
      Cover& k = covers_[c];
      const bool rows = k.lo.y == lo.y && k.hi.y == hi.y && k.lo.x <= hi.x && lo.x <= k.hi.x;
      const bool columns = k.lo.x == lo.x && k.hi.x == hi.x && k.lo.y <= hi.y && lo.y <= k.hi.y;
      const bool inside = k.lo.x <= lo.x && k.lo.y <= lo.y && k.hi.x >= hi.x && k.hi.y >= hi.y;
      if (inside) return;
      if (!rows && !columns) continue;
      lo = glm::min(lo, k.lo);
      hi = glm::max(hi, k.hi);
      covers_[c] = covers_[--coverCount_];
      merged = true;
      break;
    }
  }
  const glm::vec2 size = hi - lo;
  if (coverCount_ < kMaxCovers) {
    covers_[coverCount_++] = Cover{lo, hi};
    return;
  }
  // Full: the largest covers hide the most.
  int smallest = 0;
  for (int c = 1; c < coverCount_; ++c) {
    const glm::vec2 a = covers_[c].hi - covers_[c].lo,
                    b = covers_[smallest].hi - covers_[smallest].lo;
    if (a.x * a.y < b.x * b.y) smallest = c;
  }
  const glm::vec2 b = covers_[smallest].hi - covers_[smallest].lo;
  if (size.x * size.y > b.x * b.y) covers_[smallest] = Cover{lo, hi};
}

void DrawList::CullHidden() {
  coverCount_ = 0;
  pieces_.clear();
  for (const Batch& b : batches_) {
    const int end = b.first + b.count;
    for (int i = b.first; i < end;) {
      const int vertex = indices_[static_cast<size_t>(i)];
      const bool copy = IsRectCopy(i, vertex, end);
      pieces_.push_back(Piece{i, vertex, copy, false});
      i += copy ? 6 : 3;
    }
  }
  // Nearest first: what is drawn later hides what was drawn before.
  size_t piece = pieces_.size();
  for (size_t batch = batches_.size(); batch-- > 0;) {
    const Batch& b = batches_[batch];
    int w = 0, h = 0;
    if (b.texture != nullptr) SDL_QueryTexture(b.texture, nullptr, nullptr, &w, &h);
    for (; piece > 0 && pieces_[piece - 1].index >= b.first; --piece) {
      Piece& p = pieces_[piece - 1];
      if (!p.copy) continue;
      SDL_Vertex* v = vertices_.data() + p.vertex;
      const glm::vec2 lo(v[0].position.x, v[0].position.y), hi(v[2].position.x, v[2].position.y);
      glm::vec2 showLo = glm::max(lo, glm::vec2(0.0f)), showHi = glm::min(hi, targetSize_);
      Uncover(showLo, showHi, covers_, coverCount_);
      if (showLo.x >= showHi.x || showLo.y >= showHi.y) {
        p.hidden = true;
        continue;
      }
      // A copy 1:1 (or plain colour) cut to what shows keeps every pixel
      // where it was; a stretched one would shift, so it is kept whole.
      const glm::vec2 st0(v[0].tex_coord.x, v[0].tex_coord.y),
          st1(v[2].tex_coord.x, v[2].tex_coord.y);
      const glm::vec2 texels = (st1 - st0) * glm::vec2(w, h);
      const bool oneToOne = b.texture == nullptr ||
                            glm::all(glm::lessThan(glm::abs(texels - (hi - lo)), glm::vec2(0.01f)));
      if (oneToOne && (showLo != lo || showHi != hi)) {
        // In whole texels, as SDL reads a copy's source (a hair past each
        // texel's edge, never past the texture's end).
        const glm::vec2 size(std::max(w, 1), std::max(h, 1));
        const glm::vec2 first = b.texture == nullptr ? glm::vec2(0.0f) : glm::floor(st0 * size);
        const glm::vec2 t0 = first + (showLo - lo), t1 = first + (showHi - lo);
        const glm::vec2 hair(1e-3f);
        const glm::vec2 s0 = (t0 + hair) / size, s1 = glm::min((t1 + hair) / size, glm::vec2(1.0f));
        v[0].position = SDL_FPoint{showLo.x, showLo.y};
        v[1].position = SDL_FPoint{showHi.x, showLo.y};
        v[2].position = SDL_FPoint{showHi.x, showHi.y};
        v[3].position = SDL_FPoint{showLo.x, showHi.y};
        if (b.texture != nullptr) {
          v[0].tex_coord = SDL_FPoint{s0.x, s0.y};
          v[1].tex_coord = SDL_FPoint{s1.x, s0.y};
          v[2].tex_coord = SDL_FPoint{s1.x, s1.y};
          v[3].tex_coord = SDL_FPoint{s0.x, s1.y};
        }
      }
      if (b.blend == SDL_BLENDMODE_NONE) {
        // Whatever it showed, it wrote over: its whole rectangle hides.
        AddCover(oneToOne ? showLo : glm::max(lo, glm::vec2(0.0f)),
                 oneToOne ? showHi : glm::min(hi, targetSize_));
      }
    }
  }
}

void DrawList::Submit(const SDL_Color& background) {
  Flush();
  CullHidden();
  bool covered = false;
  for (int c = 0; c < coverCount_ && !covered; ++c)
    covered = covers_[c].lo == glm::vec2(0.0f) && covers_[c].hi == targetSize_;
  if (target_ != nullptr && !covered) {
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, background.r, background.g, background.b, 255);
    SDL_RenderClear(target_);
  }
  size_t piece = 0;
  for (const Batch& b : batches_) {
    sendIndices_.clear();
    const int end = b.first + b.count;
    for (; piece < pieces_.size() && pieces_[piece].index < end; ++piece) {
      const Piece& p = pieces_[piece];
      if (p.hidden) continue;
      const int n = p.copy ? 6 : 3;
      for (int k = 0; k < n; ++k)
        sendIndices_.push_back(indices_[static_cast<size_t>(p.index + k)] - b.base);
    }
    if (sendIndices_.empty()) continue;
    const SDL_Vertex* vertices = vertices_.data() + b.base;
    int vertexCount = 0;
    for (int i : sendIndices_) vertexCount = std::max(vertexCount, i + 1);
    const int count = static_cast<int>(sendIndices_.size());
    CountPixels(b.blend, vertices, sendIndices_.data(), count);
    SDL_BlendMode was = SDL_BLENDMODE_INVALID;
    if (b.texture != nullptr && (SDL_GetTextureBlendMode(b.texture, &was) != 0 || was != b.blend))
      SDL_SetTextureBlendMode(b.texture, b.blend);
    if (target_ != nullptr) {
      SDL_SetRenderDrawBlendMode(target_, b.blend);
      SDL_RenderGeometry(target_, b.texture, vertices, vertexCount, sendIndices_.data(), count);
    }
    ++stats_.drawCalls;
    if (recording_ != nullptr) {
      recording_->push_back({b.texture, b.blend,
                             std::vector<SDL_Vertex>(vertices, vertices + vertexCount),
                             sendIndices_});
    }
  }
  batches_.clear();
  vertices_.clear();
  indices_.clear();
  batchBase_ = batchFirst_ = 0;
}

void DrawList::CountPixels(SDL_BlendMode blend, const SDL_Vertex* vertices, const int* indices,
                           int count) {
  double area = 0.0;
  for (int i = 0; i + 2 < count; i += 3) {
    glm::vec2 p[3];
    for (int k = 0; k < 3; ++k) {
      const SDL_FPoint& at = vertices[indices[i + k]].position;
      p[k] = glm::clamp(glm::vec2(at.x, at.y), glm::vec2(0.0f), targetSize_);
    }
    const glm::vec2 ab = p[1] - p[0], ac = p[2] - p[0];
    area += 0.5 * std::abs(static_cast<double>(ab.x * ac.y - ab.y * ac.x));
  }
  if (blend == SDL_BLENDMODE_NONE)
    stats_.opaquePixels += area;
  else if (blend == SDL_BLENDMODE_ADD)
    stats_.additivePixels += area;
  else
    stats_.blendedPixels += area;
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
