/*
 * Keeps a node's links, active state and component list in step with the engine. A node's own
 * active flag is combined with its parent's effective state, both when the flag changes and when
 * the node moves, and the engine applies the result. Nodes without a parent sit in the engine's
 * root list instead of a parent's child list.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace dm {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
  tag_ = std::move(tag);
}

void GameObject::setLayer(int layer) {
  layer_ = std::clamp(layer, 0, 31);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
  // Under an inactive parent, switching on only records the flag: the engine is passed false.
  engine_->SetHierarchyActive(*this, active && parentActive);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) return;  // never parent an object under its own descendant
  }
  // World values are read before the links change, because afterwards they would be worked out
  // against the new parent.
  glm::vec3 worldPos = transform_.position();
  glm::quat worldRot = transform_.rotation();
  glm::vec3 worldScale = transform_.lossyScale();

  auto& oldSiblings = parent_ ? parent_->children_ : engine_->roots_;
  std::erase(oldSiblings, this);
  parent_ = parent;
  auto& newSiblings = parent_ ? parent_->children_ : engine_->roots_;
  newSiblings.push_back(this);

  if (keepWorld) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
    glm::vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
    // A world scale of 6 under a parent scaled 2 gives a local scale of 3.
    transform_.setLocalScale(worldScale / parentScale);
  }
  bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
  engine_->SetHierarchyActive(*this, activeSelf_ && parentActive);
}

GameObject* GameObject::FindChild(const std::string& name) const {
  for (GameObject* child : children_) {
    if (child->name_ == name && !child->removalPending_) return child;
  }
  return nullptr;
}

GameObject* GameObject::FindDescendant(const std::string& path) const {
  const GameObject* at = this;
  size_t start = 0;
  while (at != nullptr && start <= path.size()) {
    size_t slash = path.find('/', start);
    // For "a/b" the first pass takes "a" and moves start to 2; the second finds no slash, takes
    // "b" and stops.
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    at = at->FindChild(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(at);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, uint8_t hooks) {
  Component& c = *component;
  c.object_ = this;
  c.hooks_ = hooks;
  componentHooks_ |= hooks;
  components_.push_back(std::move(component));
  // Comes last, so the engine meets a component whose owner and hooks are already set.
  engine_->OnComponentAttached(c);
  return c;
}

}  // namespace dm
