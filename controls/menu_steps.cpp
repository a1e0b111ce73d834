/*
 * Merges the menu keys and the left stick into one step per frame. Read looks for a fresh press,
 * keys before stick, and otherwise decides whether the way already held repeats. The hold and its
 * next repeat time live on between calls, as does the stick's own state, so each reader needs its
 * own MenuSteps and one Read per frame.
 */
#include "controls/menu_steps.h"

#include <array>
#include <cmath>
#include <utility>

#include "controls/control_bindings.h"
#include "platform/content/json_fields.h"
#include "platform/input/action_map.h"
#include "platform/input/input.h"

namespace dunmarch {

MenuStepTuning MenuSteps::tuning;

// Values are read into a local copy and reach `out` only when every check passed, so a refused
// document leaves the earlier tuning whole.
bool MenuStepTuning::FromJson(const nlohmann::json& doc, const std::string& shownName,
                              MenuStepTuning& out, dm::ContentCheck& check) {
  dm::JsonFields f(doc, shownName, check);
  MenuStepTuning t;
  std::string comment;
  if (f.Has("comment")) f.String("comment", comment);
  f.Float("repeatDelay", t.repeatDelay, 0.05f, 5.0f);
  f.Float("repeatInterval", t.repeatInterval, 0.01f, 5.0f);
  f.Float("stickPush", t.stickPush, 0.05f, 1.0f);
  const bool release = f.Float("stickRelease", t.stickRelease, 0.0f, 1.0f);
  if (release && t.stickRelease >= t.stickPush)
    f.Fail("stickRelease", "must be below stickPush, or a stick held still would step again");
  f.NoOthers();
  if (!f.ok()) return false;
  out = t;
  return true;
}

namespace {

const std::array<std::pair<const char*, glm::vec2>, 4> kWays = {{
    {ControlBindings::kMenuUp, {0.0f, 1.0f}},
    {ControlBindings::kMenuDown, {0.0f, -1.0f}},
    {ControlBindings::kMenuLeft, {-1.0f, 0.0f}},
    {ControlBindings::kMenuRight, {1.0f, 0.0f}},
}};

// The last of the four ways pressed this frame, or zero.
glm::vec2 PressedWay(const dm::Input& input, const dm::ActionMap& keys) {
  glm::vec2 way(0.0f);
  for (const auto& [action, w] : kWays)
    if (keys.Down(input, action)) way = w;
  return way;
}

bool KeyHeld(const dm::Input& input, const dm::ActionMap& keys, glm::vec2 way) {
  for (const auto& [action, w] : kWays)
    if (w == way && keys.Held(input, action)) return true;
  return false;
}

}  // namespace

glm::vec2 MenuSteps::Stick(const dm::Input& input) {
  const glm::vec2 stick = input.padLeftStick();
  const float length = glm::length(stick);
  // Between the two thresholds the last state stands: at 0.3 and 0.5, a length of 0.4 stays out if
  // it was out and in if it was in.
  if (length < tuning.stickRelease) return stickWay_ = glm::vec2(0.0f);
  if (stickWay_ == glm::vec2(0.0f) && length < tuning.stickPush) return stickWay_;
  // Out: the way it leans most (a push along a diagonal goes the longer way).
  const glm::vec2 way = std::abs(stick.x) >= std::abs(stick.y)
                            ? glm::vec2(stick.x > 0.0f ? 1.0f : -1.0f, 0.0f)
                            : glm::vec2(0.0f, stick.y > 0.0f ? 1.0f : -1.0f);
  return stickWay_ = way;
}

glm::vec2 MenuSteps::Read(const dm::Input& input, const dm::ActionMap& keys, float now) {
  // Taken before Stick() overwrites it, since only a change of way counts as a press.
  const glm::vec2 stickBefore = stickWay_;
  const glm::vec2 stick = Stick(input);
  glm::vec2 pressed = PressedWay(input, keys);
  if (pressed == glm::vec2(0.0f) && stick != stickBefore) pressed = stick;
  if (pressed != glm::vec2(0.0f)) {
    held_ = pressed;
    nextAt_ = now + tuning.repeatDelay;
    return pressed;
  }
  if (held_ == glm::vec2(0.0f)) return held_;
  // Either source keeps the hold alive, so a key can take over from the stick without a break.
  if (!KeyHeld(input, keys, held_) && stick != held_) {
    held_ = glm::vec2(0.0f);  // let go: nothing repeats until the next press
    return held_;
  }
  if (now < nextAt_) return glm::vec2(0.0f);
  // Counted from now, so a long frame gives one step and no burst. Pressed at 10.0 with the
  // defaults, steps fall at about 10.0, 10.4 and 10.48.
  nextAt_ = now + tuning.repeatInterval;
  return held_;
}

}  // namespace dunmarch
