// Ray casts and overlap queries of the physics world.
#include <algorithm>
#include <cmath>
#include <optional>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace dm {

namespace {

// A zero in the user data comes back as null. Wanted checks for that, so code running after Wanted
// has accepted a fixture uses the result unchecked.
Collider* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// Shared test of both collectors. The layer is read from the game object rather than from the
// fixture's filter bits, so a query does not depend on those bits being up to date.
bool Wanted(const b2Fixture* fixture, LayerMask mask, QueryTriggers triggers) {
  const Collider* c = ColliderOf(fixture);
  if (c == nullptr) return false;
  if (fixture->IsSensor() && triggers == QueryTriggers::kIgnore) return false;
  return (mask & LayerBit(c->gameObject().layer())) != 0;
}

struct Ray {
  b2Vec2 from;
  b2Vec2 to;
  float length = 0.0f;
  bool valid = false;
};

// Drops z and rescales the rest, so the direction need not be unit length: origin (1, 2),
// direction (3, 4) and distance 10 give len 5, unit (0.6, 0.8) and an end at (7, 10). A direction
// purely along z leaves the ray invalid.
Ray MakeRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
  Ray ray;
  const glm::vec2 d(direction.x, direction.y);
  const float len = glm::length(d);
  // The negated comparison rejects a NaN distance along with zero and negative ones.
  if (len < 1e-6f || !(maxDistance > 0.0f)) return ray;
  // The cap also gives an infinite maxDistance a finite end point.
  ray.length = std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
  const glm::vec2 unit = d / len;
  ray.from.Set(origin.x, origin.y);
  ray.to = ray.from + ray.length * b2Vec2(unit.x, unit.y);
  ray.valid = true;
  return ray;
}

// Gathers the first entry point into each collider the ray crosses; with
// `nearestOnly` it clips the ray at each hit, so Box2D returns the nearest.
class RayCollector : public b2RayCastCallback {
 public:
  // `hits` is where every hit goes; null keeps the nearest alone.
  RayCollector(const Ray& ray, LayerMask mask, QueryTriggers triggers,
               std::vector<RaycastHit>* hits)
      : ray_(ray), mask_(mask), triggers_(triggers), nearestOnly_(hits == nullptr), hits_(hits) {}

  // Box2D calls this in tree order, not by distance, and the return value steers the rest: -1
  // skips the fixture, the fraction cuts the ray there, 1 leaves its length unchanged.
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    if (!Wanted(fixture, mask_, triggers_)) return -1.0f;  // ignore and go on
    Collider* c = ColliderOf(fixture);
    RaycastHit hit;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.point = ToVec3(point, c->transform().position().z);
    hit.normal = ToVec3(normal);
    // The fraction is relative to the whole ray even after clipping, so 0.25 of a 40 unit ray is
    // 10 units.
    hit.distance = fraction * ray_.length;
    Keep(hit);
    return nearestOnly_ ? fraction : 1.0f;
  }

  const std::optional<RaycastHit>& nearest() const { return nearest_; }

 private:
  void Keep(const RaycastHit& hit) {
    // The nearest alone needs no list, so a ray allocates nothing.
    if (nearestOnly_) {
      if (!nearest_ || hit.distance < nearest_->distance) nearest_ = hit;
      return;
    }
    // One entry per collider: a further hit on the same one replaces the entry only if it is
    // nearer, since the parts arrive in no set order.
    for (RaycastHit& h : *hits_) {
      if (h.collider != hit.collider) continue;
      if (hit.distance < h.distance) h = hit;  // a capsule's parts, a chain's edges
      return;
    }
    hits_->push_back(hit);
  }

  Ray ray_;
  LayerMask mask_;
  QueryTriggers triggers_;
  bool nearestOnly_;
  std::vector<RaycastHit>* hits_;
  std::optional<RaycastHit> nearest_;
};

class FixtureCollector : public b2QueryCallback {
 public:
  FixtureCollector(LayerMask mask, QueryTriggers triggers, std::vector<b2Fixture*>& fixtures)
      : mask_(mask), triggers_(triggers), fixtures_(fixtures) {
    fixtures_.clear();
  }

  bool ReportFixture(b2Fixture* fixture) override {
    if (!Wanted(fixture, mask_, triggers_)) return true;
    // A chain reports once per edge; keep each fixture once.
    if (std::find(fixtures_.begin(), fixtures_.end(), fixture) == fixtures_.end())
      fixtures_.push_back(fixture);
    return true;
  }

  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

 private:
  LayerMask mask_;
  QueryTriggers triggers_;
  std::vector<b2Fixture*>& fixtures_;
};

// Nearest first; equal distances keep the order found. An insertion sort:
// the lists are short, and it needs no buffer (std::stable_sort takes one).
void SortByDistance(std::vector<RaycastHit>& hits) {
  for (size_t i = 1; i < hits.size(); ++i) {
    const RaycastHit hit = hits[i];
    size_t j = i;
    // The strict comparison keeps ties in place: distances 4, 1, 4 become 1, 4, 4 with the first 4
    // still ahead of the last.
    for (; j > 0 && hit.distance < hits[j - 1].distance; --j) hits[j] = hits[j - 1];
    hits[j] = hit;
  }
}

// Exact test behind the broad one: Box2D's tree stores enlarged boxes, so QueryAABB also reports
// near misses. Each child (a chain has one per edge) is first compared by its tight box, which
// spares distant edges the costlier shape test.
bool Overlaps(const b2CircleShape& circle, const b2Transform& circleAt, const b2AABB& box,
              const b2Fixture& fixture) {
  const b2Shape* shape = fixture.GetShape();
  const b2Transform& at = fixture.GetBody()->GetTransform();
  for (int32 child = 0; child < shape->GetChildCount(); ++child) {
    b2AABB part;
    shape->ComputeAABB(&part, at, child);
    if (!b2TestOverlap(part, box)) continue;
    if (b2TestOverlap(&circle, 0, shape, child, circleAt, at)) return true;
  }
  return false;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask mask,
                                                QueryTriggers triggers) const {
  const Ray ray = MakeRay(origin, direction, maxDistance);
  if (!ray.valid) return std::nullopt;
  RayCollector collector(ray, mask, triggers, nullptr);
  world_.RayCast(&collector, ray.from, ray.to);
  return collector.nearest();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) const {
  std::vector<RaycastHit> hits;
  RaycastAll(origin, direction, maxDistance, mask, hits, triggers);
  return hits;
}

void PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                              float maxDistance, LayerMask mask, std::vector<RaycastHit>& hits,
                              QueryTriggers triggers) const {
  // Emptied before the ray is checked, so an invalid ray yields no hits instead of the last
  // call's.
  hits.clear();
  const Ray ray = MakeRay(origin, direction, maxDistance);
  if (!ray.valid) return;
  RayCollector collector(ray, mask, triggers, &hits);
  world_.RayCast(&collector, ray.from, ray.to);
  SortByDistance(hits);
}

std::vector<Collider*> PhysicsWorld::OverlapCircle(const glm::vec3& center, float radius,
                                                   LayerMask mask, QueryTriggers triggers) const {
  std::vector<Collider*> found;
  OverlapCircle(center, radius, mask, found, triggers);
  return found;
}

void PhysicsWorld::OverlapCircle(const glm::vec3& center, float radius, LayerMask mask,
                                 std::vector<Collider*>& found, QueryTriggers triggers) const {
  found.clear();
  if (!(radius > 0.0f)) return;
  b2CircleShape circle;
  circle.m_radius = radius;
  const b2Transform at(b2Vec2(center.x, center.y), b2Rot(0.0f));
  b2AABB box;
  box.lowerBound.Set(center.x - radius, center.y - radius);
  box.upperBound.Set(center.x + radius, center.y + radius);
  // The scratch list is shared by the overlap queries of this world, so two of them must not run
  // at the same time, although the method is const.
  FixtureCollector collector(mask, triggers, overlapScratch_);
  world_.QueryAABB(&collector, box);
  for (b2Fixture* f : collector.fixtures()) {
    Collider* c = ColliderOf(f);
    // Several fixtures can lead to the same collider. Once one has matched, the rest skip the
    // exact test; one that misses does not rule out the others.
    if (std::find(found.begin(), found.end(), c) != found.end()) continue;
    if (Overlaps(circle, at, box, *f)) found.push_back(c);
  }
}

}  // namespace dm
