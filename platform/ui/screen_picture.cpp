/*
 * Places a picture from its object's position and pixel inset, then draws it as one tinted quad.
 * GetScreenRect and Draw share PlaceOnScreen and Scale, so hit tests match the drawing as long as
 * both are given the same screen size. Layout stays in lower-left pixels and is flipped just
 * before DrawScreenQuad.
 */
#include "platform/ui/screen_picture.h"

#include <algorithm>

#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "platform/ui/screen_quad.h"

namespace dm {

Rect PlaceOnScreen(const glm::vec2& fraction, const Rect& inset, glm::ivec2 screen, float scale) {
  // Scale applies to the inset and not to the fraction: on a screen 800 wide, fraction 0.5 with
  // inset x -50 and scale 2 gives 400 - 100 = 300.
  return Rect{fraction.x * static_cast<float>(screen.x) + inset.x * scale,
              fraction.y * static_cast<float>(screen.y) + inset.y * scale, inset.width * scale,
              inset.height * scale};
}

float LayoutScale(glm::ivec2 screen, const glm::vec2& design) {
  if (design.x <= 0.0f || design.y <= 0.0f || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // A 1920x1080 design on a 1280x1080 window gives min(0.667, 1) = 0.667 here, while CoverScale
  // gives 1.
  return std::min(static_cast<float>(screen.x) / design.x, static_cast<float>(screen.y) / design.y);
}

float CoverScale(glm::ivec2 screen, const glm::vec2& design) {
  if (design.x <= 0.0f || design.y <= 0.0f || screen.x <= 0 || screen.y <= 0) return 1.0f;
  return std::max(static_cast<float>(screen.x) / design.x, static_cast<float>(screen.y) / design.y);
}

float ScreenPicture::Scale(glm::ivec2 screen) const {
  return covers_ ? CoverScale(screen, designScreen_) : LayoutScale(screen, designScreen_);
}

Rect ScreenPicture::GetScreenRect() const {
  glm::vec3 p = transform().position();
  const glm::ivec2 screen = engine().app().screenSize();
  return PlaceOnScreen(glm::vec2(p.x, p.y), inset_, screen, Scale(screen));
}

float ScreenPicture::DrawDepth() const {
  return transform().position().z;
}

void ScreenPicture::Draw(DrawContext& context) {
  glm::vec3 p = transform().position();
  Rect r = PlaceOnScreen(glm::vec2(p.x, p.y), inset_, context.screen, Scale(context.screen));
  QuadLook look;
  look.color = color_;
  look.tint = TintMode::kDouble;
  look.blend = blend_;
  look.uvOffset = uvOffset_;
  look.uvScale = uvScale_;
  DrawScreenQuad(context, texture_, FlipToTopLeft(r, context.screen.y), look);
}

void ScreenPicture::OnEnable() {
  engine().Get<Renderer>().Add(*this, DrawLayer::kScreen);
}
void ScreenPicture::OnDisable() {
  // Find may return null, and then there is nothing to leave.
  if (Renderer* r = engine().Find<Renderer>()) r->Remove(*this);
}

}  // namespace dm
