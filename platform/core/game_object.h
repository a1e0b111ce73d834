#pragma once
// A node of the scene: name, tag, physics layer, active flag, a transform, a
// parent with children, and the components that give it behaviour. Objects
// are made and removed only through the Engine; keep an `ObjectRef` (not a
// pointer) to one beyond the current call.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace dm {

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  Engine& engine() const { return *engine_; }
  Handle handle() const { return handle_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // Physics layer 0 to 31; other values are clamped into that range.
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Removal requested; the object still works until the end of the frame.
  bool removalPending() const { return removalPending_; }
  bool survivesSceneLoad() const { return survivesSceneLoad_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Re-parents; with keepWorld the object stays where it is on screen.
  void SetParent(GameObject* parent, bool keepWorld = true);
  GameObject* FindChild(const std::string& name) const;       // direct child by name
  GameObject* FindDescendant(const std::string& path) const;  // "a/b/c"

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren() const;  // this object first, then depth first
  template <typename T>
  T* GetComponentInParent() const;  // this object first, then upward
  template <typename T>
  std::vector<T*> GetComponentsInChildren() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The hooks of every component this object has had. A removed component's
  // bits stay: they cost a needless look, never a missed call.
  uint8_t componentHooks() const { return componentHooks_; }

 private:
  friend class Engine;

  Component& Attach(std::unique_ptr<Component> component, uint8_t hooks);

  Engine* engine_;
  Handle handle_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool removalPending_ = false;
  bool survivesSceneLoad_ = false;
  uint8_t componentHooks_ = 0;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
// True when T (or a base between T and Component) declares the hook itself.
template <typename T>
constexpr uint8_t HooksOf() {
  uint8_t h = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    h |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) h |= kHookGui;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay),
                                void (Component::*)(const Collision&)>)
    h |= kHookCollisionStay;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>)
    h |= kHookTriggerStay;
  return h;
}
}  // namespace detail

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from dm::Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  Attach(std::move(component), detail::HooksOf<T>());
  return *raw;
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->removed_) continue;
    if (T* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren() const {
  if (T* t = GetComponent<T>()) return t;
  for (GameObject* child : children_) {
    if (T* t = child->GetComponentInChildren<T>()) return t;
  }
  return nullptr;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->removed_) continue;
    if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  for (GameObject* child : children_) {
    std::vector<T*> more = child->GetComponentsInChildren<T>();
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

}  // namespace dm
