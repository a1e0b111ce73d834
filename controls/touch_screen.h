#pragma once
// The input pattern every screen of the game shares. Once per frame the
// screen reads the touches (or, on a desktop, the mouse), turns each into a
// point and a phase, and calls its own handler `dealcontrol` once per touch.
// The handler tests the point against on-screen rectangles with the hit tests
// below. There is no focus and no capture: each call sees only its own point.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "controls/menu_steps.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"
#include "platform/ui/rect.h"

namespace dm {
class ScreenPicture;
}

namespace dunmarch {

class TouchScreen : public dm::Component {
 public:
  // Touches become control states before anything else updates, so a
  // control reader (the mech's controller) acts on the frame of the touch.
  TouchScreen() { setUpdateBand(dm::UpdateBand::kInput); }

  // Touch phases as the device reports them.
  static constexpr int kBegan = 0;
  static constexpr int kMoved = 1;
  static constexpr int kStationary = 2;
  static constexpr int kEnded = 3;
  static constexpr int kCanceled = 4;

  bool notonmob = false;
  glm::vec2 touchpoint{0.0f};
  glm::vec2 lasttouchpoint{0.0f};
  int touchphase = kBegan;
  int touchphasetoint = 0;
  dm::Rect temprect;
  int i = 0;

  // The screen's own handler, called once per touch with `touchpoint` and
  // `touchphase` set. It starts by calling MapTouchPhase().
  virtual void dealcontrol() = 0;

  // Sets `notonmob` from the platform: the mouse stands in on anything that
  // is neither an Android nor an iPhone device.
  void StartTouchScreen();
  // Reads this frame's touches (or, on a desktop with no finger down, the
  // mouse) and calls dealcontrol for each (with `firstTouchOnly`, for the
  // first finger of the frame only), then the keyboard's and gamepad's steps
  // between the screen's buttons.
  void ReadTouches(bool firstTouchOnly = false);

  // Keyboard and gamepad on the same buttons: the arrows or d-pad move a
  // highlight over the buttons of the top-most window (PadTargets, those
  // shown now: a window's, never those behind it), and confirm (Enter, A)
  // taps the highlighted one, as a finger landing and lifting on its centre
  // would. A mouse click or a touch hides it again.
  virtual std::vector<dm::ScreenPicture*> PadTargets() { return {}; }
  // The arrows', d-pad's and left stick's step of this frame, with their
  // repeats (MenuSteps): what moves the highlight, or a slider it is on.
  // Read once a frame, whichever asks first.
  glm::vec2 MenuStep();
  // The same buttons written into `out`, a list the caller keeps: a screen
  // that fills it itself (the battle's windows) allocates nothing per frame.
  virtual void ListPadTargets(std::vector<dm::ScreenPicture*>& out) { out = PadTargets(); }
  // A shown button that is dragged rather than clicked (a slider's track, a
  // strip of icons): the mouse's press reaches it at once, as a finger's does.
  virtual bool Drags(const dm::ScreenPicture&) { return false; }

  // The desktop's mouse on the buttons (PadTargets), as desktop toolkits
  // have it: a press on a button holds it with its pressed look, and the
  // button acts when the press is let go inside it; dragged off, it does
  // nothing. The button under the pointer is lit while nothing is held.
  // Fingers keep the phone's way: a button acts as the finger lands.
  dm::ScreenPicture* heldButton() const;
  dm::ScreenPicture* litButton() const;
  // The tints of a lit and a held button (0.5 draws a picture as authored).
  static constexpr float kHoverTint = 0.6f;
  static constexpr float kHeldTint = 0.4f;

  // Windows (a dialog, a help page, a message box) over the screen. The
  // screen names the top-most one shown now (any address that stays the
  // same while it is up; null while none is) and its default button, the
  // one Enter takes. A window that opens gets its default highlighted, and
  // it takes only presses that began after it was shown and a short grace
  // had passed: a finger or button still down from before (a fire click
  // held), or a tap in its first moments, presses nothing in it. Likewise a
  // press that began in a window does nothing to the screen once the window
  // has closed. This is the one place presses are sorted so; a screen's
  // handler sees only the presses meant for what is on top.
  virtual const void* TopWindow() { return nullptr; }
  virtual dm::ScreenPicture* DefaultButton() { return nullptr; }
  static constexpr float kWindowGraceSeconds = 0.25f;
  // Notices a window that opened or closed since the last call; called by
  // ReadTouches, and by a screen whose keys act before its touches. Once a
  // frame does the work.
  void TrackWindow();
  // A press that begins now counts: no window is up, or its grace is over.
  bool WindowTakesPress() const;
  // The mouse's press began under what is on top now (and after its grace),
  // so holding it still means something here.
  bool MousePressCounts() const;
  // The highlighted button, or null while nothing is highlighted.
  dm::ScreenPicture* padFocus() const;
  void ClearPadFocus();
  // Adds the button to `targets` when it is shown now.
  static void AddShown(std::vector<dm::ScreenPicture*>& targets,
                       const dm::Ref<dm::ScreenPicture>& button);
  // began -> 1, moved or stationary -> 2, ended -> 3, cancelled -> 0.
  void MapTouchPhase();

  // Hit areas smaller than this (pixels a side, a small window) grow around
  // their centre, so a finger can still find them.
  float minTouchPixels = 0.0f;
  // The touch area of a picture: what is drawn, grown to `minTouchPixels`.
  dm::Rect TouchRect(const dm::ScreenPicture& picture) const;

  // On the element's touch area (kept in `temprect`). Where that area grew
  // past what is drawn, a point on another shown button (PadTargets), or
  // nearer to one whose area grew there too, is that button's.
  bool isingui(const dm::ScreenPicture& element);
  bool isinguirect(const dm::Rect& rect) const;
  glm::vec3 isinguiwithpos(const dm::ScreenPicture& element);
  glm::vec3 isinguirectwithpos(const dm::Rect& rect) const;
  glm::vec3 inguipos(const dm::Rect& rect) const;

 private:
  void ReadMouse(const dm::Input& input);
  // The mouse on a button: true when the press or its release went to it.
  bool ReadButtonPress(const dm::Input& input);
  dm::ScreenPicture* ButtonUnder(glm::vec2 at);
  void Light(dm::ScreenPicture* button, float tint);
  void ReadFingers(const dm::Input& input, bool firstTouchOnly);
  void ReadPadNavigation();
  void StepFocus(const std::vector<dm::ScreenPicture*>& targets, glm::vec2 direction);
  void TapFocus();
  void TapAt(glm::vec2 at);
  void ShowHighlight();
  dm::ScreenPicture* MakeHighlight();
  bool NearerButton(const dm::ScreenPicture& element, const dm::Rect& drawn);

  bool PressCounts(float beganAt) const;
  float& FingerBegan(int fingerId);

  MenuSteps steps_;
  glm::vec2 step_{0.0f};
  uint64_t stepFrame_ = ~uint64_t{0};
  dm::Ref<dm::ScreenPicture> padFocus_;
  dm::Ref<dm::ScreenPicture> held_;  // the button a mouse press holds
  dm::Ref<dm::ScreenPicture> lit_;   // the button tinted now (lit or held)
  glm::vec4 litColor_{0.5f};         // its own colour, put back after
  dm::Ref<dm::ScreenPicture> highlight_;
  const void* window_ = nullptr;
  float windowReadyAt_ = 0.0f;  // real time from which the window takes presses
  uint64_t windowFrame_ = ~uint64_t{0};
  // Presses seen first mid-way (held from the screen before) count as
  // begun with the screen: the fight takes them, a window does not.
  float mouseBegan_ = 0.0f;
  // When each finger of the frame landed, by id (a few fingers at most).
  static constexpr size_t kFingers = 10;
  std::array<int, kFingers> fingerIds_{};
  std::array<float, kFingers> fingerBegan_{};
  size_t nextFinger_ = 0;
  // Kept lists of the buttons shown, one per use (the hit test nests in the others).
  std::vector<dm::ScreenPicture*> navTargets_, underTargets_, nearTargets_;
};

}  // namespace dunmarch
