#include "platform/physics/edge_chain_collider.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"

namespace dm {

namespace {
constexpr float kWeldDistance = 0.01f;  // closer points would make degenerate edges

float DistanceXY(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.y - b.y));
}
}  // namespace

void EdgeChainCollider::setPoints(std::vector<glm::vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
  RefreshNeighbours();
}

void EdgeChainCollider::setLoop(bool loop) {
  loop_ = loop;
  ShapeChanged();
  RefreshNeighbours();
}

void EdgeChainCollider::OnEnable() {
  Collider::OnEnable();
  world()->Register(*this);
  joined_ = true;
  RefreshNeighbours();
}

void EdgeChainCollider::OnDisable() {
  if (joined_) world()->Unregister(*this);
  joined_ = false;
  Collider::OnDisable();
  RefreshNeighbours();
}

glm::vec3 EdgeChainCollider::WorldPoint(size_t index) const {
  const glm::vec2& p = points_[index];
  return transform().TransformPoint(glm::vec3(p.x, p.y, 0.0f));
}

const EdgeChainCollider* EdgeChainCollider::FindNeighbour(bool atStart) const {
  if (world() == nullptr || !Joinable()) return nullptr;
  const glm::vec3 end = WorldPoint(atStart ? 0 : points_.size() - 1);
  for (const EdgeChainCollider* other : world()->chains()) {
    if (other == this || !other->Joinable() || !other->inWorld()) continue;
    const size_t otherEnd = atStart ? other->points_.size() - 1 : 0;
    if (DistanceXY(other->WorldPoint(otherEnd), end) <= kJoinDistance) return other;
  }
  return nullptr;
}

void EdgeChainCollider::RefreshNeighbours() {
  if (world() == nullptr || !Joinable()) return;
  const glm::vec3 first = WorldPoint(0);
  const glm::vec3 last = WorldPoint(points_.size() - 1);
  for (EdgeChainCollider* other : world()->chains()) {
    if (other == this || !other->Joinable() || !other->inWorld()) continue;
    const bool touches =
        DistanceXY(other->WorldPoint(other->points_.size() - 1), first) <= kJoinDistance ||
        DistanceXY(other->WorldPoint(0), last) <= kJoinDistance;
    if (touches) other->ShapeChanged();
  }
}

void EdgeChainCollider::BuildShapes(const Affine2& toBody, ShapeSet& out) const {
  std::vector<b2Vec2> pts;
  pts.reserve(points_.size());
  for (const glm::vec2& p : points_) {
    const b2Vec2 q = toBody.Apply(p.x, p.y);
    if (!pts.empty() && b2Distance(pts.back(), q) < kWeldDistance) continue;
    pts.push_back(q);
  }
  if (pts.size() < 2) {
    // Collapsed (scaled to nothing): keep a tiny edge so the collider stays in the world.
    const b2Vec2 c = toBody.Apply(0.0f, 0.0f);
    pts = {c, c + b2Vec2(2.0f * kWeldDistance, 0.0f)};
  }
  out.chainLoop = loop_ && pts.size() >= 3;
  // Ghost vertices past each end: the neighbouring piece's next point, or the
  // end segment carried straight on.
  b2Vec2 before = 2.0f * pts.front() - pts[1];
  b2Vec2 after = 2.0f * pts.back() - pts[pts.size() - 2];
  if (const EdgeChainCollider* n = FindNeighbour(true)) {
    before = b2MulT(out.bodyFrame, ToB2(n->WorldPoint(n->points_.size() - 2)));
  }
  if (const EdgeChainCollider* n = FindNeighbour(false)) {
    after = b2MulT(out.bodyFrame, ToB2(n->WorldPoint(1)));
  }
  // Box2D's chain edges collide on the right of travel. Reverse so that the
  // left side of the listed order is solid, unless mirroring already flipped it.
  if (toBody.Determinant() > 0.0f) {
    std::reverse(pts.begin(), pts.end());
    std::swap(before, after);
  }
  out.chain = std::move(pts);
  out.chainPrev = before;
  out.chainNext = after;
}

}  // namespace dm
