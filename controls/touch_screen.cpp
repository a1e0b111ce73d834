#include "controls/touch_screen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/control_bindings.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/render/textures.h"
#include "platform/ui/screen_picture.h"
#include "presentation/texture_controler.h"

namespace dunmarch {

void TouchScreen::StartTouchScreen() {
  dm::Platform platform = engine().app().platform();
  notonmob = platform != dm::Platform::kAndroid && platform != dm::Platform::kIPhone;
  // Made now, hidden: the first window's highlight builds nothing mid-battle.
  MakeHighlight()->setEnabled(false);
}

namespace {
// The highlight's frame stands a little outside its button, in front of all.
constexpr float kHighlightMargin = 6.0f;
constexpr float kHighlightDepth = -90.0f;
}  // namespace

void TouchScreen::TrackWindow() {
  const dm::Time& time = engine().time();
  if (windowFrame_ == time.frameCount()) return;
  windowFrame_ = time.frameCount();
  const void* window = TopWindow();
  if (window == window_) return;
  window_ = window;
  // A press that began under what was on top before is not for what is on
  // top now, in either direction; a window waits a moment more.
  windowReadyAt_ = time.unscaledTime() + (window != nullptr ? kWindowGraceSeconds : 0.0f);
  // The new window's own default, never the highlight of what lies behind.
  ClearPadFocus();
  if (window != nullptr) padFocus_ = DefaultButton();
  ShowHighlight();
}

bool TouchScreen::WindowTakesPress() const {
  return engine().time().unscaledTime() >= windowReadyAt_;
}

bool TouchScreen::PressCounts(float beganAt) const {
  return beganAt >= windowReadyAt_;
}

bool TouchScreen::MousePressCounts() const {
  return PressCounts(mouseBegan_);
}

float& TouchScreen::FingerBegan(int fingerId) {
  for (size_t f = 0; f < kFingers; ++f) {
    if (fingerIds_[f] == fingerId) return fingerBegan_[f];
  }
  const size_t f = nextFinger_;
  nextFinger_ = (nextFinger_ + 1) % kFingers;
  fingerIds_[f] = fingerId;
  fingerBegan_[f] = 0.0f;  // first seen mid-press: it began with the screen
  return fingerBegan_[f];
}

void TouchScreen::ReadTouches(bool firstTouchOnly) {
  TrackWindow();
  const dm::Input& input = engine().input();
  // A finger or the mouse takes over from the keys' highlight.
  if (input.GetMouseButtonDown() || input.touchCount() > 0) ClearPadFocus();
  // A desktop can have a touch screen too (a phone's browser counts as one):
  // while fingers are on it they are read as on a phone, else the mouse.
  if (notonmob && input.touchCount() == 0) {
    ReadMouse(input);
  } else {
    ReadFingers(input, firstTouchOnly);
  }
  ReadPadNavigation();
}

dm::ScreenPicture* TouchScreen::padFocus() const {
  return padFocus_.get();
}

void TouchScreen::AddShown(std::vector<dm::ScreenPicture*>& targets,
                           const dm::Ref<dm::ScreenPicture>& button) {
  dm::ScreenPicture* p = button.get();
  if (p != nullptr && p->isActiveAndEnabled()) targets.push_back(p);
}

void TouchScreen::ClearPadFocus() {
  padFocus_ = nullptr;
  if (dm::ScreenPicture* h = highlight_.get()) h->setEnabled(false);
}

glm::vec2 TouchScreen::MenuStep() {
  const dm::Time& time = engine().time();
  if (stepFrame_ == time.frameCount()) return step_;
  stepFrame_ = time.frameCount();
  step_ = steps_.Read(engine().input(), ControlBindings::Current(), time.unscaledTime());
  return step_;
}

void TouchScreen::ReadPadNavigation() {
  const dm::Input& in = engine().input();
  const dm::ActionMap& keys = ControlBindings::Current();
  const glm::vec2 step = MenuStep();
  bool confirm = keys.Down(in, ControlBindings::kConfirm);
  // A window without buttons (a help page, a message) goes on with Space too.
  const bool plainWindow = window_ != nullptr && padFocus_.get() == nullptr;
  if (plainWindow && keys.Down(in, ControlBindings::kJump)) confirm = true;
  if ((step == glm::vec2(0.0f) && !confirm) || !WindowTakesPress()) {
    ShowHighlight();
    return;
  }
  std::vector<dm::ScreenPicture*>& targets = navTargets_;
  ListPadTargets(targets);
  if (confirm && plainWindow && targets.empty()) {
    TapAt(glm::vec2(engine().app().screenSize()) * 0.5f);
    return;
  }
  dm::ScreenPicture* focus = padFocus_.get();
  if (focus != nullptr && std::find(targets.begin(), targets.end(), focus) == targets.end()) {
    focus = nullptr;  // its button went away (a page closed)
    padFocus_ = nullptr;
  }
  if (step != glm::vec2(0.0f)) {
    StepFocus(targets, step);
  } else if (focus != nullptr) {
    TapFocus();
  }
  ShowHighlight();
}

// The nearest button that way, preferring those straight in line.
void TouchScreen::StepFocus(const std::vector<dm::ScreenPicture*>& targets, glm::vec2 direction) {
  if (targets.empty()) return;
  dm::ScreenPicture* focus = padFocus_.get();
  if (focus == nullptr) {
    padFocus_ = targets.front();
    return;
  }
  const glm::vec2 from = focus->GetScreenRect().center();
  dm::ScreenPicture* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (dm::ScreenPicture* t : targets) {
    if (t == focus) continue;
    const glm::vec2 to = t->GetScreenRect().center() - from;
    const float ahead = glm::dot(to, direction);
    if (ahead <= 0.5f) continue;
    const float aside = std::abs(glm::dot(to, glm::vec2(-direction.y, direction.x)));
    const float cost = ahead + 2.0f * aside;
    if (cost < bestCost) {
      bestCost = cost;
      best = t;
    }
  }
  if (best != nullptr) padFocus_ = best;
}

void TouchScreen::TapFocus() {
  dm::ScreenPicture* focus = padFocus_.get();
  if (focus == nullptr) return;
  TapAt(focus->GetScreenRect().center());
}

void TouchScreen::TapAt(glm::vec2 at) {
  const glm::vec2 saved = touchpoint;
  touchpoint = at;
  touchphase = kBegan;
  dealcontrol();
  touchphase = kEnded;
  dealcontrol();
  touchpoint = saved;
}

dm::ScreenPicture* TouchScreen::MakeHighlight() {
  if (dm::ScreenPicture* made = highlight_.get()) return made;
  dm::GameObject& o = engine().CreateObject("padHighlight", &gameObject());
  o.transform().setPosition(glm::vec3(0.0f, 0.0f, kHighlightDepth));
  dm::ScreenPicture* frame = &o.AddComponent<dm::ScreenPicture>(
      engine().Get<dm::Textures>().Get("menu/focus_frame.png"), dm::Rect{});
  highlight_ = frame;
  return frame;
}

void TouchScreen::ShowHighlight() {
  dm::ScreenPicture* focus = padFocus_.get();
  dm::ScreenPicture* frame = highlight_.get();
  if (focus == nullptr || !focus->isActiveAndEnabled()) {
    if (frame != nullptr) frame->setEnabled(false);
    return;
  }
  if (frame == nullptr) frame = MakeHighlight();
  // The frame stands as far out from its button as the layout's scale says.
  const dm::Rect r = focus->GetScreenRect();
  const float margin =
      kHighlightMargin * dm::LayoutScale(engine().app().screenSize(), focus->designScreen());
  frame->setPixelInset(
      dm::Rect{r.x - margin, r.y - margin, r.width + 2.0f * margin, r.height + 2.0f * margin});
  frame->setEnabled(true);
}

void TouchScreen::ReadMouse(const dm::Input& input) {
  const float now = engine().time().unscaledTime();
  if (input.GetMouseButtonDown()) mouseBegan_ = now;
  // A press held from before the window, or made in its first moments, is
  // not the window's: its moves and release press nothing there either.
  if (!PressCounts(mouseBegan_) && (input.GetMouseButton() || input.GetMouseButtonUp())) {
    lasttouchpoint = input.mousePosition();
    return;
  }
  if (ReadButtonPress(input)) return;
  touchpoint = input.mousePosition();
  touchphase = kCanceled;
  if (input.GetMouseButton()) touchphase = touchpoint == lasttouchpoint ? kStationary : kMoved;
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

bool TouchScreen::ReadButtonPress(const dm::Input& input) {
  const glm::vec2 at = input.mousePosition();
  if (input.GetMouseButtonDown()) held_ = ButtonUnder(at);
  dm::ScreenPicture* held = held_.get();
  if (held != nullptr && !held->isActiveAndEnabled()) {
    held_ = nullptr;  // its window closed under the press
    held = nullptr;
  }
  if (held == nullptr) {
    Light(input.GetMouseButton() ? nullptr : ButtonUnder(at), kHoverTint);
    return false;  // not a button's: the screen takes it (a drag, a window's any-press)
  }
  const bool inside = ButtonUnder(at) == held;
  if (!input.GetMouseButtonUp()) {
    Light(inside ? held : nullptr, kHeldTint);
    if (inside)
      if (TextureControler* faces = held->gameObject().GetComponent<TextureControler>())
        faces->BePushed();
    lasttouchpoint = at;
    return true;
  }
  held_ = nullptr;
  Light(nullptr, kHoverTint);
  lasttouchpoint = at;
  if (inside) TapAt(at);
  return true;
}

dm::ScreenPicture* TouchScreen::heldButton() const {
  return held_.get();
}

dm::ScreenPicture* TouchScreen::litButton() const {
  return lit_.get();
}

// The shown button the point lies on, by the screen's own hit test.
dm::ScreenPicture* TouchScreen::ButtonUnder(glm::vec2 at) {
  const glm::vec2 saved = touchpoint;
  touchpoint = at;
  dm::ScreenPicture* found = nullptr;
  ListPadTargets(underTargets_);
  for (dm::ScreenPicture* button : underTargets_) {
    if (Drags(*button) || !isingui(*button)) continue;
    found = button;
    break;
  }
  touchpoint = saved;
  return found;
}

void TouchScreen::Light(dm::ScreenPicture* button, float tint) {
  dm::ScreenPicture* lit = lit_.get();
  if (lit != nullptr && lit != button) lit->SetColor(litColor_);
  if (button == nullptr) {
    lit_ = nullptr;
    return;
  }
  if (lit != button) litColor_ = button->color();
  lit_ = button;
  const float scale = tint / 0.5f;
  button->SetColor(glm::vec4(glm::vec3(litColor_) * scale, litColor_.w));
}

void TouchScreen::ReadFingers(const dm::Input& input, bool firstTouchOnly) {
  const int count = firstTouchOnly ? std::min(input.touchCount(), 1) : input.touchCount();
  const float now = engine().time().unscaledTime();
  for (i = 0; i < count; ++i) {
    const dm::Touch& touch = input.GetTouch(i);
    float& began = FingerBegan(touch.fingerId);
    if (touch.phase == dm::TouchPhase::kBegan) began = now;
    if (!PressCounts(began)) continue;
    touchpoint = touch.position;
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

dm::Rect TouchScreen::TouchRect(const dm::ScreenPicture& picture) const {
  dm::Rect r = picture.GetScreenRect();
  const float grow = std::max(minTouchPixels - r.width, 0.0f);
  const float rise = std::max(minTouchPixels - r.height, 0.0f);
  return dm::Rect{r.x - grow * 0.5f, r.y - rise * 0.5f, r.width + grow, r.height + rise};
}

namespace {
// How far the point lies outside the rectangle (0 inside it).
float DistanceOutside(const dm::Rect& r, glm::vec2 p) {
  const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.width)});
  const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.height)});
  return std::hypot(dx, dy);
}
}  // namespace

bool TouchScreen::isingui(const dm::ScreenPicture& element) {
  const dm::Rect drawn = element.GetScreenRect();
  temprect = TouchRect(element);
  if (drawn.Contains(touchpoint)) return true;
  return temprect.Contains(touchpoint) && !NearerButton(element, drawn);
}

bool TouchScreen::NearerButton(const dm::ScreenPicture& element, const dm::Rect& drawn) {
  const float mine = DistanceOutside(drawn, touchpoint);
  ListPadTargets(nearTargets_);
  for (dm::ScreenPicture* other : nearTargets_) {
    if (other == &element) continue;
    if (!TouchRect(*other).Contains(touchpoint)) continue;
    if (DistanceOutside(other->GetScreenRect(), touchpoint) < mine) return true;
  }
  return false;
}

bool TouchScreen::isinguirect(const dm::Rect& rect) const {
  return rect.Contains(touchpoint);
}

glm::vec3 TouchScreen::isinguiwithpos(const dm::ScreenPicture& element) {
  temprect = element.GetScreenRect();
  return isinguirectwithpos(temprect);
}

glm::vec3 TouchScreen::isinguirectwithpos(const dm::Rect& rect) const {
  if (!rect.Contains(touchpoint)) return glm::vec3(0.0f);
  return inguipos(rect);
}

glm::vec3 TouchScreen::inguipos(const dm::Rect& rect) const {
  glm::vec2 toCentre = rect.center() - touchpoint;
  return glm::vec3(toCentre, 0.0f);
}

}  // namespace dunmarch
