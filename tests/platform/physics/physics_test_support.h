/*
 * Tests build objects with the box and ground helpers, move time forward with Steps, then read
 * positions or the entries an EventLog gathered. Steps calls the PhysicsWorld directly, so no
 * rendering or frame loop is involved. An EventLog hears events through its component callbacks,
 * so it has to be on the object before the events a test wants to see.
 */
#pragma once
// Small scene builders and an event recorder shared by the physics tests.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/edge_chain_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shape_colliders.h"

namespace dm::physics_test {

constexpr float kStep = Time::kFixedStep;

// Records every physics event as "Kind:other" with the step it came in.
class EventLog : public Component {
 public:
  // Contacts are held by the entry itself, so a test can inspect them after the callback has
  // returned.
  struct Entry {
    std::string what;
    uint64_t step;
    std::vector<ContactPoint> contacts;
    // Only collision entries fill this in; trigger entries store false whatever the other object
    // carries.
    bool otherHasBody;
  };

  EventLog() = default;
  // Also writes "Kind:other" lines to `journal`, which may outlive this log.
  explicit EventLog(std::vector<std::string>* journal) : journal_(journal) {}

  void OnCollisionEnter(const Collision& c) override { Note("Enter", c); }
  void OnCollisionStay(const Collision& c) override { Note("Stay", c); }
  void OnCollisionExit(const Collision& c) override { Note("Exit", c); }
  void OnTriggerEnter(Collider& c) override { NoteTrigger("TriggerEnter", c); }
  void OnTriggerStay(Collider& c) override { NoteTrigger("TriggerStay", c); }
  void OnTriggerExit(Collider& c) override { NoteTrigger("TriggerExit", c); }

  // Compares the whole text, so "Enter:zone" does not count a "TriggerEnter:zone" entry.
  int Count(const std::string& what) const {
    int n = 0;
    for (const Entry& e : entries) n += e.what == what ? 1 : 0;
    return n;
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back(e.what);
    return out;
  }

  std::vector<Entry> entries;

 private:
  // Read while the callback runs. Events raised between steps, such as the exit sent when a
  // collider is disabled, get the count as it stands then.
  uint64_t Step() const { return engine().Get<PhysicsWorld>().stepCount(); }
  void Note(const char* kind, const Collision& c) {
    entries.push_back(Entry{std::string(kind) + ":" + c.gameObject->name(), Step(), c.contacts,
                            c.rigidbody != nullptr});
    if (journal_) journal_->push_back(entries.back().what);
  }
  void NoteTrigger(const char* kind, Collider& c) {
    entries.push_back(Entry{std::string(kind) + ":" + c.gameObject().name(), Step(), {}, false});
    if (journal_) journal_->push_back(entries.back().what);
  }
  // Not owned, and null unless a journal was given; it must stay valid for as long as events can
  // arrive.
  std::vector<std::string>* journal_ = nullptr;
};

inline PhysicsWorld& World(Engine& e) {
  return e.Get<PhysicsWorld>();
}

// A step is 0.02 seconds, so 50 steps simulate one second; zero or a negative n does nothing.
inline void Steps(Engine& e, int n) {
  for (int i = 0; i < n; ++i) World(e).FixedStep(kStep);
}

// A flat edge-chain ground along y = `height` from x = `from` to `to`.
inline GameObject& Ground(Engine& e, const std::string& name, float from = -20.0f, float to = 20.0f,
                          float height = 0.0f) {
  GameObject& g = e.CreateObject(name);
  // The height goes into the points, and the object's own position is left alone.
  g.AddComponent<EdgeChainCollider>().setPoints({{from, height}, {to, height}});
  return g;
}

// Body settings keep their RigidBody defaults; a test that needs a floating body turns gravity off
// afterwards.
inline GameObject& DynamicBox(Engine& e, const std::string& name, const glm::vec3& at,
                              glm::vec2 size = {1.0f, 1.0f}) {
  GameObject& o = e.CreateObject(name);
  o.transform().setPosition(at);
  o.AddComponent<RigidBody>();
  o.AddComponent<BoxCollider>().setSize(size);
  return o;
}

inline GameObject& StaticBox(Engine& e, const std::string& name, const glm::vec3& at,
                             glm::vec2 size) {
  GameObject& o = e.CreateObject(name);
  o.transform().setPosition(at);
  o.AddComponent<BoxCollider>().setSize(size);
  return o;
}

}  // namespace dm::physics_test
