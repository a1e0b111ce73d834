#pragma once
// Turns Box2D's contact callbacks into the components' contact and trigger
// events. Box2D is locked during its step, so the callbacks only record; the
// events are delivered after the step, in the order they happened, followed
// by a stay event for every pair that was already touching before the step.
//
// Events are kept per pair of colliders, not per Box2D contact: a box sliding
// along an edge chain moves from edge to edge without ending its contact.
//
// Contacts that end outside a step (a collider switched off, an object
// deactivated or removed) are delivered at once, while both colliders still
// exist. Each side gets its events only while its object is active and not
// being removed, and only its enabled components that are not being removed.
//
// The pairs live in a pool of their own, so a battle where things touch and
// part every frame makes no heap allocation for them once it is warm.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "platform/core/handle.h"
#include "platform/core/memory_resource.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_types.h"

class b2Contact;

namespace dm {

class Collider;
class RigidBody;

class ContactEvents : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  void BeginStep() { ++step_; }
  // The step's recorded events, then the stay events.
  void DeliverStep();
  // Recorded events only; a no-op while a delivery is running (the running
  // one picks them up).
  void Flush();
  size_t touchingPairs() const { return pairs_.size(); }

 private:
  enum class Kind { kEnter, kStay, kExit };

  struct PairKey {
    Handle a;
    Handle b;
    friend bool operator==(const PairKey&, const PairKey&) = default;
  };
  struct PairKeyHash {
    size_t operator()(const PairKey& k) const;
  };
  struct Side {
    Collider* raw = nullptr;  // identifies fixtures while the pair lasts
    Ref<Collider> collider;
    Ref<RigidBody> body;
    glm::vec3 velocity{0.0f};
  };
  // A component on the side's collider or body object overrides the stay
  // handler of the pair's kind.
  static bool WantsStay(const Side& side, bool trigger);
  struct Pair {
    // Made inside the pair table with the table's memory.
    using allocator_type = pmr::polymorphic_allocator<>;
    explicit Pair(const allocator_type& memory) : contacts(memory) {}
    Pair(const Pair& other, const allocator_type& memory)
        : id(other.id),
          bornStep(other.bornStep),
          trigger(other.trigger),
          a(other.a),
          b(other.b),
          contacts(other.contacts, memory) {}

    uint64_t id = 0;
    uint64_t bornStep = 0;
    bool trigger = false;
    Side a;
    Side b;
    pmr::vector<b2Contact*> contacts;
  };
  struct Event {
    Kind kind = Kind::kEnter;
    bool trigger = false;
    PairKey key;  // stay events look their pair up again
    uint64_t pairId = 0;
    Side a;
    Side b;
    int pointCount = 0;
    ContactPoint points[2];  // normals point from b toward a
  };

  static PairKey KeyOf(const Collider& x, const Collider& y);
  static Side SideOf(Collider& c, b2Contact& contact, bool fixtureA);
  static void AddPoints(b2Contact& contact, const Collider* sideA, std::vector<ContactPoint>& out);
  const Pair* FindPair(const PairKey& key, uint64_t id) const;
  void Deliver(const Event& e);
  void DeliverToSide(const Event& e, const Side& self, const Side& other, bool selfIsA);
  bool FillCollision(const Event& e, const Side& self, const Side& other, bool selfIsA);
  void Dispatch(GameObject& receiver, const Event& e, Collider& other);
  void DeliverStays();

  pmr::unsynchronized_pool_resource pairMemory_;
  pmr::unordered_map<PairKey, Pair, PairKeyHash> pairs_{&pairMemory_};
  std::vector<ContactPoint> scratchPoints_;
  std::vector<Event> queue_;
  std::vector<std::pair<PairKey, uint64_t>> stayList_;
  Collision scratch_;
  uint64_t step_ = 0;
  uint64_t nextPairId_ = 1;
  bool delivering_ = false;
};

// Active with all its ancestors and not being removed.
bool ObjectLive(const GameObject& object);

}  // namespace dm
