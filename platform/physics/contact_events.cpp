/*
 * Keeps a table of touching collider pairs and a queue of events about them. BeginContact and
 * EndContact update the table and append to the queue; DeliverStep drains the queue, then raises
 * stays from a snapshot of the table. An event passes from Deliver to DeliverToSide for either
 * side, then to Dispatch, which calls the component handlers. Collision events share scratch_, so
 * deliveries must not nest: delivering_ turns a Flush made inside a handler into a no-op.
 * BeginStep has to run before the physics step, since step_ tells new pairs from older ones.
 */
#include "platform/physics/contact_events.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace dm {

namespace {
// Reads back the pointer that Collider::CreateFixtures stored; a fixture without one gives null,
// which the contact callbacks skip.
Collider* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}
bool HandleLess(const Handle& x, const Handle& y) {
  return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}
}  // namespace

bool ObjectLive(const GameObject& object) {
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    // removalPending is asked at every level, so a child of an object being removed is not live
    // either.
    if (!o->activeInHierarchy() || o->removalPending()) return false;
  }
  return true;
}

size_t ContactEvents::PairKeyHash::operator()(const PairKey& k) const {
  uint64_t x = (static_cast<uint64_t>(k.a.index) << 32) ^ k.b.index;
  x ^=
      (static_cast<uint64_t>(k.a.generation) << 17) ^ (static_cast<uint64_t>(k.b.generation) << 47);
  // A multiply carries upward only, so the low bits of the product miss a.index, which starts at
  // bit 32. The final shift brings bit 32 down to bit 3.
  x *= 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(x ^ (x >> 29));
}

// Box2D may report either collider as fixture A, so the smaller handle goes first and both orders
// find one entry. Sides a and b of a Pair follow the fixtures of its first contact instead, not
// this order.
ContactEvents::PairKey ContactEvents::KeyOf(const Collider& x, const Collider& y) {
  if (HandleLess(x.handle(), y.handle())) return PairKey{x.handle(), y.handle()};
  return PairKey{y.handle(), x.handle()};
}

ContactEvents::Side ContactEvents::SideOf(Collider& c, b2Contact& contact, bool fixtureA) {
  Side side;
  side.raw = &c;
  side.collider = Ref<Collider>(c);
  side.body = Ref<RigidBody>(c.attachedRigidbody());
  b2Body* body = fixtureA ? contact.GetFixtureA()->GetBody() : contact.GetFixtureB()->GetBody();
  // Copied as the contact begins, because the solver may have changed it by the time the event is
  // delivered.
  side.velocity = ToVec3(body->GetLinearVelocity());
  return side;
}

// Appends without clearing, so a stay can gather the points of several contacts.
void ContactEvents::AddPoints(b2Contact& contact, const Collider* sideA,
                              std::vector<ContactPoint>& out) {
  const int count = contact.GetManifold()->pointCount;
  if (count == 0) return;
  b2WorldManifold wm;
  contact.GetWorldManifold(&wm);
  // Box2D's normal points from fixture A to fixture B; ours point toward side a.
  const bool aFirst = ColliderOf(contact.GetFixtureA()) == sideA;
  // Decided per contact, as fixture order can differ within a pair. With wm.normal (0, 1) and side
  // a owning fixture A, the result is (0, -1).
  const glm::vec3 normal = ToVec3(aFirst ? -wm.normal : wm.normal);
  for (int i = 0; i < count; ++i) {
    out.push_back(ContactPoint{ToVec3(wm.points[i]), normal, wm.separations[i]});
  }
}

void ContactEvents::BeginContact(b2Contact* contact) {
  Collider* ca = ColliderOf(contact->GetFixtureA());
  Collider* cb = ColliderOf(contact->GetFixtureB());
  if (ca == nullptr || cb == nullptr) return;
  auto [it, inserted] = pairs_.try_emplace(KeyOf(*ca, *cb));
  Pair& pair = it->second;
  pair.contacts.push_back(contact);
  // A further contact of a known pair joins its list and raises no second enter.
  if (!inserted) return;
  pair.id = nextPairId_++;
  pair.bornStep = step_;
  pair.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  pair.a = SideOf(*ca, *contact, true);
  pair.b = SideOf(*cb, *contact, false);

  Event e;
  e.kind = Kind::kEnter;
  e.trigger = pair.trigger;
  e.key = it->first;
  e.pairId = pair.id;
  e.a = pair.a;
  e.b = pair.b;
  if (!pair.trigger) {
    std::vector<ContactPoint>& points = scratchPoints_;
    points.clear();
    AddPoints(*contact, ca, points);
    e.pointCount = static_cast<int>(std::min<size_t>(points.size(), 2));
    for (int i = 0; i < e.pointCount; ++i) e.points[i] = points[static_cast<size_t>(i)];
  }
  queue_.push_back(e);
}

void ContactEvents::EndContact(b2Contact* contact) {
  Collider* ca = ColliderOf(contact->GetFixtureA());
  Collider* cb = ColliderOf(contact->GetFixtureB());
  if (ca == nullptr || cb == nullptr) return;
  auto it = pairs_.find(KeyOf(*ca, *cb));
  if (it == pairs_.end()) return;
  Pair& pair = it->second;
  std::erase(pair.contacts, contact);
  // A box leaving one chain edge while on the next goes from two contacts to one, so no exit is
  // raised.
  if (!pair.contacts.empty()) return;
  Event e;
  e.kind = Kind::kExit;
  e.trigger = pair.trigger;
  e.key = it->first;
  e.pairId = pair.id;
  e.a = pair.a;
  e.b = pair.b;
  // The event holds copies, so it outlives the pair erased below.
  queue_.push_back(e);
  pairs_.erase(it);
}

void ContactEvents::DeliverStep() {
  Flush();
  DeliverStays();
}

void ContactEvents::Flush() {
  if (delivering_) return;
  delivering_ = true;
  // Handlers may end more contacts; those events join the end of the queue.
  for (size_t i = 0; i < queue_.size(); ++i) {
    // Copied because a handler can grow queue_ and move its elements.
    Event e = queue_[i];
    Deliver(e);
  }
  queue_.clear();
  delivering_ = false;
}

void ContactEvents::DeliverStays() {
  stayList_.clear();
  for (const auto& [key, pair] : pairs_) {
    // A pair begun in step 7 gets its first stay in step 8. Keys and ids are listed first because
    // handlers may change pairs_ during the loop.
    if (pair.bornStep != step_) stayList_.emplace_back(key, pair.id);
  }
  for (const auto& [key, id] : stayList_) {
    const Pair* pair = FindPair(key, id);
    if (pair == nullptr) continue;  // ended by an earlier handler
    if (!WantsStay(pair->a, pair->trigger) && !WantsStay(pair->b, pair->trigger)) continue;
    Event e;
    e.kind = Kind::kStay;
    e.trigger = pair->trigger;
    e.key = key;
    e.pairId = id;
    e.a = pair->a;
    e.b = pair->b;
    delivering_ = true;
    Deliver(e);
    delivering_ = false;
    // Exits caused by this stay's handlers go out before the next pair's stay.
    Flush();
  }
}

namespace {
bool ListensToStay(const GameObject& o, uint8_t hook) {
  // Most touching pairs have no stay handler: one look at the object's
  // summary first, the components only when it says one may listen.
  if ((o.componentHooks() & hook) == 0) return false;
  for (const auto& c : o.components()) {
    if ((c->hooks() & hook) != 0) return true;
  }
  return false;
}
}  // namespace

// One listening side is enough for the stay to be delivered to both.
bool ContactEvents::WantsStay(const Side& side, bool trigger) {
  const uint8_t hook = trigger ? kHookTriggerStay : kHookCollisionStay;
  const Collider* collider = side.collider.get();
  if (collider == nullptr) return false;
  if (ListensToStay(collider->gameObject(), hook)) return true;
  const RigidBody* body = side.body.get();
  return body != nullptr && &body->gameObject() != &collider->gameObject() &&
         ListensToStay(body->gameObject(), hook);
}

const ContactEvents::Pair* ContactEvents::FindPair(const PairKey& key, uint64_t id) const {
  auto it = pairs_.find(key);
  // The key may have been reused by a pair that ended and began again; the id tells them apart.
  if (it == pairs_.end() || it->second.id != id) return nullptr;
  return &it->second;
}

void ContactEvents::Deliver(const Event& e) {
  DeliverToSide(e, e.a, e.b, true);
  DeliverToSide(e, e.b, e.a, false);
}

void ContactEvents::DeliverToSide(const Event& e, const Side& self, const Side& other,
                                  bool selfIsA) {
  Collider* selfCollider = self.collider.get();
  Collider* otherCollider = other.collider.get();
  // Checked anew for the second side, since the first side's handlers may have destroyed a
  // collider.
  if (selfCollider == nullptr || otherCollider == nullptr) return;
  if (!e.trigger && !FillCollision(e, self, other, selfIsA)) return;
  GameObject& own = selfCollider->gameObject();
  Dispatch(own, e, *otherCollider);
  RigidBody* body = self.body.get();
  // A body on a parent object hears the event too; a body on the collider's own object must not
  // get it twice.
  if (body != nullptr && &body->gameObject() != &own)
    Dispatch(body->gameObject(), e, *otherCollider);
}

bool ContactEvents::FillCollision(const Event& e, const Side& self, const Side& other,
                                  bool selfIsA) {
  Collision& c = scratch_;
  c.collider = other.collider.get();
  c.rigidbody = other.body.get();
  c.gameObject = &c.collider->gameObject();
  c.contacts.clear();
  if (e.kind == Kind::kEnter) {
    // Velocity of the other as seen from self: self at (0, -5) against resting ground gives (0,
    // 5).
    c.relativeVelocity = other.velocity - self.velocity;
    for (int i = 0; i < e.pointCount; ++i) c.contacts.push_back(e.points[i]);
  } else {
    // Stay and exit use current velocities, with a side that has no body counted as at rest. An
    // exit carries no contact points.
    RigidBody* selfBody = self.body.get();
    glm::vec3 selfVelocity = selfBody ? selfBody->velocity() : glm::vec3(0.0f);
    glm::vec3 otherVelocity = c.rigidbody ? c.rigidbody->velocity() : glm::vec3(0.0f);
    c.relativeVelocity = otherVelocity - selfVelocity;
  }
  if (e.kind == Kind::kStay) {
    const Pair* pair = FindPair(e.key, e.pairId);
    if (pair == nullptr) return false;  // the other side's handler ended it
    for (b2Contact* contact : pair->contacts) AddPoints(*contact, pair->a.raw, c.contacts);
  }
  if (!selfIsA) {
    // Points are stored with normals toward a; flipping them for b makes the normal point toward
    // the receiver on both sides.
    for (ContactPoint& p : c.contacts) p.normal = -p.normal;
  }
  return true;
}

void ContactEvents::Dispatch(GameObject& receiver, const Event& e, Collider& other) {
  // Index loop: handlers may add components to the receiver.
  for (size_t i = 0; i < receiver.components().size(); ++i) {
    // Asked again before each component, as the previous handler may have deactivated or removed
    // the receiver.
    if (!ObjectLive(receiver)) return;
    Component* c = receiver.components()[i].get();
    if (!c->isActiveAndEnabled() || c->removalPending()) continue;
    switch (e.kind) {
      case Kind::kEnter:
        if (e.trigger) {
          c->OnTriggerEnter(other);
        } else {
          c->OnCollisionEnter(scratch_);
        }
        break;
      case Kind::kStay:
        if (e.trigger) {
          c->OnTriggerStay(other);
        } else {
          c->OnCollisionStay(scratch_);
        }
        break;
      case Kind::kExit:
        if (e.trigger) {
          c->OnTriggerExit(other);
        } else {
          c->OnCollisionExit(scratch_);
        }
        break;
    }
  }
}

}  // namespace dm
