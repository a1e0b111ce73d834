#pragma once
// The solid shapes: box, circle (the game's spheres), capsule and convex
// polygon. Sizes are in the object's local units and scale with it.
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace dm {

class BoxCollider : public Collider {
 public:
  const glm::vec2& size() const { return size_; }
  void setSize(const glm::vec2& size);
  const glm::vec2& center() const { return center_; }
  void setCenter(const glm::vec2& center);

 protected:
  void BuildShapes(const Affine2& toBody, ShapeSet& out) const override;

 private:
  glm::vec2 size_{1.0f, 1.0f};
  glm::vec2 center_{0.0f, 0.0f};
};

class CircleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  const glm::vec2& center() const { return center_; }
  void setCenter(const glm::vec2& center);

 protected:
  void BuildShapes(const Affine2& toBody, ShapeSet& out) const override;

 private:
  float radius_ = 0.5f;
  glm::vec2 center_{0.0f, 0.0f};
};

// Two half circles joined by a box, upright (along local y) unless turned.
class CapsuleCollider : public Collider {
 public:
  enum class Axis { kX, kY };

  float radius() const { return radius_; }
  void setRadius(float radius);
  // End to end, caps included; a height up to twice the radius is a circle.
  float height() const { return height_; }
  void setHeight(float height);
  const glm::vec2& center() const { return center_; }
  void setCenter(const glm::vec2& center);
  Axis axis() const { return axis_; }
  void setAxis(Axis axis);

 protected:
  void BuildShapes(const Affine2& toBody, ShapeSet& out) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  glm::vec2 center_{0.0f, 0.0f};
  Axis axis_ = Axis::kY;
};

// A convex polygon of 3 to 8 points in local space (their convex hull is
// used; extra points beyond 8 are dropped with a log line).
class PolygonCollider : public Collider {
 public:
  const std::vector<glm::vec2>& points() const { return points_; }
  void setPoints(std::vector<glm::vec2> points);

 protected:
  void BuildShapes(const Affine2& toBody, ShapeSet& out) const override;

 private:
  std::vector<glm::vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
};

}  // namespace dm
