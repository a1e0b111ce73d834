#include "platform/ui/screen_text.h"

#include <algorithm>
#include <cmath>

#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_quad.h"

namespace dm {

Rect AnchorRect(const glm::vec2& point, const glm::vec2& size, TextAnchor anchor) {
  const int a = static_cast<int>(anchor);
  const float fx = (a % 3) * 0.5f;         // 0 left, 0.5 centre, 1 right
  const float fy = 1.0f - (a / 3) * 0.5f;  // 1 upper, 0.5 middle, 0 lower
  return Rect{std::round(point.x - size.x * fx), std::round(point.y - size.y * fy), size.x, size.y};
}

TexturePtr ScreenText::Rendered(glm::ivec2 screen) {
  TextStyle style = style_;
  const float layout = LayoutScale(screen, designScreen_);
  style.size =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(style_.size) * scale_ * layout)));
  if (style.wrapWidth > 0)
    style.wrapWidth =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(style_.wrapWidth) * layout)));
  if (style.outline > 0)
    style.outline =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(style_.outline) * layout)));
  return engine().Get<TextCache>().Render(text_, style);
}

Rect ScreenText::Place(glm::vec2 size, glm::ivec2 screen) const {
  glm::vec3 p = transform().position();
  const float layout = LayoutScale(screen, designScreen_);
  glm::vec2 point(p.x * static_cast<float>(screen.x) + offset_.x * layout,
                  p.y * static_cast<float>(screen.y) + offset_.y * layout);
  return AnchorRect(point, size, anchor_);
}

Rect ScreenText::GetScreenRect() {
  const glm::ivec2 screen = engine().app().screenSize();
  TexturePtr t = Rendered(screen);
  return Place(t ? t->size() : glm::vec2(0.0f), screen);
}

std::vector<Rect> ScreenText::GetInkLines() {
  std::vector<Rect> lines;
  const glm::ivec2 screen = engine().app().screenSize();
  TexturePtr t = Rendered(screen);
  if (!t) return lines;
  const Rect box = Place(t->size(), screen);
  const float layout = LayoutScale(screen, designScreen_);
  const bool shadow = shadowColor_.w > 0.0f;
  // The shadow is offset down and right in top-left pixels: down is -y here.
  const float dx = shadow ? std::round(shadowOffset_.x * layout) : 0.0f;
  const float dy = shadow ? -std::round(shadowOffset_.y * layout) : 0.0f;
  // A line is a run of rows holding glyph pixels (not just their faint edge).
  int top = -1, left = t->width(), right = -1;
  auto close = [&](int bottom) {  // rows top..bottom-1, counted from the top
    const Rect ink{box.x + static_cast<float>(left),
                   box.y + box.height - static_cast<float>(bottom),
                   static_cast<float>(right - left + 1), static_cast<float>(bottom - top)};
    lines.push_back(Rect{std::min(ink.x, ink.x + dx), std::min(ink.y, ink.y + dy),
                         ink.width + std::abs(dx), ink.height + std::abs(dy)});
    top = -1;
    left = t->width();
    right = -1;
  };
  for (int y = 0; y < t->height(); ++y) {
    bool inked = false;
    for (int x = 0; x < t->width(); ++x) {
      if (t->GetPixel(x, y).w < 0.25f) continue;
      inked = true;
      left = std::min(left, x);
      right = std::max(right, x);
    }
    if (inked && top < 0) top = y;
    if (!inked && top >= 0) close(y);
  }
  if (top >= 0) close(t->height());
  return lines;
}

float ScreenText::DrawDepth() const {
  return transform().position().z;
}

void ScreenText::Draw(DrawContext& context) {
  if (color_.w <= 0.0f) return;
  TexturePtr t = Rendered(context.screen);
  if (!t) return;
  Rect r = FlipToTopLeft(Place(t->size(), context.screen), context.screen.y);
  const float layout = LayoutScale(context.screen, designScreen_);
  QuadLook look;
  if (shadowColor_.w > 0.0f) {
    look.color = shadowColor_ * glm::vec4(1, 1, 1, color_.w);
    DrawScreenQuad(context, t,
                   Rect{r.x + std::round(shadowOffset_.x * layout),
                        r.y + std::round(shadowOffset_.y * layout), r.width, r.height},
                   look);
  }
  look.color = color_;
  DrawScreenQuad(context, t, r, look);
}

void ScreenText::OnEnable() {
  engine().Get<Renderer>().Add(*this, DrawLayer::kScreen);
}
void ScreenText::OnDisable() {
  if (Renderer* r = engine().Find<Renderer>()) r->Remove(*this);
}

}  // namespace dm
