#pragma once
// What the player's fingers, mouse and keyboard did this frame. Positions are
// screen pixels with the origin at the lower-left corner and y upward.
//
// Devices (the SDL window, a replay file, a test) push raw events; the engine
// turns them into this frame's state once at the start of every frame.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

namespace dm {

enum class TouchPhase { kBegan = 0, kMoved = 1, kStationary = 2, kEnded = 3, kCanceled = 4 };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::kBegan;
};

struct InputEvent {
  enum class Kind {
    kTouchDown,
    kTouchMove,
    kTouchUp,
    kTouchCancel,
    kMouseMove,
    kMouseDown,
    kMouseUp,
    kKeyDown,
    kMouseWheel,  // position.y: notches turned, positive away from the player
    kKeyUp
  };
  Kind kind = Kind::kMouseMove;
  int fingerId = 0;
  glm::vec2 position{0.0f};
  std::string key;  // lower-case key name for kKeyDown/kKeyUp ("f12", "space", "a")
};

class Input {
 public:
  // Raw events for the coming frame, in the order they happened.
  void Push(const InputEvent& event) { queued_.push_back(event); }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  const std::vector<Touch>& touches() const { return touches_; }

  glm::vec2 mousePosition() const { return mousePosition_; }
  // Primary button only: went down this frame, is held, went up this frame.
  // A press and release inside one frame reports both down and up, not held.
  bool GetMouseButtonDown() const { return mouseDown_; }
  bool GetMouseButton() const { return mouseHeld_; }
  bool GetMouseButtonUp() const { return mouseUp_; }
  // Went down this frame; a key pressed and released inside one frame counts.
  bool GetKeyDown(const std::string& key) const { return keysDown_.count(key) != 0; }
  // Held at the end of this frame.
  bool GetKey(const std::string& key) const { return keysHeld_.count(key) != 0; }
  bool AnyKeyDown(std::initializer_list<const char*> keys) const;
  bool AnyKey(std::initializer_list<const char*> keys) const;
  // Wheel notches turned this frame: positive away from the player (scroll up).
  float mouseScroll() const { return mouseScroll_; }

  // Applies the queued events; called by the engine at the start of a frame.
  void BeginFrame();

 private:
  void ApplyTouch(const InputEvent& e);

  std::vector<InputEvent> queued_;
  std::vector<Touch> touches_;
  glm::vec2 mousePosition_{0.0f};
  bool mouseDown_ = false;
  bool mouseHeld_ = false;
  bool mouseUp_ = false;
  bool buttonIsDown_ = false;  // physical state after the last event
  float mouseScroll_ = 0.0f;
  std::unordered_set<std::string> keysDown_;
  std::unordered_set<std::string> keysHeld_;
};

}  // namespace dm
