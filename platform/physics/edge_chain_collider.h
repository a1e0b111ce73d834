#pragma once
// Ground made of line segments (flat runs and slopes) on Box2D chain shapes,
// so that bodies slide across the joins between segments without catching.
//
// Points are in local space. Bodies collide with the side to the left of the
// direction of travel: a ground surface listed left to right is solid from
// above and lets bodies pass up through it from below (rays hit it from
// either side). A loop listed
// clockwise is solid from outside.
//
// Separate chains whose ends meet (the endless ground's pieces, within 0.01
// units) are joined: each uses its neighbour's next point as the ghost vertex
// past its end, so a body crossing from one piece to the next does not snag
// on the seam. Joins are looked up when a chain enters or leaves the world.
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace dm {

class EdgeChainCollider : public Collider {
 public:
  static constexpr float kJoinDistance = 0.01f;

  const std::vector<glm::vec2>& points() const { return points_; }
  void setPoints(std::vector<glm::vec2> points);
  bool loop() const { return loop_; }
  void setLoop(bool loop);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void BuildShapes(const Affine2& toBody, ShapeSet& out) const override;

 private:
  glm::vec3 WorldPoint(size_t index) const;
  // The chain whose last point meets our first (atStart) or whose first meets our last.
  const EdgeChainCollider* FindNeighbour(bool atStart) const;
  bool Joinable() const { return !loop_ && points_.size() >= 2; }
  void RefreshNeighbours();

  std::vector<glm::vec2> points_{{-5.0f, 0.0f}, {5.0f, 0.0f}};
  bool loop_ = false;
  bool joined_ = false;  // registered with the world's list of chains
};

}  // namespace dm
