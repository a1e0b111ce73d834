/*
 * Builds triangle meshes from a size or a list of points and measures their bounding box. Quad,
 * Polygon and Strip fill a vertex list and an index list and pass both to the constructor, which
 * takes the bounds once. Polygon also turns its outline counter-clockwise first, because
 * Triangulate finds ears by left turns. Too few points give an empty mesh, which has no indices
 * and zero bounds.
 */
#include "platform/render/mesh.h"

#include <algorithm>

namespace dm {

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint16_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
  if (vertices_.empty()) return;
  // Starting from the first vertex rather than from zero keeps the origin out of the box when the
  // mesh lies away from it.
  min_ = max_ = vertices_[0].position;
  for (const MeshVertex& v : vertices_) {
    min_ = glm::min(min_, v.position);
    max_ = glm::max(max_, v.position);
  }
}

MeshPtr Mesh::Quad(const glm::vec2& size, const glm::vec2& pivot) {
  // Size (4, 2) with pivot (0.5, 0) gives lo (-2, 0) and hi (2, 2).
  glm::vec2 lo = -pivot * size;
  glm::vec2 hi = lo + size;
  std::vector<MeshVertex> v = {
      {{lo.x, lo.y}, {0, 0}, glm::vec4(1)},
      {{hi.x, lo.y}, {1, 0}, glm::vec4(1)},
      {{hi.x, hi.y}, {1, 1}, glm::vec4(1)},
      {{lo.x, hi.y}, {0, 1}, glm::vec4(1)},
  };
  return std::make_shared<const Mesh>(std::move(v), std::vector<uint16_t>{0, 1, 2, 0, 2, 3});
}

namespace {

// Twice the signed area of a, b, c: positive for a left turn, zero when they lie on one line.
float Cross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool InsideTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b,
                    const glm::vec2& c) {
  // Expects a, b, c counter-clockwise; a point exactly on an edge counts as inside and so blocks
  // the ear.
  return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Ear clipping of a counter-clockwise outline.
std::vector<uint16_t> Triangulate(const std::vector<glm::vec2>& pts) {
  std::vector<uint16_t> remaining(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) remaining[i] = static_cast<uint16_t>(i);
  std::vector<uint16_t> out;
  size_t guard = pts.size() * pts.size() + 8;
  while (remaining.size() > 3 && guard-- > 0) {
    const size_t n = remaining.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      uint16_t ia = remaining[(i + n - 1) % n], ib = remaining[i], ic = remaining[(i + 1) % n];
      const glm::vec2 &a = pts[ia], &b = pts[ib], &c = pts[ic];
      if (Cross(a, b, c) <= 0.0f) continue;  // reflex corner
      bool blocked = false;
      for (uint16_t other : remaining) {
        if (other == ia || other == ib || other == ic) continue;
        if (InsideTriangle(pts[other], a, b, c)) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      out.insert(out.end(), {ia, ib, ic});
      // Only the ear's tip goes, which makes ia and ic neighbours; the scan then restarts because
      // the positions have shifted.
      remaining.erase(remaining.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // degenerate outline: keep what was found
  }
  // A fully clipped outline of n corners gives n - 2 triangles: a square yields one ear and this
  // last one.
  if (remaining.size() == 3) out.insert(out.end(), {remaining[0], remaining[1], remaining[2]});
  return out;
}

}  // namespace

MeshPtr Mesh::Polygon(const std::vector<glm::vec2>& outline) {
  if (outline.size() < 3) return std::make_shared<const Mesh>();
  std::vector<glm::vec2> pts = outline;
  float area = 0.0f;
  for (size_t i = 0; i < pts.size(); ++i) {
    const glm::vec2& a = pts[i];
    const glm::vec2& b = pts[(i + 1) % pts.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The sum is twice the signed area, so a negative value means a clockwise outline.
  if (area < 0.0f) std::reverse(pts.begin(), pts.end());
  glm::vec2 lo = pts[0], hi = pts[0];
  for (const glm::vec2& p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The floor avoids dividing by zero for a flat outline, whose uv is then 0 on that axis.
  glm::vec2 extent = glm::max(hi - lo, glm::vec2(1e-6f));
  std::vector<MeshVertex> v;
  v.reserve(pts.size());
  for (const glm::vec2& p : pts) v.push_back({p, (p - lo) / extent, glm::vec4(1)});
  return std::make_shared<const Mesh>(std::move(v), Triangulate(pts));
}

MeshPtr Mesh::Strip(const std::vector<glm::vec2>& points, float width) {
  if (points.size() < 2) return std::make_shared<const Mesh>();
  float total = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
  // When all points coincide this keeps u at 0 instead of 0/0.
  if (total <= 0.0f) total = 1.0f;
  std::vector<MeshVertex> v;
  std::vector<uint16_t> idx;
  float run = 0.0f;
  for (size_t i = 0; i < points.size(); ++i) {
    // An end point stands in for its missing neighbour, so it takes its only segment's direction;
    // inner points use the line between both neighbours.
    glm::vec2 prev = points[i == 0 ? 0 : i - 1];
    glm::vec2 next = points[i + 1 < points.size() ? i + 1 : i];
    glm::vec2 dir = next - prev;
    float len = glm::length(dir);
    glm::vec2 normal = len > 0.0f ? glm::vec2(-dir.y, dir.x) / len : glm::vec2(0, 1);
    if (i > 0) run += glm::length(points[i] - points[i - 1]);
    float u = run / total;
    v.push_back({points[i] - normal * (width * 0.5f), {u, 0.0f}, glm::vec4(1)});
    v.push_back({points[i] + normal * (width * 0.5f), {u, 1.0f}, glm::vec4(1)});
    if (i == 0) continue;
    // The previous point's pair is base and base + 1, the new one base + 2 and base + 3; the
    // second point gives triangles 0, 1, 3 and 0, 3, 2.
    auto base = static_cast<uint16_t>(v.size() - 4);
    idx.insert(idx.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 3),
                           base, static_cast<uint16_t>(base + 3), static_cast<uint16_t>(base + 2)});
  }
  return std::make_shared<const Mesh>(std::move(v), std::move(idx));
}

}  // namespace dm
