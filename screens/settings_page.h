#pragma once
// The options screen's sound and display page: sliders for the master,
// music and effects levels, the mute, vsync, the frame cap and full screen.
// Every change is heard or seen at once and kept (the levels in the store,
// the display in the data folder's display file).
//
// A slider follows a press anywhere on its track while the press is held;
// with the keyboard's or pad's highlight on it, left and right move it a
// step. The options screen hands its touches and keys to the page while it
// is open.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/mix_levels.h"
#include "platform/core/ref.h"

namespace dm {
class Engine;
class ScreenPicture;
class ScreenText;
}  // namespace dm

namespace dunmarch {

class TouchScreen;

class SettingsPage {
 public:
  static constexpr float kKeyStep = 0.05f;
  enum SliderIndex { kMaster = 0, kMusic = 1, kEffects = 2 };

  struct Slider {
    dm::Ref<dm::ScreenPicture> track;
    dm::Ref<dm::ScreenPicture> fill;
    dm::Ref<dm::ScreenPicture> knob;
    dm::Ref<dm::ScreenText> value;
  };

  dm::ObjectRef page;
  std::array<Slider, 3> sliders;
  dm::Ref<dm::ScreenPicture> butMute;
  dm::Ref<dm::ScreenPicture> butVsync;
  dm::Ref<dm::ScreenPicture> butFrameCap;
  dm::Ref<dm::ScreenPicture> butFullscreen;
  dm::Ref<dm::ScreenPicture> butDone;
  dm::Ref<dm::ScreenText> muteText;
  dm::Ref<dm::ScreenText> vsyncText;
  dm::Ref<dm::ScreenText> frameCapText;
  dm::Ref<dm::ScreenText> fullscreenText;
  std::array<std::string, 2> textOn;
  std::array<std::string, 2> textOff;
  std::array<std::string, 2> textNoCap;

  bool IsOpen() const;
  void Show(dm::Engine& engine, bool shown);
  // The keys' part of the frame: true when a highlighted slider took the
  // frame's left or right step (TouchScreen::MenuStep; the highlight then
  // stays where it is).
  bool StepFocusedSlider(dm::Engine& engine, const dm::ScreenPicture* focus, glm::vec2 step);
  // One touch of the screen, with its phase as the handlers test it (1
  // began, 2 held, 3 ended). Returns true when it changed something worth a
  // click sound.
  bool Deal(TouchScreen& screen, int phase);
  // What the keys' highlight moves over.
  void AddTargets(std::vector<dm::ScreenPicture*>& targets) const;
  // A slider's track or knob, which the mouse drags.
  bool IsSlider(const dm::ScreenPicture& picture) const;
  // Faces and texts from the levels and display settings now.
  void Refresh(dm::Engine& engine);

 private:
  static float LevelOf(const dm::MixLevels& levels, int slider);
  void SetLevel(dm::Engine& engine, int slider, float value);
  void PlaceSlider(const Slider& s, float value);

  int dragging_ = -1;
};

}  // namespace dunmarch
