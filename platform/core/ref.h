#pragma once
// Safe references to objects and components. They read as null once the
// object or component has been removed (at the end of the frame in which
// removal was asked for), so they never dangle.
#include <type_traits>

#include "platform/core/handle.h"

namespace dm {

class Engine;
class GameObject;
class Component;

namespace detail {
GameObject* ResolveObject(const Engine* engine, Handle h);
Component* ResolveComponent(const Engine* engine, Handle h);
}  // namespace detail

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}              // NOLINT: null converts implicitly, as with pointers
  Ref(T* target) { Reset(target); }   // NOLINT: pointers convert implicitly, as with handles
  Ref(T& target) { Reset(&target); }  // NOLINT

  void Reset(T* target) {
    if (target == nullptr) {
      engine_ = nullptr;
      handle_ = Handle{};
      return;
    }
    engine_ = &target->engine();
    handle_ = target->handle();
  }

  T* get() const {
    if (engine_ == nullptr) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return detail::ResolveObject(engine_, handle_);
    } else {
      return static_cast<T*>(detail::ResolveComponent(engine_, handle_));
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return handle_ == o.handle_ && engine_ == o.engine_; }
  Handle handle() const { return handle_; }

 private:
  const Engine* engine_ = nullptr;
  Handle handle_;
};

using ObjectRef = Ref<GameObject>;

}  // namespace dm
