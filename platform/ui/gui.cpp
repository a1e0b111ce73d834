/*
 * Records interface calls during a frame and draws them later in one overlay pass. The first
 * Button, Label or Box call of a frame clears the old commands and samples the pointer, so the
 * frame's calls share one input state. Button answers at once from that state and stores its look
 * in the command. DrawRecorded then replays the commands in call order, so later ones cover
 * earlier ones.
 */
#include "platform/ui/gui.h"

#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/ui/screen_quad.h"
#include "platform/ui/ui_art.h"

namespace dm {

Gui::Gui(Engine& engine) : engine_(engine) {
  engine.Get<Renderer>().Add(overlay_, DrawLayer::kOverlay);
  // Made now: the engine's system list must not grow while systems draw.
  engine.Get<TextCache>();
  PanelLook box;
  box.top = glm::vec4(0.12f, 0.14f, 0.18f, 0.86f);
  box.bottom = glm::vec4(0.07f, 0.08f, 0.10f, 0.9f);
  panel_ = MakePanelTexture(box);
  PanelLook face;
  face.top = glm::vec4(0.92f, 0.62f, 0.22f, 1.0f);
  face.bottom = glm::vec4(0.62f, 0.32f, 0.10f, 1.0f);
  face.borderColor = glm::vec4(0.12f, 0.07f, 0.03f, 1.0f);
  buttonFace_ = MakePanelTexture(face);
}

void Gui::BeginFrameIfNeeded() {
  const uint64_t frame = engine_.time().frameCount();
  if (frame == recordedFrame_) return;
  recordedFrame_ = frame;
  commands_.clear();
  const Input& in = engine_.input();
  const float height = static_cast<float>(engine_.app().screenSize().y);
  glm::vec2 lowerLeft = in.mousePosition();
  bool down = in.GetMouseButtonDown();
  bool up = in.GetMouseButtonUp();
  held_ = in.GetMouseButton();
  // A first touch replaces the mouse state entirely. A cancelled touch sets neither `up` nor
  // held_, so it ends without a click.
  if (in.touchCount() > 0) {
    const Touch& t = in.GetTouch(0);
    lowerLeft = t.position;
    down = t.phase == TouchPhase::kBegan;
    up = t.phase == TouchPhase::kEnded;
    held_ = !up && t.phase != TouchPhase::kCanceled;
  }
  // Input counts y from the bottom and rectangles from the top: at height 600, y = 100 becomes
  // 500.
  pointer_ = glm::vec2(lowerLeft.x, height - lowerLeft.y);
  if (down) pressStart_ = pointer_;
  pressed_ = down;
  released_ = up;
}

bool Gui::Button(const Rect& r, std::string_view text) {
  BeginFrameIfNeeded();
  const bool over = r.Contains(pointer_);
  // pressStart_ keeps its value until the next press, so a drag that began elsewhere and ends on
  // this button doesn't click it.
  const bool startedHere = r.Contains(pressStart_);
  State state = State::kNormal;
  if (over && startedHere && (held_ || pressed_)) {
    state = State::kPressed;
  } else if (over) {
    state = State::kHover;
  }
  commands_.push_back(Command{Kind::kButton, r, std::string(text), state});
  return released_ && over && startedHere;
}

void Gui::Label(const Rect& r, std::string_view text) {
  BeginFrameIfNeeded();
  commands_.push_back(Command{Kind::kLabel, r, std::string(text), State::kNormal});
}

void Gui::Box(const Rect& r, std::string_view text) {
  BeginFrameIfNeeded();
  commands_.push_back(Command{Kind::kBox, r, std::string(text), State::kNormal});
}

void Gui::DrawText(DrawContext& context, const Command& c, bool centred) {
  if (c.text.empty()) return;
  TextStyle style = skin_.font;
  if (c.kind == Kind::kLabel) {
    // Only labels wrap at their rectangle's width; button texts and box titles stay unwrapped and
    // may run past the edges.
    style.wrapWidth = static_cast<int>(c.rect.width);
    style.outline = 1;
  }
  TexturePtr t = engine_.Get<TextCache>().Render(c.text, style);
  if (!t) return;
  glm::vec2 size = t->size();
  glm::vec2 at(c.rect.x, c.rect.y);
  // Rounded to whole pixels, because a texture drawn at a fractional position would look blurred.
  if (centred) at = glm::round(c.rect.center() - size * 0.5f);
  if (c.state == State::kPressed) at += glm::vec2(0.0f, 2.0f);
  QuadLook look;
  look.color = c.kind == Kind::kLabel ? skin_.labelColor : skin_.textColor;
  DrawScreenQuad(context, t, Rect{at.x, at.y, size.x, size.y}, look);
}

void Gui::DrawRecorded(DrawContext& context) {
  // Commands belong to the frame that recorded them; a frame without OnGUI
  // calls draws none.
  if (recordedFrame_ != engine_.time().frameCount()) commands_.clear();
  for (const Command& c : commands_) {
    QuadLook look;
    look.tint = TintMode::kDouble;
    switch (c.kind) {
      case Kind::kBox:
        look.color = glm::vec4(0.5f);
        DrawNineSlice(context, panel_, c.rect, 14.0f, look);
        // The title is centred in a strip 30 pixels high, 6 below the top edge: a box at y = 100
        // has its title centred on y = 121.
        DrawText(context,
                 Command{c.kind, Rect{c.rect.x, c.rect.y + 6, c.rect.width, 30}, c.text, c.state},
                 true);
        break;
      case Kind::kButton:
        look.color = c.state == State::kPressed ? skin_.pressedColor
                     : c.state == State::kHover ? skin_.hoverColor
                                                : skin_.buttonColor;
        DrawNineSlice(context, buttonFace_, c.rect, 14.0f, look);
        DrawText(context, c, true);
        break;
      case Kind::kLabel:
        DrawText(context, c, false);
        break;
    }
  }
}

}  // namespace dm
