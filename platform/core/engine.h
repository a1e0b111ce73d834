#pragma once
// The engine: owns every object of the running scene, runs the frame, and
// holds the shared facilities (time, random numbers, input, the store, the
// application services, plugged-in systems such as physics and drawing).
//
// The frame (RunFrame), in order; the one list of it, which
// docs/architecture.md ("The frame") explains:
//   1. input: the events queued since the last frame
//   2. physics steps of fixed game time, each with its contact and trigger events
//   3. Start for components created before this frame
//   4. every Update (the input band first: UpdateBand in component.h)
//   5. timed routines whose wait is over
//   6. one physics step, when the updates asked for it (RequestPhysicsStep)
//   7. every LateUpdate, then the immediate-mode interface pass (OnGUI)
//   8. removals asked for during the frame; a requested scene load
//   9. the systems' end of frame (EngineSystem::EndFrame): animation applies
//      this frame's poses, sound and text caches tidy up
//  10. drawing
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/system.h"
#include "platform/core/template.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace dm {

class KeyValueStore;
class AppServices;

using SceneBuilder = std::function<void(Engine&)>;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- objects ---
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // A copy of the template at `position`, keeping the rotation it is built with.
  GameObject& Instantiate(const Template& tmpl, const glm::vec3& position);
  // The same, turned to `rotation`.
  GameObject& Instantiate(const Template& tmpl, const glm::vec3& position,
                          const glm::quat& rotation);
  // Removal happens at the end of the frame; until then the object still works.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void KeepAcrossScenes(GameObject& root);
  GameObject* Resolve(Handle objectHandle) const { return objects_.Get(objectHandle); }
  Component* ResolveComponent(Handle componentHandle) const {
    return components_.Get(componentHandle);
  }
  std::vector<GameObject*> FindObjectsWithTag(const std::string& tag) const;
  // The same into `found` (cleared first), reusing its storage and the
  // engine's own walk list, so a search made every frame allocates nothing.
  void FindObjectsWithTag(const std::string& tag, std::vector<GameObject*>& found) const;
  GameObject* FindObject(const std::string& name) const;  // first active root or descendant by name
  size_t objectCount() const { return objects_.size(); }

  // Builds objects as one batch: Awake hooks wait until the batch closes, so
  // components can find their siblings and children when they wake.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

  // --- scenes ---
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
  // Switches at the end of the current frame. Unknown names are logged and ignored.
  void LoadScene(const std::string& name);
  void ReloadScene() { LoadScene(currentScene_); }
  const std::string& currentScene() const { return currentScene_; }
  // Loads at once, outside a frame (start-up and tests).
  void LoadSceneNow(const std::string& name);
  // Removes the scene's objects now (all but those kept across scenes),
  // every OnDisable and OnDestroy included, then saves the store: removal
  // hooks store progress (a battle's money, the weapons' rounds), and a save
  // made before them would lose it. Quitting does this before it ends.
  void UnloadScene();

  // --- the frame ---
  void RunFrame(float frameTime);
  // A change made during the updates that only physics carries out (a
  // velocity: the player's jump) would first show a frame later, two when
  // the frame falls between fixed steps. Asked for, one fixed step runs
  // after the updates and routines, before LateUpdate, so the change shows
  // in this frame's picture. The step is taken from the time the next
  // frames bring, so physics keeps its rate; while one such step is still
  // unpaid (at most one fixed step ahead of game time) or time stands
  // still, asking does nothing.
  void RequestPhysicsStep() { physicsStepAsked_ = true; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  RoutineScheduler& routines() { return routines_; }

  // --- facilities ---
  KeyValueStore& store();
  void SetStore(std::unique_ptr<KeyValueStore> store);
  // Hands the store to the caller (null if none was made yet); the engine
  // makes an in-memory one on the next store() unless given another.
  std::unique_ptr<KeyValueStore> TakeStore();
  AppServices& app();
  void SetApp(std::unique_ptr<AppServices> app);

  // A plugged-in system, made on first use with T(Engine&).
  template <typename T>
  T& Get();
  template <typename T>
  T* Find() const;

  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

 private:
  friend class GameObject;
  friend class Component;

  void OnComponentAttached(Component& c);
  void Awaken(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void SetHierarchyActive(GameObject& object, bool active);
  void AddToLists(Component& c);
  void RemoveFromLists(Component& c);
  void RunStarts();
  void RunList(int list);
  void CommitRemovals();
  void RemoveObjectNow(GameObject& object);
  void RemoveComponentNow(Component& c);
  void CompactLists();
  void StepPhysics();
  void StepPhysicsAsked();
  void FixedStepNow();
  void ForEachSystem(const std::function<void(EngineSystem&)>& visit);
  static bool RoutineOwnerAlive(void* engine, Handle owner);
  static void RoutineEnded(void* engine, Handle owner);

  SlotTable<GameObject> objects_;
  HandleRegistry<Component> components_;
  std::vector<GameObject*> roots_;
  mutable std::vector<GameObject*> tagWalk_;  // FindObjectsWithTag's stack
  static constexpr int kBands = 2;
  // Per band: Update, LateUpdate, OnGUI; null marks a gap.
  std::vector<Component*> lists_[kBands][3];
  bool listsHaveGaps_ = false;
  std::vector<Handle> startQueue_;
  std::vector<Handle> startWork_;            // the queue being started
  std::vector<GameObject*> activationWalk_;  // SetHierarchyActive's children
  std::vector<Handle> awakeQueue_;
  int batchDepth_ = 0;
  std::vector<Handle> removeObjects_;
  std::vector<Handle> removeComponents_;

  std::map<std::string, SceneBuilder> scenes_;
  std::string currentScene_;
  std::string pendingScene_;

  Time time_;
  Random random_;
  Input input_;
  RoutineScheduler routines_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<AppServices> app_;
  std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  bool quitRequested_ = false;
  bool physicsStepAsked_ = false;
};

template <typename T>
T& Engine::Get() {
  auto it = systemsByType_.find(typeid(T));
  if (it != systemsByType_.end()) return static_cast<T&>(*it->second);
  auto system = std::make_unique<T>(*this);
  T& ref = *system;
  systemsByType_[typeid(T)] = system.get();
  systems_.push_back(std::move(system));
  return ref;
}

template <typename T>
T* Engine::Find() const {
  auto it = systemsByType_.find(typeid(T));
  return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace dm
