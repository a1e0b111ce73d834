/*
 * Passes a component's requests to its object and to that object's engine, so object_ must be set
 * before any of them is used. Flags change here, while the engine runs the hooks, lists and
 * routines.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"

namespace dm {

Transform& Component::transform() const {
  return object_->transform();
}

Engine& Component::engine() const {
  return object_->engine();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Otherwise only the flag changes, and Awaken or SetHierarchyActive reads it later.
  if (removed_ || !object_->activeInHierarchy() || !awoken_) return;
  if (on) {
    engine().EnableComponent(*this);
  } else {
    engine().DisableComponent(*this);
  }
}

void Component::setUpdateBand(UpdateBand band) {
  if (band_ == band) return;
  const bool listed = listSlot_[0] >= 0 || listSlot_[1] >= 0 || listSlot_[2] >= 0;
  if (!listed) {
    band_ = band;
    return;
  }
  // Must leave while band_ still holds the old band, which picks the lists to clear.
  engine().RemoveFromLists(*this);
  band_ = band;
  engine().AddToLists(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !removed_ && object_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (removed_ || !object_->activeInHierarchy())
    return RoutineHandle();  // a switched-off object runs nothing
  // Counted before Start, as a routine may end there and RoutineEnded lowers only a count above
  // zero.
  ++routineCount_;
  RoutineHandle h = engine().routines().Start(handle_, std::move(routine));
  return h;
}

void Component::StopRoutine(const RoutineHandle& routine) {
  engine().routines().Stop(routine);
}

void Component::StopAllRoutines() {
  if (routineCount_ == 0) return;
  engine().routines().StopOwnedBy(handle_);
}

}  // namespace dm
