/*
 * Runs the life of objects and components and the frame that drives them. An attached component is
 * woken at once or when its batch closes, then enabled, queued for Start, and only after Start put
 * on the per-frame lists that RunList walks. Hooks may create, switch or destroy things at nearly
 * every step, so the code sets its flags before calling a hook, checks them again afterwards, and
 * refers to queued things by handle. Destroy only queues; CommitRemovals does the freeing once the
 * frame's passes are over.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"

namespace dm {

namespace detail {
GameObject* ResolveObject(const Engine* engine, Handle h) {
  return engine->Resolve(h);
}
Component* ResolveComponent(const Engine* engine, Handle h) {
  return engine->ResolveComponent(h);
}
}  // namespace detail

Engine::Engine() : routines_(this, &Engine::RoutineOwnerAlive) {
  routines_.onTaskEnded = &Engine::RoutineEnded;
}

Engine::~Engine() {
  // Routine frames may point at components: end them first.
  routines_.StopAll();
  for (GameObject* root : std::vector<GameObject*>(roots_)) Destroy(*root);
  CommitRemovals();
  // The systems go last, because the OnDisable and OnDestroy hooks run just above may still use
  // them.
  systems_.clear();
}

// --- objects ---------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  raw->handle_ = objects_.Insert(std::move(object));
  if (parent != nullptr) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(raw);
  }
  return *raw;
}

GameObject& Engine::Instantiate(const Template& tmpl, const glm::vec3& position) {
  // The batch holds back Awake until the new object stands in its place, so the hooks see the
  // final position. Inside an outer batch they wait for that one to close.
  BeginBatch();
  GameObject& root = tmpl.build(*this);
  root.transform().setPosition(position);
  EndBatch();
  return root;
}

GameObject& Engine::Instantiate(const Template& tmpl, const glm::vec3& position,
                                const glm::quat& rotation) {
  BeginBatch();
  GameObject& root = tmpl.build(*this);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  EndBatch();
  return root;
}

void Engine::EndBatch() {
  if (--batchDepth_ > 0) return;
  batchDepth_ = 0;
  // Awake may add components, which join the queue behind the others.
  for (size_t i = 0; i < awakeQueue_.size(); ++i) {
    Component* c = components_.Get(awakeQueue_[i]);
    // An Awake that calls Instantiate comes back into EndBatch: the inner call wakes everything
    // left in the queue, skipping those already awoken, and clears it. The outer loop then finds
    // the queue empty and ends.
    if (c == nullptr || c->awoken_ || c->removed_) continue;
    if (!c->object_->activeInHierarchy()) continue;  // wakes when its object is switched on
    Awaken(*c);
  }
  awakeQueue_.clear();
}

void Engine::OnComponentAttached(Component& c) {
  c.handle_ = components_.Insert(&c);
  // On an inactive object nothing is queued; SetHierarchyActive wakes the component when the
  // object is first switched on.
  if (!c.object_->activeInHierarchy()) return;
  if (batchDepth_ > 0) {
    awakeQueue_.push_back(c.handle_);
    return;
  }
  Awaken(c);
}

void Engine::Awaken(Component& c) {
  // Set before the hook, so that an Awake which switches its own object off and on cannot be run a
  // second time.
  c.awoken_ = true;
  c.Awake();
  if (c.removed_ || !c.enabled_ || !c.object_->activeInHierarchy()) return;
  EnableComponent(c);
}

// Pairs every OnEnable with one OnDisable through enabledCalled_. The flag is read again after the
// hook, since OnEnable may switch its own component off. A component that has started goes back on
// the lists at once; a new one waits for RunStarts. If it is switched on, off and on again before
// that, inStartQueue_ keeps it to a single entry.
void Engine::EnableComponent(Component& c) {
  if (c.enabledCalled_) return;
  c.enabledCalled_ = true;
  c.OnEnable();
  if (c.removed_ || !c.enabledCalled_) return;
  if (c.started_) {
    AddToLists(c);
  } else if (!c.inStartQueue_) {
    c.inStartQueue_ = true;
    startQueue_.push_back(c.handle_);
  }
}

void Engine::DisableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  RemoveFromLists(c);
  c.OnDisable();
}

void Engine::SetHierarchyActive(GameObject& object, bool active) {
  if (object.activeInHierarchy_ == active) return;
  // Changed before any hook runs, so the hooks already see the object's new state and a repeated
  // call returns at once.
  object.activeInHierarchy_ = active;
  if (active) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
      Component& c = *object.components_[i];
      if (c.removed_) continue;
      if (!c.awoken_) {
        if (batchDepth_ > 0) {
          awakeQueue_.push_back(c.handle_);
        } else {
          Awaken(c);
        }
      } else if (c.enabled_) {
        EnableComponent(c);
      }
    }
  } else {
    for (auto& cp : object.components_) {
      Component& c = *cp;
      if (c.routineCount_ > 0) routines_.StopOwnedBy(c.handle_);
      DisableComponent(c);
    }
  }
  // The children as they are now (switching them may add or move some), on
  // one kept stack rather than a copy per call.
  const size_t from = activationWalk_.size();
  activationWalk_.insert(activationWalk_.end(), object.children_.begin(), object.children_.end());
  const size_t to = activationWalk_.size();
  for (size_t i = from; i < to; ++i) {
    GameObject* child = activationWalk_[i];
    // A child switched off by itself stays inactive when its parent comes on. Each call uses only
    // its own stretch of the shared stack: with from = 3 and two children it owns 3 and 4, deeper
    // calls work from 5 up and cut back to 5 when they finish. The stack may be reallocated
    // meanwhile, hence the indices.
    SetHierarchyActive(*child, active && child->activeSelf_);
  }
  activationWalk_.resize(from);
}

void Engine::AddToLists(Component& c) {
  std::vector<Component*>(&lists)[3] = lists_[static_cast<int>(c.band_)];
  for (int list = 0; list < 3; ++list) {
    // List number and hook bit go together: bit 0 is Update, bit 1 LateUpdate, bit 2 OnGUI, so
    // hooks_ = 5 joins lists 0 and 2. A change to the order of HookFlags must be made in RunList
    // too.
    if ((c.hooks_ & (1 << list)) == 0 || c.listSlot_[list] >= 0) continue;
    c.listSlot_[list] = static_cast<int32_t>(lists[list].size());
    lists[list].push_back(&c);
  }
}

void Engine::RemoveFromLists(Component& c) {
  std::vector<Component*>(&lists)[3] = lists_[static_cast<int>(c.band_)];
  for (int list = 0; list < 3; ++list) {
    if (c.listSlot_[list] < 0) continue;
    // Leaves a null rather than erasing, because RunList may be walking this list by index and a
    // shift would make it skip a component.
    lists[list][static_cast<size_t>(c.listSlot_[list])] = nullptr;
    c.listSlot_[list] = -1;
    listsHaveGaps_ = true;
  }
}

// Closes the gaps and renumbers the slots: A, null, B becomes A, B, and B's slot goes from 2 to 1.
// It moves entries, so it must not run during a RunList pass.
void Engine::CompactLists() {
  if (!listsHaveGaps_) return;
  for (auto& band : lists_) {
    for (int l = 0; l < 3; ++l) {
      std::erase(band[l], nullptr);
      for (size_t i = 0; i < band[l].size(); ++i)
        band[l][i]->listSlot_[l] = static_cast<int32_t>(i);
    }
  }
  listsHaveGaps_ = false;
}

void Engine::Destroy(GameObject& object) {
  if (object.removalPending_) return;
  object.removalPending_ = true;
  removeObjects_.push_back(object.handle_);
}

void Engine::Destroy(Component& component) {
  if (component.removed_ || component.removalPending_) return;
  component.removalPending_ = true;
  removeComponents_.push_back(component.handle_);
}

void Engine::KeepAcrossScenes(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_ != nullptr) root = root->parent_;
  // UnloadScene looks at roots only, so the mark goes on the topmost ancestor and keeps that whole
  // tree.
  root->survivesSceneLoad_ = true;
}

std::vector<GameObject*> Engine::FindObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> found;
  FindObjectsWithTag(tag, found);
  return found;
}

void Engine::FindObjectsWithTag(const std::string& tag, std::vector<GameObject*>& found) const {
  found.clear();
  std::vector<GameObject*>& stack = tagWalk_;
  // Pushed in reverse so that they come off the stack in order: roots A and B, with A1 and A2
  // under A, are visited as A, A1, A2, B. An inactive object is dropped together with everything
  // below it.
  stack.assign(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy_) continue;
    if (o->tag_ == tag && !o->removalPending_) found.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
}

GameObject* Engine::FindObject(const std::string& name) const {
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy_ || o->removalPending_) continue;
    if (o->name_ == name) return o;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

// --- removal ---------------------------------------------------------------

void Engine::CommitRemovals() {
  // Hooks run during removal may ask for more removals; keep going until none is left.
  while (!removeObjects_.empty() || !removeComponents_.empty()) {
    // Moved out first, since a hook that calls Destroy adds to the member list while this one is
    // being walked. Handles are looked up late because an earlier removal may have freed the thing
    // already: when a parent and its child are both queued, the child can go with the parent.
    std::vector<Handle> components = std::move(removeComponents_);
    removeComponents_.clear();
    for (Handle h : components) {
      if (Component* c = components_.Get(h)) RemoveComponentNow(*c);
    }
    std::vector<Handle> objects = std::move(removeObjects_);
    removeObjects_.clear();
    for (Handle h : objects) {
      if (GameObject* o = objects_.Get(h)) RemoveObjectNow(*o);
    }
  }
}

// Runs OnDisable before OnDestroy, and OnDestroy only for a component that has been awake. The
// last step erases the owning pointer, which frees the component, so nothing may touch c after it.
void Engine::RemoveComponentNow(Component& c) {
  if (c.removed_) return;
  if (c.routineCount_ > 0) routines_.StopOwnedBy(c.handle_);
  DisableComponent(c);
  if (c.awoken_) c.OnDestroy();
  c.removed_ = true;
  RemoveFromLists(c);
  components_.Remove(c.handle_);
  auto& owned = c.object_->components_;
  auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != owned.end()) owned.erase(it);
}

void Engine::RemoveObjectNow(GameObject& root) {
  // Collect the subtree first: hooks must all run before anything is freed.
  std::vector<GameObject*> tree{&root};
  for (size_t i = 0; i < tree.size(); ++i) {
    for (GameObject* child : tree[i]->children_) tree.push_back(child);
  }
  // Three rounds over the tree: all components are disabled, then all get OnDestroy, and only then
  // is anything freed. A hook can therefore still reach any object of the tree.
  for (GameObject* o : tree) {
    o->removalPending_ = true;
    for (auto& cp : o->components_) {
      Component& c = *cp;
      if (c.removed_) continue;
      if (c.routineCount_ > 0) routines_.StopOwnedBy(c.handle_);
      DisableComponent(c);
    }
  }
  for (GameObject* o : tree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.removed_) continue;
      if (c.awoken_) c.OnDestroy();
      c.removed_ = true;
      RemoveFromLists(c);
      // Asked a second time, because OnDestroy itself may have started a routine.
      if (c.routineCount_ > 0) routines_.StopOwnedBy(c.handle_);
    }
  }
  auto& siblings = root.parent_ ? root.parent_->children_ : roots_;
  std::erase(siblings, &root);
  // Backwards through the list, so children are freed before their parents. The component handles
  // must go first, while the components they name still exist.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    GameObject* o = *it;
    for (auto& cp : o->components_) components_.Remove(cp->handle_);
    objects_.Remove(o->handle_);  // frees the object and its components
  }
}

// --- scenes ----------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  scenes_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    log::Error("no scene named \"" + name + "\"");
    return;
  }
  // Only noted here; RunFrame switches after the frame's removals. Of several requests in one
  // frame the last one holds.
  pendingScene_ = name;
}

void Engine::UnloadScene() {
  // The systems hear of it while the scene's objects still exist.
  ForEachSystem([&](EngineSystem& system) { system.OnSceneUnload(); });
  for (GameObject* root : std::vector<GameObject*>(roots_)) {
    if (!root->survivesSceneLoad_) Destroy(*root);
  }
  CommitRemovals();
  CompactLists();
  if (store_ && store_->hasUnsavedChanges()) store_->Save();
}

void Engine::LoadSceneNow(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    log::Error("no scene named \"" + name + "\"");
    return;
  }
  UnloadScene();
  // RunFrame passes pendingScene_ itself as the name, so it has to be copied here before the clear
  // on the next line empties it.
  currentScene_ = name;
  pendingScene_.clear();
  time_.MarkLevelLoad();
  BeginBatch();
  it->second(*this);
  EndBatch();
}

// --- the frame -------------------------------------------------------------

void Engine::StepPhysics() {
  Time& t = time_;
  t.physicsBacklog_ += static_cast<double>(t.deltaTime_);
  int steps = 0;
  // Runs as many whole steps as the backlog holds and keeps the rest: 2.5 steps' worth runs two
  // and carries half a step to the next frame. The tiny allowance keeps a rounding error from
  // putting off a step that is due.
  while (t.physicsBacklog_ + 1e-9 >= Time::kFixedStep && steps < Time::kMaxStepsPerFrame) {
    t.physicsBacklog_ -= Time::kFixedStep;
    ++steps;
    FixedStepNow();
  }
  if (steps == Time::kMaxStepsPerFrame && t.physicsBacklog_ > Time::kFixedStep) {
    t.physicsBacklog_ = 0.0;  // drop what a stalled frame could not catch up
  }
}

void Engine::StepPhysicsAsked() {
  if (!physicsStepAsked_) return;
  physicsStepAsked_ = false;
  Time& t = time_;
  // Frozen time moves nothing; a step still owed waits to be paid first.
  if (t.deltaTime_ <= 0.0f || t.physicsBacklog_ < 0.0) return;
  // This may take the backlog below zero, as a debt. From 0.4 of a step it falls to -0.6; a next
  // frame one step long brings it back to 0.4, so StepPhysics runs none there and the total comes
  // out the same.
  t.physicsBacklog_ -= Time::kFixedStep;
  FixedStepNow();
}

// Event handlers during a step see the step's length as the frame's.
void Engine::FixedStepNow() {
  const float frameDelta = time_.deltaTime_;
  time_.deltaTime_ = Time::kFixedStep;
  ForEachSystem([&](EngineSystem& system) { system.FixedStep(Time::kFixedStep); });
  time_.deltaTime_ = frameDelta;
}

void Engine::RunStarts() {
  // Both lists keep their room: a component woken again later costs nothing.
  startWork_.swap(startQueue_);
  for (Handle h : startWork_) {
    Component* c = components_.Get(h);
    if (c == nullptr) continue;
    // Cleared before the tests below, so that a component passed over because it is switched off
    // can queue again when it is enabled.
    c->inStartQueue_ = false;
    if (c->started_ || !c->isActiveAndEnabled() || !c->enabledCalled_) continue;
    c->started_ = true;
    c->Start();
    if (c->isActiveAndEnabled() && c->enabledCalled_) AddToLists(*c);
  }
  startWork_.clear();
}

void Engine::RunList(int list) {
  // Components that join mid-pass, in either band, wait for the next pass.
  size_t counts[kBands];
  for (int band = 0; band < kBands; ++band) counts[band] = lists_[band][list].size();
  for (int band = 0; band < kBands; ++band) {
    for (size_t i = 0; i < counts[band]; ++i) {
      // Read afresh by index each time: a hook may make the list grow and move its storage, or
      // switch off a component further on and leave null in its slot.
      Component* c = lists_[band][list][i];
      if (c == nullptr) continue;
      switch (list) {
        case 0:
          c->Update();
          break;
        case 1:
          c->LateUpdate();
          break;
        default:
          c->OnGUI();
          break;
      }
    }
  }
}

void Engine::RunFrame(float frameTime) {
  physicsStepAsked_ = false;  // asked outside a frame's updates: nothing to show yet
  time_.BeginFrame(frameTime);
  input_.BeginFrame();
  StepPhysics();
  RunStarts();
  RunList(0);
  routines_.ResumeReady(time_.preciseTime(), time_.frameCount());
  StepPhysicsAsked();
  RunList(1);
  RunList(2);
  CommitRemovals();
  if (!pendingScene_.empty()) LoadSceneNow(pendingScene_);
  CompactLists();
  ForEachSystem([&](EngineSystem& system) { system.EndFrame(); });
  ForEachSystem([&](EngineSystem& system) { system.Draw(); });
}

// By index: a system may make another system on first use while it runs.
void Engine::ForEachSystem(const std::function<void(EngineSystem&)>& visit) {
  for (size_t i = 0; i < systems_.size(); ++i) visit(*systems_[i]);
}

// The scheduler knows its owners by handle, so one that has been freed simply counts as gone.
// enabled_ is not asked: a disabled component on an active object still counts as alive.
bool Engine::RoutineOwnerAlive(void* engine, Handle owner) {
  auto* self = static_cast<Engine*>(engine);
  Component* c = self->components_.Get(owner);
  return c != nullptr && !c->removed_ && c->object_->activeInHierarchy();
}

void Engine::RoutineEnded(void* engine, Handle owner) {
  auto* self = static_cast<Engine*>(engine);
  // The count lets the switch-off and removal code skip StopOwnedBy for components without
  // routines. The owner may be gone by the time its routine ends, hence the null test.
  if (Component* c = self->components_.Get(owner); c != nullptr && c->routineCount_ > 0)
    --c->routineCount_;
}

// --- facilities ------------------------------------------------------------

KeyValueStore& Engine::store() {
  if (!store_) store_ = KeyValueStore::InMemory();
  return *store_;
}

void Engine::SetStore(std::unique_ptr<KeyValueStore> store) {
  // The store held before is freed here without being saved, and references that store() gave out
  // earlier end with it.
  store_ = std::move(store);
}

std::unique_ptr<KeyValueStore> Engine::TakeStore() {
  return std::move(store_);
}

AppServices& Engine::app() {
  if (!app_) app_ = std::make_unique<AppServices>(AppConfig{});
  return *app_;
}

void Engine::SetApp(std::unique_ptr<AppServices> app) {
  app_ = std::move(app);
}

}  // namespace dm
