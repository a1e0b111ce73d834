#include "platform/input/input.h"

#include <algorithm>

namespace dm {

void Input::BeginFrame() {
  // Fingers lifted last frame are gone; the rest stand still until they move.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::kEnded || t.phase == TouchPhase::kCanceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::kStationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  mouseDown_ = false;
  mouseUp_ = false;
  keysDown_.clear();
  mouseScroll_ = 0.0f;

  for (const InputEvent& e : queued_) {
    switch (e.kind) {
      case InputEvent::Kind::kMouseMove:
        mousePosition_ = e.position;
        break;
      case InputEvent::Kind::kMouseDown:
        mousePosition_ = e.position;
        mouseDown_ = true;
        buttonIsDown_ = true;
        break;
      case InputEvent::Kind::kMouseUp:
        mousePosition_ = e.position;
        mouseUp_ = true;
        buttonIsDown_ = false;
        break;
      case InputEvent::Kind::kKeyDown:
        keysDown_.insert(e.key);
        keysHeld_.insert(e.key);
        break;
      case InputEvent::Kind::kKeyUp:
        keysHeld_.erase(e.key);
        break;
      case InputEvent::Kind::kMouseWheel:
        mouseScroll_ += e.position.y;
        break;
      default:
        ApplyTouch(e);
        break;
    }
  }
  queued_.clear();
  mouseHeld_ = buttonIsDown_;
}

bool Input::AnyKeyDown(std::initializer_list<const char*> keys) const {
  return std::any_of(keys.begin(), keys.end(), [this](const char* k) { return GetKeyDown(k); });
}

bool Input::AnyKey(std::initializer_list<const char*> keys) const {
  return std::any_of(keys.begin(), keys.end(), [this](const char* k) { return GetKey(k); });
}

void Input::ApplyTouch(const InputEvent& e) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.fingerId == e.fingerId; });
  if (e.kind == InputEvent::Kind::kTouchDown) {
    if (it != touches_.end()) return;  // a finger cannot land twice
    touches_.push_back(Touch{e.fingerId, e.position, glm::vec2(0.0f), TouchPhase::kBegan});
    return;
  }
  if (it == touches_.end()) return;  // events for an unknown finger are dropped
  if (e.kind == InputEvent::Kind::kTouchMove) {
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    if (it->phase != TouchPhase::kBegan) it->phase = TouchPhase::kMoved;
    return;
  }
  it->position = e.kind == InputEvent::Kind::kTouchUp ? e.position : it->position;
  it->phase = e.kind == InputEvent::Kind::kTouchUp ? TouchPhase::kEnded : TouchPhase::kCanceled;
}

}  // namespace dm
