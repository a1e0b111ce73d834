#pragma once
// The base of every behaviour. A component lives on one game object and is
// called by the engine through the hooks below. Only components that override
// `Update` or `LateUpdate` (or `OnGUI`) are put on the engine's per-frame
// lists, so a component without them costs nothing per frame. Overrides of the
// hooks must be public so that `GameObject::AddComponent` can see them.
//
// Order of the hooks for a component:
//   Awake (once, when its object is first active)  ->  OnEnable
//   Start (once, before its first Update, in the frame after it was created)
//   Update, LateUpdate, OnGUI each frame while enabled and active
//   OnDisable (when it or an ancestor is switched off)
//   OnDestroy (at the end of the frame in which it or its object was removed)
#include <cstdint>
#include <string>

#include "platform/core/handle.h"

namespace dm {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class RoutineHandle;

enum HookFlags : uint8_t {
  kHookUpdate = 1,
  kHookLateUpdate = 2,
  kHookGui = 4,
  // Stays come every step for every touching pair: only to those who listen.
  kHookCollisionStay = 8,
  kHookTriggerStay = 16,
};

// When a component's per-frame hooks run within each pass. Components that
// turn this frame's input into states other components read (the battle
// HUD's controls) are in kInput: each pass (Update, LateUpdate, OnGUI) runs
// the whole kInput band before kDefault, whatever order the components were
// made or switched on in. Within a band, components run in the order they
// joined it.
enum class UpdateBand : uint8_t { kInput = 0, kDefault = 1 };

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  Handle handle() const { return handle_; }

  // Which of the HookFlags hooks this component's class overrides.
  uint8_t hooks() const { return hooks_; }
  UpdateBand updateBand() const { return band_; }
  // Moves the component to another band; it takes its place at the end of
  // that band from the next pass.
  void setUpdateBand(UpdateBand band);

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object that is active with all its ancestors, and not removed.
  bool isActiveAndEnabled() const;
  // Removal asked for (it still works until the end of the frame) or done.
  bool removalPending() const { return removalPending_ || removed_; }

  // Starts a timed routine owned by this component. It runs at once up to its
  // first wait and ends early when this component's object is removed or
  // switched off.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

  // Hooks. Overrides must stay public.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics events, delivered after each physics step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

 private:
  friend class Engine;
  friend class GameObject;

  GameObject* object_ = nullptr;
  Handle handle_;
  uint8_t hooks_ = 0;
  UpdateBand band_ = UpdateBand::kDefault;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool inStartQueue_ = false;
  bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
  bool removed_ = false;
  bool removalPending_ = false;
  int32_t listSlot_[3] = {-1, -1, -1};  // position in the engine's per-frame lists
  uint32_t routineCount_ = 0;
};

}  // namespace dm
