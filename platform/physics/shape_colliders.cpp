/*
 * Turns box, circle, capsule and polygon settings into Box2D shapes. The setters store a value and
 * call ShapeChanged; BuildShapes maps the local geometry through the given Affine2 and appends to
 * a ShapeSet by way of AddPolygon and AddCircle. Those two give collapsed geometry a minimum size,
 * so a collider here contributes at least one shape even at zero scale.
 */
#include "platform/physics/shape_colliders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace dm {

namespace {
constexpr float kMinExtent = 0.005f;  // Box2D welds points closer than this

// Shoelace sum over points in order round the outline, the modulo closing the last edge. A unit
// square sums to 2, so its area is 1. The absolute value makes a mirrored outline count the same.
float Area(std::span<const b2Vec2> pts) {
  float twice = 0.0f;
  for (size_t i = 0; i < pts.size(); ++i) {
    const b2Vec2& p = pts[i];
    const b2Vec2& q = pts[(i + 1) % pts.size()];
    twice += p.x * q.y - q.x * p.y;
  }
  return std::abs(twice) * 0.5f;
}

// A convex polygon through `pts`, or a tiny box where they have collapsed
// (an object scaled to zero), so that the collider keeps a fixture.
void AddPolygon(std::span<const b2Vec2> pts, ShapeSet& out) {
  b2PolygonShape shape;
  // The threshold is 0.0001, the area of the 0.01 by 0.01 box used otherwise. Set needs at least 3
  // points.
  if (pts.size() >= 3 && Area(pts) > kMinExtent * kMinExtent * 4.0f) {
    shape.Set(pts.data(), static_cast<int32>(pts.size()));
  } else {
    b2Vec2 c(0.0f, 0.0f);
    for (const b2Vec2& p : pts) c += p;
    // With no points the centre stays at the origin and nothing is divided by zero.
    if (!pts.empty()) c *= 1.0f / static_cast<float>(pts.size());
    shape.SetAsBox(kMinExtent, kMinExtent, c, 0.0f);
  }
  out.polygons.push_back(shape);
}

void AddCircle(const b2Vec2& center, float radius, ShapeSet& out) {
  b2CircleShape shape;
  shape.m_p = center;
  shape.m_radius = std::max(radius, kMinExtent);
  out.circles.push_back(shape);
}

// Maps each corner by itself, so that turning and skew carry over. The corners go round the
// outline in order, as Area needs.
void AddBox(const Affine2& k, const glm::vec2& center, const glm::vec2& half, ShapeSet& out) {
  // On the stack: a box switched on or moved every frame allocates nothing.
  const std::array<b2Vec2, 4> pts{
      k.Apply(center.x - half.x, center.y - half.y), k.Apply(center.x + half.x, center.y - half.y),
      k.Apply(center.x + half.x, center.y + half.y), k.Apply(center.x - half.x, center.y + half.y)};
  AddPolygon(pts, out);
}
}  // namespace

// --- box ---------------------------------------------------------------------

void BoxCollider::setSize(const glm::vec2& size) {
  size_ = glm::abs(size);
  ShapeChanged();
}

void BoxCollider::setCenter(const glm::vec2& center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::BuildShapes(const Affine2& toBody, ShapeSet& out) const {
  AddBox(toBody, center_, size_ * 0.5f, out);
}

// --- circle ------------------------------------------------------------------

void CircleCollider::setRadius(float radius) {
  radius_ = std::abs(radius);
  ShapeChanged();
}

void CircleCollider::setCenter(const glm::vec2& center) {
  center_ = center;
  ShapeChanged();
}

void CircleCollider::BuildShapes(const Affine2& toBody, ShapeSet& out) const {
  // A circle cannot become an ellipse, so uneven scale is reduced to one factor.
  AddCircle(toBody.Apply(center_.x, center_.y), radius_ * toBody.MaxScale(), out);
}

// --- capsule -----------------------------------------------------------------

void CapsuleCollider::setRadius(float radius) {
  radius_ = std::abs(radius);
  ShapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = std::abs(height);
  ShapeChanged();
}

void CapsuleCollider::setCenter(const glm::vec2& center) {
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::setAxis(Axis axis) {
  axis_ = axis;
  ShapeChanged();
}

void CapsuleCollider::BuildShapes(const Affine2& k, ShapeSet& out) const {
  const float scaleX = std::sqrt(k.a * k.a + k.b * k.b);
  const float scaleY = std::sqrt(k.c * k.c + k.d * k.d);
  const bool upright = axis_ == Axis::kY;
  const float across = upright ? scaleX : scaleY;  // the radius follows the axis across
  // Half the straight part, in local units: height 2 and radius 0.5 give 0.5, so each cap's centre
  // sits 0.5 out and its tip at 1. A height of 1 leaves 0, a plain circle.
  const float half = std::max(0.0f, height_ * 0.5f - radius_);
  const float radius = radius_ * across;
  if (half <= 0.0f) {
    AddCircle(k.Apply(center_.x, center_.y), radius, out);
    return;
  }
  const glm::vec2 along = upright ? glm::vec2(0.0f, half) : glm::vec2(half, 0.0f);
  const glm::vec2 halfBox = upright ? glm::vec2(radius_, half) : glm::vec2(half, radius_);
  // halfBox holds the unscaled radius_, since k scales the corners; the caps take the radius
  // already scaled, which keeps them flush with the sides.
  AddBox(k, center_, halfBox, out);
  const glm::vec2 top = center_ + along;
  const glm::vec2 bottom = center_ - along;
  AddCircle(k.Apply(top.x, top.y), radius, out);
  AddCircle(k.Apply(bottom.x, bottom.y), radius, out);
}

// --- polygon -----------------------------------------------------------------

void PolygonCollider::setPoints(std::vector<glm::vec2> points) {
  if (points.size() > b2_maxPolygonVertices) {
    log::Error("polygon collider on \"" + gameObject().name() + "\" has " +
               std::to_string(points.size()) + " points; using the first 8");
    // Set takes no more points than this, and AddPolygon passes it the full count.
    points.resize(b2_maxPolygonVertices);
  }
  points_ = std::move(points);
  ShapeChanged();
}

void PolygonCollider::BuildShapes(const Affine2& toBody, ShapeSet& out) const {
  std::vector<b2Vec2> pts;
  pts.reserve(points_.size());
  for (const glm::vec2& p : points_) pts.push_back(toBody.Apply(p.x, p.y));
  // Fewer than 3 points end up as the tiny box.
  AddPolygon(pts, out);
}

}  // namespace dm
