#pragma once
// Spent projectiles wait here until the next shot of their kind wakes them,
// so a steady battle builds no objects for its shots. The projectile parks
// itself (out of sight and out of play, still switched on, so waking it
// costs no rebuilding) and is armed again by whoever takes it. Whoever ends a
// flight early (the revive clearing the field) parks the copy the same way
// (`Recall`), so it comes back to its rack instead of being thrown away. A
// copy removed all the same (a damaged template, the scene ending) reads
// null: the rack drops it and no longer counts it as made.
//
// A rack that runs dry grows ahead of need: beside the copy asked for it
// makes a batch of spares (a quarter of the copies that exist, at least a
// few), so a battle whose peak in flight creeps up still stops building
// objects once it has settled, instead of building one at every new high.
// Since it runs dry only when every copy is in flight, a rack never holds
// more than its peak in flight and one such batch.
//
// A reused copy is the same object, so a plain handle to it would follow it
// from one shot into the next. Each flight (from being taken to being
// parked) has its own number instead: `FlightRef` and `TargetRef` hold it
// and read null once that flight is over.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dm {
class Engine;
class GameObject;
struct Template;
}  // namespace dm

namespace dunmarch {

// A projectile its rack reuses.
class PooledProjectile : public dm::Component {
 public:
  uint32_t flight() const { return flight_; }
  bool parked() const { return parked_; }

  // Parks a spare copy made ahead of need, without ending in its explosion:
  // out of sight and out of play until a shot of its template wakes it.
  virtual void Stow() {}
  // Called when the rack hands this parked copy out again, before the
  // caller arms it: the copy starts its flight from its template's state.
  virtual void Woken() {}
  // Ends a flight that is cut short (the field cleared): no explosion, no
  // hit; the copy parks as a spare does. A copy in flight must go back to
  // its rack afterwards.
  virtual void Recall() { Stow(); }

  // Which of the manager's templates of its sort the copy came from: the
  // rack it goes back to.
  int templateIndex = -1;

 private:
  friend class ProjectilePool;
  uint32_t flight_ = 1;
  bool parked_ = false;
};

// A handle to one flight of a pooled projectile: null once that flight is
// over (or the copy is removed), never the copy's next flight.
template <typename T>
class FlightRef {
 public:
  FlightRef() = default;
  FlightRef(std::nullptr_t) {}  // NOLINT: null converts implicitly, as with pointers
  FlightRef(T* shot) {          // NOLINT: pointers convert implicitly, as with handles
    if (shot == nullptr || shot->parked()) return;
    ref_ = shot;
    flight_ = shot->flight();
  }

  T* get() const {
    T* shot = ref_.get();
    if (shot == nullptr || shot->parked() || shot->flight() != flight_) return nullptr;
    return shot;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  dm::Ref<T> ref_;
  uint32_t flight_ = 0;
};

// A handle to a weapon's target, which may be a robot or a part of a robot
// projectile: beside reading null once removed, it reads null once the
// projectile it belongs to is parked, so a lock never follows that copy
// into its next flight.
class TargetRef {
 public:
  TargetRef() = default;
  TargetRef(std::nullptr_t) {}        // NOLINT: null converts implicitly, as with pointers
  TargetRef(dm::GameObject* target);  // NOLINT: pointers convert implicitly, as with handles

  dm::GameObject* get() const;
  explicit operator bool() const { return get() != nullptr; }

 private:
  dm::ObjectRef object_;
  FlightRef<PooledProjectile> shot_;
  bool pooled_ = false;
};

class ProjectilePool {
 public:
  // Parks a spare copy just made from the template of kind `kind`; the
  // copy's projectile, or null when it cannot be parked (it is then removed
  // and no more spares are made for that shot).
  using StowSpare = PooledProjectile* (*)(dm::GameObject& copy, size_t kind);

  static constexpr size_t kMinSpares = 4;

  // A parked copy of kind `kind` placed at `position` and `rotation` (woken,
  // in a new flight), or a new copy of `tmpl` there when none waits (with
  // spares made beside it when `stow` is given and the copy is a pooled
  // projectile).
  dm::GameObject& Take(dm::Engine& engine, const dm::Template& tmpl, size_t kind,
                       const glm::vec3& position, const glm::quat& rotation,
                       StowSpare stow = nullptr);
  // Keeps the projectile, already parked by itself, for the next shot of its
  // kind; its flight is over.
  void Park(PooledProjectile& shot, size_t kind);
  size_t parked(size_t kind) const { return kind < parked_.size() ? parked_[kind].size() : 0; }
  // Copies of kind `kind` that still exist, parked or in flight.
  size_t made(size_t kind);

 private:
  void MakeSpares(dm::Engine& engine, const dm::Template& tmpl, size_t kind,
                  const glm::vec3& position, const glm::quat& rotation, StowSpare stow);
  static void EndFlight(PooledProjectile& shot);
  // Forgets the copies of `kind` that were removed; how many remain.
  size_t DropRemoved(size_t kind);

  std::vector<std::vector<dm::Ref<PooledProjectile>>> parked_;
  // Every copy made per kind, while it exists: the room each rack keeps and
  // the size of its next batch of spares.
  std::vector<std::vector<dm::ObjectRef>> made_;
};

}  // namespace dunmarch
