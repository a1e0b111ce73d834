#include "platform/ui/screen_picture.h"

#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "platform/ui/screen_quad.h"

namespace dm {

Rect PlaceOnScreen(const glm::vec2& fraction, const Rect& inset, glm::ivec2 screen) {
  return Rect{fraction.x * static_cast<float>(screen.x) + inset.x,
              fraction.y * static_cast<float>(screen.y) + inset.y, inset.width, inset.height};
}

Rect ScreenPicture::GetScreenRect() const {
  glm::vec3 p = transform().position();
  return PlaceOnScreen(glm::vec2(p.x, p.y), inset_, engine().app().screenSize());
}

float ScreenPicture::DrawDepth() const {
  return transform().position().z;
}

void ScreenPicture::Draw(DrawContext& context) {
  glm::vec3 p = transform().position();
  Rect r = PlaceOnScreen(glm::vec2(p.x, p.y), inset_, context.screen);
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
  if (Renderer* r = engine().Find<Renderer>()) r->Remove(*this);
}

}  // namespace dm
