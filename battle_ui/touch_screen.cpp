/*
 * Turns mouse or finger input into one shared pair, touchpoint and touchphase, and hands each
 * event on through dealcontrol(). StartTouchScreen chooses the source by platform, so it belongs
 * before the first ReadTouches. MapTouchPhase and the hit tests take no touch of their own: they
 * answer for whichever one was stored last.
 */
#include "battle_ui/touch_screen.h"

#include <algorithm>

#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/ui/screen_picture.h"

namespace dunmarch {

void TouchScreen::StartTouchScreen() {
  dm::Platform platform = engine().app().platform();
  notonmob = platform != dm::Platform::kAndroid && platform != dm::Platform::kIPhone;
}

void TouchScreen::ReadTouches(bool firstTouchOnly) {
  const dm::Input& input = engine().input();
  if (notonmob) {
    ReadMouse(input);
  } else {
    ReadFingers(input, firstTouchOnly);
  }
}

void TouchScreen::ReadMouse(const dm::Input& input) {
  touchpoint = input.mousePosition();
  // Stands for "no button" here: unless a test below replaces it, dealcontrol() is not called this
  // frame.
  touchphase = kCanceled;
  if (input.GetMouseButton()) touchphase = touchpoint == lasttouchpoint ? kStationary : kMoved;
  // Tested after the held state, so the frame of the press reads as kBegan even if the button also
  // counts as held.
  if (input.GetMouseButtonDown()) touchphase = kBegan;
  // A click shorter than a frame (a touchpad tap) lands, then lifts, so a
  // button that acts on landing still sees it once.
  if (input.GetMouseButtonUp()) {
    if (touchphase == kBegan) dealcontrol();
    touchphase = kEnded;
    dealcontrol();
  } else if (touchphase != kCanceled) {
    dealcontrol();
  }
  lasttouchpoint = touchpoint;
}

void TouchScreen::ReadFingers(const dm::Input& input, bool firstTouchOnly) {
  const int count = firstTouchOnly ? std::min(input.touchCount(), 1) : input.touchCount();
  // The counter outlives the call, so a dealcontrol() that changed it would change which finger
  // comes next.
  for (i = 0; i < count; ++i) {
    const dm::Touch& touch = input.GetTouch(i);
    touchpoint = touch.position;
    // Holds only while the platform's phases are numbered like kBegan and the rest.
    touchphase = static_cast<int>(touch.phase);
    dealcontrol();
  }
}

void TouchScreen::MapTouchPhase() {
  switch (touchphase) {
    case kBegan:
      touchphasetoint = 1;
      break;
    case kMoved:
    case kStationary:
      touchphasetoint = 2;
      break;
    case kEnded:
      touchphasetoint = 3;
      break;
    default:
      touchphasetoint = 0;
      break;
  }
}

bool TouchScreen::isingui(const dm::ScreenPicture& element) {
  temprect = element.GetScreenRect();
  return temprect.Contains(touchpoint);
}

bool TouchScreen::isinguirect(const dm::Rect& rect) const {
  return rect.Contains(touchpoint);
}

glm::vec3 TouchScreen::isinguiwithpos(const dm::ScreenPicture& element) {
  temprect = element.GetScreenRect();
  return isinguirectwithpos(temprect);
}

glm::vec3 TouchScreen::isinguirectwithpos(const dm::Rect& rect) const {
  // Zero means a miss, but a touch exactly on the centre gives zero too.
  if (!rect.Contains(touchpoint)) return glm::vec3(0.0f);
  return inguipos(rect);
}

glm::vec3 TouchScreen::inguipos(const dm::Rect& rect) const {
  // Points from touch to centre: centre (100, 50) and touch (90, 50) give (10, 0).
  glm::vec2 toCentre = rect.center() - touchpoint;
  return glm::vec3(toCentre, 0.0f);
}

}  // namespace dunmarch
