#pragma once
// What the player's fingers, mouse and keyboard did this frame. Positions are
// screen pixels with the origin at the lower-left corner and y upward.
//
// Devices (the SDL window, a replay file, a test) push raw events; the engine
// turns them into this frame's state once at the start of every frame.
//
// Gamepads: every connected pad counts as one. Its buttons are held and
// pressed like keys under "pad:" names ("pad:a", "pad:start", "pad:dpleft"),
// and the triggers count as the buttons "pad:lefttrigger" and
// "pad:righttrigger" once pulled past half. Stick axes run from -1 to 1 with
// y upward; the sticks are read through a dead zone.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/name_list.h"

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
    kKeyUp,
    kPadButtonDown,  // key: the button's name without "pad:" ("a", "dpup")
    kPadButtonUp,
    kPadAxis,          // key: the axis name, position.x: its value (-1..1, y upward)
    kPadConnected,     // fingerId: the pad's device number
    kPadDisconnected,  // fingerId: the pad's device number
    kFocusLost,        // the window went to the background or was minimised
    kFocusGained
  };
  Kind kind = Kind::kMouseMove;
  int fingerId = 0;
  glm::vec2 position{0.0f};
  // lower-case key name for kKeyDown/kKeyUp ("f12", "space", "a"); for
  // kMouseDown/kMouseUp the button other than the primary ("right",
  // "middle", "x1", "x2"; "" the primary)
  std::string key;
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
  bool GetKeyDown(std::string_view key) const { return keysDown_.Contains(key); }
  // Held at the end of this frame.
  bool GetKey(std::string_view key) const { return keysHeld_.Contains(key); }
  bool AnyKeyDown(std::initializer_list<const char*> keys) const;
  // The keys and pad buttons that went down this frame, in the order they did.
  const NameList& pressedThisFrame() const { return keysDown_; }
  bool AnyKey(std::initializer_list<const char*> keys) const;
  // Wheel notches turned this frame: positive away from the player (scroll up).
  float mouseScroll() const { return mouseScroll_; }

  // A key, a pad button ("pad:a"), a mouse button ("mouse:left", "mouse:x1") or
  // a wheel turn ("wheel:up", "wheel:down") by one name, as bindings use them.
  bool NamedDown(std::string_view name) const;
  bool NamedHeld(std::string_view name) const;

  enum class PadAxis { kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger };
  static constexpr int kPadAxisCount = 6;
  // "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger".
  static bool PadAxisFromName(const std::string& name, PadAxis& axis);
  static bool IsPadButtonName(const std::string& name);
  // "left", "right", "middle", "x1", "x2": the mouse's buttons. Those but the
  // primary are held and pressed like keys as "mouse:right" and so on.
  static bool IsMouseButtonName(const std::string& name);
  // Sticks inside this share of their travel read as centred.
  static constexpr float kStickDeadZone = 0.25f;
  static constexpr float kTriggerPressed = 0.5f;

  float padAxis(PadAxis axis) const { return padAxes_[static_cast<size_t>(axis)]; }
  // A stick through its dead zone: zero inside it, then rising from 0 at its
  // edge to 1 at full travel, so a pad that drifts a little does nothing.
  glm::vec2 padLeftStick() const;
  glm::vec2 padRightStick() const;
  bool padConnected() const { return !pads_.empty(); }
  // The last pad was unplugged this frame.
  bool padLostThisFrame() const { return padLost_; }
  // The kind of device the player used last, by one rule for every event:
  // a pad button, trigger or stick past its dead zone is the pad; a finger
  // landing is touch; a key, a mouse button, the wheel, or the pointer moved
  // more than kPointerSlack pixels from where it was when another device
  // took over, is the keys and mouse. Unplugging the last pad gives back
  // what was in hand before it. None until the first. Lasts across frames.
  enum class Device { kNone, kKeysAndMouse, kTouch, kPad };
  Device lastDevice() const { return lastDevice_; }
  bool padLastUsed() const { return lastDevice_ == Device::kPad; }
  // A mouse on a desk drifts this far (pixels) without being picked up.
  static constexpr float kPointerSlack = 4.0f;

  // The window has the keyboard and is not minimised.
  bool focused() const { return focused_; }
  bool focusLostThisFrame() const { return focusLost_; }

  // Applies the queued events; called by the engine at the start of a frame.
  void BeginFrame();

 private:
  void ApplyTouch(const InputEvent& e);
  bool Holding(int fingerId) const;
  bool HoldForNextFrame(const InputEvent& e, const Touch* finger);
  void ApplyPad(const InputEvent& e);
  void ReleaseEverything();
  void ReleasePad();
  void SetTrigger(const char* name, float before, float now);
  void Press(std::string_view name);
  // "pad:" or "mouse:" and the event's name, in a kept string.
  std::string_view Prefixed(const char* prefix, const std::string& name);
  void Use(Device device);
  void PointerMoved(glm::vec2 to);

  std::vector<InputEvent> queued_;
  std::vector<Touch> touches_;
  // Finger events kept for the next frame, and last frame's being applied.
  std::vector<InputEvent> touchesHeld_;
  std::vector<InputEvent> touchesDue_;
  glm::vec2 mousePosition_{0.0f};
  bool mouseDown_ = false;
  bool mouseHeld_ = false;
  bool mouseUp_ = false;
  bool buttonIsDown_ = false;  // physical state after the last event
  float mouseScroll_ = 0.0f;
  // Neither list lets go of its strings, so presses allocate nothing once warm.
  NameList keysDown_;  // in the order they went down
  NameList keysHeld_;
  std::string prefixed_;
  std::array<float, kPadAxisCount> padAxes_{};
  std::vector<int> pads_;
  bool padLost_ = false;
  Device lastDevice_ = Device::kNone;
  Device beforePad_ = Device::kNone;
  glm::vec2 pointerAnchor_{0.0f};  // where the pointer was when it was put down
  bool focused_ = true;
  bool focusLost_ = false;
};

}  // namespace dm
