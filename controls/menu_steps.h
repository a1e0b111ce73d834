#pragma once
// The steps the arrows, the d-pad and the left stick make over a screen's
// buttons, read once a frame for every screen (TouchScreen). A press steps
// once; held, it steps again after `repeatDelay` and then every
// `repeatInterval` (real seconds, so a paused battle's windows repeat too).
// The stick steps as the d-pad does: once as it is pushed past `stickPush`
// (the way it leans most), again only after it came back inside
// `stickRelease`, and it repeats while held out like a key.
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace dm {
class ActionMap;
class ContentCheck;
class Input;
}  // namespace dm

namespace dunmarch {

struct MenuStepTuning {
  static constexpr const char* kFile = "ui/menu_keys.json";
  float repeatDelay = 0.4f;
  float repeatInterval = 0.08f;
  // Shares of the stick's travel past its dead zone.
  float stickPush = 0.5f;
  float stickRelease = 0.3f;

  static bool FromJson(const nlohmann::json& doc, const std::string& shownName, MenuStepTuning& out,
                       dm::ContentCheck& check);
};

class MenuSteps {
 public:
  // The tuning of the run, from content at start-up.
  static MenuStepTuning tuning;

  // The step of this frame: (0, 1) up, (1, 0) right..., or zero. `now` is
  // real time in seconds.
  glm::vec2 Read(const dm::Input& input, const dm::ActionMap& keys, float now);

 private:
  glm::vec2 Stick(const dm::Input& input);

  glm::vec2 held_{0.0f};      // the way held since the last step
  float nextAt_ = 0.0f;       // when that way steps again
  glm::vec2 stickWay_{0.0f};  // the way the stick is pushed out, zero inside
};

}  // namespace dunmarch
