#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace dm {

// --- Bounds, ShapeSet --------------------------------------------------------

glm::vec3 Bounds::ClosestPoint(const glm::vec3& p) const {
  return glm::vec3(std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y), p.z);
}

bool Bounds::Contains(const glm::vec3& p) const {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

void ShapeSet::Clear() {
  polygons.clear();
  circles.clear();
  chain.clear();
  chainLoop = false;
}

namespace {
// One scratch set for every shape build: the shapes are copied into fixtures
// at once, and reusing its lists keeps a volume switched on from allocating.
ShapeSet& ScratchShapes() {
  static ShapeSet scratch;
  scratch.Clear();
  return scratch;
}
}  // namespace

size_t ShapeSet::FixtureCount() const {
  return polygons.size() + circles.size() + (chain.size() >= 2 ? 1 : 0);
}

// --- properties --------------------------------------------------------------

void Collider::setIsTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  if (fixtures_.empty()) return;
  // Box2D keeps a touching contact touching when a fixture turns into a
  // sensor; rebuild so that solid contacts end and trigger overlaps begin.
  Rebuild();
  world_->FlushEvents();
}

void Collider::setFriction(float friction) {
  friction_ = std::max(friction, 0.0f);
  for (b2Fixture* f : fixtures_) f->SetFriction(friction_);
}

void Collider::setBounciness(float bounciness) {
  bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
  for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness_);
}

Bounds Collider::bounds() const {
  const float z = transform().position().z;
  b2Body* body = box2dBody();
  if (fixtures_.empty() || body == nullptr) {
    glm::vec3 p = transform().position();
    return Bounds{p, p};
  }
  b2AABB box;
  box.lowerBound.SetZero();
  box.upperBound.SetZero();
  bool first = true;
  for (b2Fixture* f : fixtures_) {
    const b2Shape* shape = f->GetShape();
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
      b2AABB part;
      shape->ComputeAABB(&part, body->GetTransform(), child);
      if (shape->GetType() != b2Shape::e_circle) {
        // Polygons and edges carry a thin skin; bounds are the shape itself.
        const b2Vec2 skin(shape->m_radius, shape->m_radius);
        part.lowerBound += skin;
        part.upperBound -= skin;
      }
      if (first) {
        box = part;
        first = false;
      } else {
        box.Combine(part);
      }
    }
  }
  return Bounds{ToVec3(box.lowerBound, z), ToVec3(box.upperBound, z)};
}

// --- joining and leaving the world ---------------------------------------------

void Collider::OnEnable() {
  world_ = &engine().Get<PhysicsWorld>();
  world_->Register(*this);
  Attach();
  world_->FlushEvents();
}

void Collider::OnDisable() {
  if (world_ == nullptr) return;
  Detach();
  world_->Unregister(*this);
  world_->FlushEvents();
}

b2Body* Collider::box2dBody() const {
  if (body_ != nullptr) return body_->body_;
  return ownBody_;
}

void Collider::Attach() {
  if (!fixtures_.empty() || world_ == nullptr) return;
  RigidBody* body = world_->FindBodyFor(gameObject());
  if (body != nullptr) {
    body_ = body;
    body->AddCollider(*this);
    CreateFixtures(body->body_);
    body->UpdateMass();
    return;
  }
  const glm::mat4 m = transform().localToWorldMatrix();
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(m[3][0], m[3][1]);
  def.angle = FrameAngle(transform().rotation());
  ownBody_ = world_->box2d().CreateBody(&def);
  CreateFixtures(ownBody_);
}

void Collider::Detach() {
  DestroyFixtures();
  if (body_ != nullptr) {
    RigidBody* body = body_;
    body_ = nullptr;
    body->RemoveCollider(*this);
    body->UpdateMass();
  }
  if (ownBody_ != nullptr) {
    world_->box2d().DestroyBody(ownBody_);
    ownBody_ = nullptr;
  }
}

void Collider::CreateFixtures(b2Body* body) {
  const Transform& t = transform();
  keyPosition_ = t.localPosition();
  keyRotation_ = t.localRotation();
  keyScale_ = t.localScale();
  toBody_ = MapIntoFrame(body->GetTransform(), t.localToWorldMatrix());
  ShapeSet& shapes = ScratchShapes();
  shapes.bodyFrame = body->GetTransform();
  BuildShapes(toBody_, shapes);

  filterLayer_ = gameObject().layer();
  b2FixtureDef def;
  def.filter.categoryBits = static_cast<uint16>(filterLayer_);
  def.friction = friction_;
  def.restitution = bounciness_;
  def.density = trigger_ ? 0.0f : 1.0f;  // triggers add no mass
  def.isSensor = trigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  auto add = [&](const b2Shape& shape) {
    def.shape = &shape;
    fixtures_.push_back(body->CreateFixture(&def));
  };
  for (const b2PolygonShape& p : shapes.polygons) add(p);
  for (const b2CircleShape& c : shapes.circles) add(c);
  if (shapes.chain.size() >= 2) {
    b2ChainShape chain;
    const auto count = static_cast<int32>(shapes.chain.size());
    if (shapes.chainLoop && count >= 3) {
      chain.CreateLoop(shapes.chain.data(), count);
    } else {
      chain.CreateChain(shapes.chain.data(), count, shapes.chainPrev, shapes.chainNext);
    }
    add(chain);
  }
  if (body->GetType() != b2_staticBody) body->SetAwake(true);
}

void Collider::DestroyFixtures() {
  b2Body* body = box2dBody();
  if (body == nullptr) {
    fixtures_.clear();
    return;
  }
  // Box2D reports the end of every touching contact from here.
  for (b2Fixture* f : fixtures_) body->DestroyFixture(f);
  fixtures_.clear();
}

void Collider::Rebuild() {
  b2Body* body = box2dBody();
  DestroyFixtures();
  if (body == nullptr) return;
  CreateFixtures(body);
  if (body_ != nullptr) body_->UpdateMass();
}

void Collider::ApplyFilter() {
  // Box2D's own filter bits are 16 wide; the world's contact filter reads
  // this layer against the 32-layer matrix instead. Each fixture carries the
  // layer number in its category bits (Box2D's bit test is replaced), so the
  // broad phase finds it without reading the collider. Setting the filter
  // makes Box2D ask again for every contact of these fixtures at the next step.
  filterLayer_ = gameObject().layer();
  filterStale_ = false;
  for (b2Fixture* f : fixtures_) {
    b2Filter filter = f->GetFilterData();
    filter.categoryBits = static_cast<uint16>(filterLayer_);
    f->SetFilterData(filter);
  }
}

// --- before each step --------------------------------------------------------

bool Collider::PoseKeyUnchanged() {
  const Transform& t = transform();
  if (gameObject().parent() != nullptr) return false;  // depends on the parents too
  const bool onOwnBody = body_ == nullptr || &body_->gameObject() == &gameObject();
  if (!onOwnBody) return false;
  // A body moving its own object keeps the shapes where they are; only a
  // turn, a scale or (for static colliders) a move of the object matters.
  const bool samePosition = body_ != nullptr || t.localPosition() == keyPosition_;
  return samePosition && t.localRotation() == keyRotation_ && t.localScale() == keyScale_;
}

void Collider::SyncBeforeStep() {
  if (fixtures_.empty()) {
    Attach();  // its body went away while it stayed on
    return;
  }
  if (filterStale_ || gameObject().layer() != filterLayer_) ApplyFilter();
  if (PoseKeyUnchanged()) return;
  const Transform& t = transform();
  keyPosition_ = t.localPosition();
  keyRotation_ = t.localRotation();
  keyScale_ = t.localScale();
  const glm::mat4 m = t.localToWorldMatrix();
  if (ownBody_ != nullptr) {
    const b2Vec2 p(m[3][0], m[3][1]);
    const float angle = FrameAngle(t.rotation());
    if (p != ownBody_->GetPosition() || angle != ownBody_->GetAngle()) {
      ownBody_->SetTransform(p, angle);
    }
  }
  const Affine2 toBody = MapIntoFrame(box2dBody()->GetTransform(), m);
  if (toBody.NearlyEqual(toBody_)) return;
  UpdateShapes(toBody);
}

void Collider::ShapeChanged() {
  if (fixtures_.empty()) return;
  UpdateShapes(MapIntoFrame(box2dBody()->GetTransform(), transform().localToWorldMatrix()));
  world_->FlushEvents();
}

void Collider::UpdateShapes(const Affine2& toBody) {
  toBody_ = toBody;
  b2Body* body = box2dBody();
  ShapeSet& shapes = ScratchShapes();
  shapes.bodyFrame = body->GetTransform();
  BuildShapes(toBody, shapes);
  if (!CopyShapesInPlace(shapes)) {
    Rebuild();
    return;
  }
  // Same fixtures, new geometry: contacts carry on. Re-placing the body
  // refreshes the fixtures' broad-phase boxes.
  body->SetTransform(body->GetPosition(), body->GetAngle());
  if (body->GetType() != b2_staticBody) body->SetAwake(true);
  if (body_ != nullptr) body_->UpdateMass();
}

bool Collider::CopyShapesInPlace(const ShapeSet& shapes) {
  if (shapes.FixtureCount() != fixtures_.size()) return false;
  size_t i = 0;
  for (const b2PolygonShape& p : shapes.polygons) {
    b2Shape* s = fixtures_[i++]->GetShape();
    if (s->GetType() != b2Shape::e_polygon) return false;
    *static_cast<b2PolygonShape*>(s) = p;
  }
  for (const b2CircleShape& c : shapes.circles) {
    b2Shape* s = fixtures_[i++]->GetShape();
    if (s->GetType() != b2Shape::e_circle) return false;
    *static_cast<b2CircleShape*>(s) = c;
  }
  if (shapes.chain.size() < 2) return true;
  b2Shape* s = fixtures_[i]->GetShape();
  if (s->GetType() != b2Shape::e_chain) return false;
  auto* chain = static_cast<b2ChainShape*>(s);
  const bool wasLoop = chain->m_count == static_cast<int32>(shapes.chain.size()) + 1;
  if (shapes.chainLoop || wasLoop) return false;  // loops are rare: rebuild them
  if (chain->m_count != static_cast<int32>(shapes.chain.size())) return false;
  std::copy(shapes.chain.begin(), shapes.chain.end(), chain->m_vertices);
  chain->m_prevVertex = shapes.chainPrev;
  chain->m_nextVertex = shapes.chainNext;
  return true;
}

}  // namespace dm
