/*
 * BeginFrame replays the events pushed since the last frame, in order, into the state the queries
 * read, so their answers hold still until it runs again. It first clears what lasts one frame
 * (presses, wheel, lost flags), then applies held-back finger events, then the queue. Keys, pad
 * buttons and the mouse's other buttons share two name lists, one for this frame's presses and one
 * for what is held, kept apart by the "pad:" and "mouse:" prefixes. The primary button, stick axes
 * and fingers have fields of their own.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace dm {

namespace {

// In the order of PadAxis, since a name's index is cast to the enum: "righty" is index 3, kRightY.
constexpr const char* kAxisNames[Input::kPadAxisCount] = {"leftx",  "lefty",       "rightx",
                                                          "righty", "lefttrigger", "righttrigger"};
constexpr const char* kPadButtons[] = {"a",
                                       "b",
                                       "x",
                                       "y",
                                       "back",
                                       "guide",
                                       "start",
                                       "leftstick",
                                       "rightstick",
                                       "leftshoulder",
                                       "rightshoulder",
                                       "dpup",
                                       "dpdown",
                                       "dpleft",
                                       "dpright",
                                       "misc1",
                                       "paddle1",
                                       "paddle2",
                                       "paddle3",
                                       "paddle4",
                                       "touchpad"};
constexpr const char* kPadPrefix = "pad:";
constexpr const char* kMousePrefix = "mouse:";

// Works on the stick's length rather than on each axis, so the direction is kept. (0, 0.625) gives
// (0.625 - 0.25) / 0.75 = 0.5, so (0, 0.5); a corner at (1, 1) is longer than 1 and is cut to
// length 1, about (0.71, 0.71).
glm::vec2 DeadZoned(float x, float y) {
  const glm::vec2 raw(x, y);
  const float length = glm::length(raw);
  // A centred stick leaves here too, so the division by length below is never by zero.
  if (length <= Input::kStickDeadZone) return glm::vec2(0.0f);
  const float scaled =
      std::min((length - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone), 1.0f);
  return raw * (scaled / length);
}

}  // namespace

bool Input::PadAxisFromName(const std::string& name, PadAxis& axis) {
  for (int i = 0; i < kPadAxisCount; ++i) {
    if (name == kAxisNames[i]) {
      axis = static_cast<PadAxis>(i);
      return true;
    }
  }
  return false;
}

bool Input::IsPadButtonName(const std::string& name) {
  return std::any_of(std::begin(kPadButtons), std::end(kPadButtons),
                     [&](const char* b) { return name == b; }) ||
         name == "lefttrigger" || name == "righttrigger";
}

glm::vec2 Input::padLeftStick() const {
  return DeadZoned(padAxis(PadAxis::kLeftX), padAxis(PadAxis::kLeftY));
}

glm::vec2 Input::padRightStick() const {
  return DeadZoned(padAxis(PadAxis::kRightX), padAxis(PadAxis::kRightY));
}

bool Input::IsMouseButtonName(const std::string& name) {
  return name == "left" || name == "right" || name == "middle" || name == "x1" || name == "x2";
}

bool Input::NamedDown(std::string_view name) const {
  if (name == "mouse:left") return mouseDown_;
  if (name == "wheel:up") return mouseScroll_ > 0.0f;
  if (name == "wheel:down") return mouseScroll_ < 0.0f;
  return GetKeyDown(name);
}

bool Input::NamedHeld(std::string_view name) const {
  // A click begun and ended inside one frame leaves mouseHeld_ false, so the press is asked too; a
  // held binding then sees it for that one frame.
  if (name == "mouse:left") return mouseHeld_ || mouseDown_;
  if (name.substr(0, 6) == "wheel:") return NamedDown(name);
  return GetKey(name) || GetKeyDown(name);
}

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
  keysDown_.Clear();
  mouseScroll_ = 0.0f;
  padLost_ = false;
  focusLost_ = false;
  // Finger events held back last frame come first, in their order.
  std::swap(touchesDue_, touchesHeld_);
  // The swap left touchesHeld_ empty, and ApplyTouch may add to it again while this loop walks the
  // other vector.
  for (const InputEvent& e : touchesDue_) ApplyTouch(e);
  touchesDue_.clear();

  for (const InputEvent& e : queued_) {
    switch (e.kind) {
      case InputEvent::Kind::kMouseMove:
        PointerMoved(e.position);
        break;
      case InputEvent::Kind::kMouseDown:
        mousePosition_ = e.position;
        Use(Device::kKeysAndMouse);
        if (!e.key.empty()) {
          Press(Prefixed(kMousePrefix, e.key));
          break;
        }
        mouseDown_ = true;
        buttonIsDown_ = true;
        break;
      case InputEvent::Kind::kMouseUp:
        mousePosition_ = e.position;
        if (!e.key.empty()) {
          keysHeld_.Erase(Prefixed(kMousePrefix, e.key));
          break;
        }
        mouseUp_ = true;
        buttonIsDown_ = false;
        break;
      case InputEvent::Kind::kKeyDown:
        Use(Device::kKeysAndMouse);
        Press(e.key);
        break;
      case InputEvent::Kind::kKeyUp:
        keysHeld_.Erase(e.key);
        break;
      case InputEvent::Kind::kMouseWheel:
        Use(Device::kKeysAndMouse);
        // Turns add up, so a notch up and one down in the same frame come to 0 and neither wheel
        // name is down.
        mouseScroll_ += e.position.y;
        break;
      case InputEvent::Kind::kFocusLost:
        // Key and button releases made elsewhere never reach us.
        if (focused_) focusLost_ = true;
        focused_ = false;
        ReleaseEverything();
        break;
      case InputEvent::Kind::kFocusGained:
        focused_ = true;
        break;
      case InputEvent::Kind::kPadButtonDown:
      case InputEvent::Kind::kPadButtonUp:
      case InputEvent::Kind::kPadAxis:
      case InputEvent::Kind::kPadConnected:
      case InputEvent::Kind::kPadDisconnected:
        ApplyPad(e);
        break;
      default:
        ApplyTouch(e);
        break;
    }
  }
  queued_.clear();
  // Copied after the last event, so a press and release within the frame ends as not held.
  mouseHeld_ = buttonIsDown_;
}

void Input::ApplyPad(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::kPadButtonDown:
      Use(Device::kPad);
      Press(Prefixed(kPadPrefix, e.key));
      return;
    case InputEvent::Kind::kPadButtonUp:
      keysHeld_.Erase(Prefixed(kPadPrefix, e.key));
      return;
    case InputEvent::Kind::kPadAxis: {
      PadAxis axis;
      if (!PadAxisFromName(e.key, axis)) return;
      // A NaN passes through clamp unchanged, so values that are not finite are turned to 0 first.
      const float value =
          std::isfinite(e.position.x) ? std::clamp(e.position.x, -1.0f, 1.0f) : 0.0f;
      float& slot = padAxes_[static_cast<size_t>(axis)];
      // Must come before slot is overwritten, as the old value is what tells a new pull from one
      // still going on.
      if (axis == PadAxis::kLeftTrigger) SetTrigger("pad:lefttrigger", slot, value);
      if (axis == PadAxis::kRightTrigger) SetTrigger("pad:righttrigger", slot, value);
      if (std::abs(value) > kStickDeadZone) Use(Device::kPad);
      slot = value;
      return;
    }
    case InputEvent::Kind::kPadConnected:
      if (std::find(pads_.begin(), pads_.end(), e.fingerId) == pads_.end())
        pads_.push_back(e.fingerId);
      return;
    case InputEvent::Kind::kPadDisconnected: {
      auto it = std::find(pads_.begin(), pads_.end(), e.fingerId);
      if (it == pads_.end()) return;
      pads_.erase(it);
      // While another pad remains, held buttons and axes stay, since they are not kept per pad.
      if (!pads_.empty()) return;
      padLost_ = true;
      // beforePad_ is never kPad, as Use records it only on a change to the pad, so this always
      // leaves the pad.
      if (lastDevice_ == Device::kPad) {
        lastDevice_ = beforePad_;
        pointerAnchor_ = mousePosition_;
      }
      ReleasePad();
      return;
    }
    default:
      return;
  }
}

// Only crossing 0.5 counts: 0.4 to 0.6 presses, 0.6 to 0.9 does nothing, 0.6 to 0.3 releases.
void Input::SetTrigger(const char* name, float before, float now) {
  const bool was = before >= kTriggerPressed;
  const bool is = now >= kTriggerPressed;
  if (is && !was) Press(name);
  if (was && !is) keysHeld_.Erase(name);
}

void Input::Press(std::string_view name) {
  keysDown_.Insert(name);
  keysHeld_.Insert(name);
}

// The view points into prefixed_ and is good only until the next call; the name lists copy what
// they insert.
std::string_view Input::Prefixed(const char* prefix, const std::string& name) {
  prefixed_.assign(prefix);
  prefixed_ += name;
  return prefixed_;
}

void Input::Use(Device device) {
  // Repeated events from one device stop here, so they neither move the anchor nor overwrite
  // beforePad_ with the pad itself.
  if (device == lastDevice_) return;
  if (device == Device::kPad) beforePad_ = lastDevice_;
  // Whatever took over, the mouse counts again only once it really moves.
  pointerAnchor_ = mousePosition_;
  lastDevice_ = device;
}

// Distance is taken from the anchor, not from the last position, so slow moves add up: three steps
// of 2 pixels one way give 2, 4 and 6, and the third passes the slack of 4.
void Input::PointerMoved(glm::vec2 to) {
  mousePosition_ = to;
  if (lastDevice_ == Device::kKeysAndMouse) return;
  if (glm::length(to - pointerAnchor_) > kPointerSlack) Use(Device::kKeysAndMouse);
}

// Names in keysDown_ stay, so a press made earlier in this frame is still reported. With the axes
// at 0, the next trigger pull counts as a fresh press.
void Input::ReleasePad() {
  keysHeld_.ErasePrefixed(kPadPrefix);
  padAxes_.fill(0.0f);
}

// Pads stay connected, fingers stay down, and presses of this frame remain in keysDown_.
// BeginFrame copies buttonIsDown_ into mouseHeld_ at its end.
void Input::ReleaseEverything() {
  keysHeld_.Clear();
  padAxes_.fill(0.0f);
  buttonIsDown_ = false;
}

bool Input::AnyKeyDown(std::initializer_list<const char*> keys) const {
  return std::any_of(keys.begin(), keys.end(), [this](const char* k) { return GetKeyDown(k); });
}

bool Input::AnyKey(std::initializer_list<const char*> keys) const {
  return std::any_of(keys.begin(), keys.end(), [this](const char* k) { return GetKey(k); });
}

bool Input::Holding(int fingerId) const {
  return std::any_of(touchesHeld_.begin(), touchesHeld_.end(),
                     [&](const InputEvent& h) { return h.fingerId == fingerId; });
}

// A finger that lands and lifts between two frames (a quick tap on a slow
// frame) is seen landing in one frame and lifting in the next, so the tap
// counts; a finger landing again after lifting waits a frame the same way.
// Once one of a finger's events waits, the rest of that frame's wait too.
bool Input::HoldForNextFrame(const InputEvent& e, const Touch* finger) {
  const bool down = e.kind == InputEvent::Kind::kTouchDown;
  const bool lift = !down && e.kind != InputEvent::Kind::kTouchMove;
  // Down, up, down for one finger in one frame: the first lands, the other two wait. Next frame
  // the lift ends the touch and the second landing waits again, because an ended touch stays
  // listed until the following BeginFrame; it lands in the third frame.
  const bool hold =
      Holding(e.fingerId) || (lift && finger != nullptr && finger->phase == TouchPhase::kBegan) ||
      (down && finger != nullptr &&
       (finger->phase == TouchPhase::kEnded || finger->phase == TouchPhase::kCanceled));
  if (hold) touchesHeld_.push_back(e);
  return hold;
}

void Input::ApplyTouch(const InputEvent& e) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.fingerId == e.fingerId; });
  if (HoldForNextFrame(e, it != touches_.end() ? &*it : nullptr)) return;
  if (e.kind == InputEvent::Kind::kTouchDown) {
    Use(Device::kTouch);
    if (it != touches_.end()) return;  // a finger cannot land twice
    touches_.push_back(Touch{e.fingerId, e.position, glm::vec2(0.0f), TouchPhase::kBegan});
    return;
  }
  if (it == touches_.end()) return;  // events for an unknown finger are dropped
  if (e.kind == InputEvent::Kind::kTouchMove) {
    // Several moves in one frame add up to the whole shift since the last frame.
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    // A finger that lands and moves in one frame stays kBegan, so the landing is not hidden.
    if (it->phase != TouchPhase::kBegan) it->phase = TouchPhase::kMoved;
    return;
  }
  it->position = e.kind == InputEvent::Kind::kTouchUp ? e.position : it->position;
  it->phase = e.kind == InputEvent::Kind::kTouchUp ? TouchPhase::kEnded : TouchPhase::kCanceled;
}

}  // namespace dm
