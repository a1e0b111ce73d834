/*
 * Places a text on the screen by its anchor and draws it either as one picture of the whole string
 * or, when ByCharacter allows it, as a run of single-character pictures. Both routes get their
 * textures from TextCache, in the style ScaledStyle works out for the window. PrepareFor remakes
 * the kept textures only when the window size differs from preparedScreen_, so style, scale and
 * design screen are to be set before Prepare or DrawByCharacter. Rectangles are worked out with
 * the origin at the lower-left and flipped to top-left just before drawing.
 */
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

namespace {
// The room a text drawn by character keeps: counts are shorter.
constexpr size_t kCountRoom = 32;
}  // namespace

// Relies on TextAnchor listing its values row by row, three to a row. kMiddleRight is 5, so fx = 1
// and fy = 0.5: a 100x20 block at (800, 300) lands at (700, 290). The corner is rounded to whole
// pixels.
Rect AnchorRect(const glm::vec2& point, const glm::vec2& size, TextAnchor anchor) {
  const int a = static_cast<int>(anchor);
  const float fx = (a % 3) * 0.5f;         // 0 left, 0.5 centre, 1 right
  const float fy = 1.0f - (a / 3) * 0.5f;  // 1 upper, 0.5 middle, 0 lower
  return Rect{std::round(point.x - size.x * fx), std::round(point.y - size.y * fy), size.x, size.y};
}

// Works from the unscaled style_ each time, so roundings do not add up over resizes. scale_
// affects the font size alone; wrap width and outline follow the layout only.
TextStyle ScreenText::ScaledStyle(glm::ivec2 screen) const {
  TextStyle style = style_;
  const float layout = LayoutScale(screen, designScreen_);
  style.size =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(style_.size) * scale_ * layout)));
  // Zero means no wrapping, so a set width must not round down to it; the outline is likewise held
  // at 1 or more (1 at layout 0.4 would round to 0).
  if (style.wrapWidth > 0)
    style.wrapWidth =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(style_.wrapWidth) * layout)));
  if (style.outline > 0)
    style.outline =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(style_.outline) * layout)));
  return style;
}

// Prepared texts are matched by their exact string; any other goes to the cache. Null when there
// is nothing to draw, as for an empty string.
TexturePtr ScreenText::Rendered(glm::ivec2 screen) {
  PrepareFor(screen);
  for (const PreparedText& p : prepared_) {
    if (p.text == text_) return p.texture;
  }
  return engine().Get<TextCache>().Render(text_, ScaledStyle(screen));
}

void ScreenText::Prepare(const std::vector<std::string>& others) {
  prepared_.clear();
  prepared_.push_back(PreparedText{text_, nullptr});
  for (const std::string& other : others) prepared_.push_back(PreparedText{other, nullptr});
  // Room for the longest, so switching to it copies without allocating.
  for (const PreparedText& p : prepared_) text_.reserve(p.text.size());
  // No real window has this size, so the call below makes the pictures even if the window has not
  // changed.
  preparedScreen_ = glm::ivec2(0);
  PrepareFor(engine().app().screenSize());
}

void ScreenText::DrawByCharacter(std::string_view characters) {
  characters_.assign(characters);
  text_.reserve(kCountRoom);
  preparedScreen_ = glm::ivec2(0);
  PrepareFor(engine().app().screenSize());
}

void ScreenText::PrepareFor(glm::ivec2 screen) {
  if (screen == preparedScreen_ || (prepared_.empty() && characters_.empty())) return;
  preparedScreen_ = screen;
  const TextStyle style = ScaledStyle(screen);
  TextCache& cache = engine().Get<TextCache>();
  Renderer& renderer = engine().Get<Renderer>();
  const auto make = [&](std::string_view text) {
    TexturePtr t = cache.Render(text, style);
    if (t) renderer.DeviceTexture(t, BlendMode::kAlpha, Renderer::Atlas::kScreen);
    return t;
  };
  for (PreparedText& p : prepared_) p.texture = make(p.text);
  // One slot for each ASCII code. Filling with null drops the pictures of the former size, and a
  // character that gets none makes ByCharacter refuse the texts using it.
  glyphs_.assign(characters_.empty() ? 0 : 128, nullptr);
  glyphOutline_ = style.outline;
  for (const char c : characters_) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 128 && c != ' ') glyphs_[code] = make(std::string_view(&c, 1));
  }
  // A space has no picture: it is the width of the text "0 0" beside "00".
  if (characters_.find(' ') == std::string::npos) return;
  // If "0 0" is 40 pixels wide and "00" is 28, a space is 12; the outline is in both widths and
  // cancels out.
  const TexturePtr apart = cache.Render("0 0", style), together = cache.Render("00", style);
  spaceWidth_ = apart && together ? apart->size().x - together->size().x : 0.0f;
}

// Must have returned true before CharacterRunSize or DrawCharacters runs: they use the glyph
// pictures without checking for null.
bool ScreenText::ByCharacter(glm::ivec2 screen) {
  if (characters_.empty() || text_.empty()) return false;
  PrepareFor(screen);
  for (const char c : text_) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 128 || characters_.find(c) == std::string::npos) return false;
    if (c != ' ' && !glyphs_[code]) return false;
  }
  return true;
}

// Each picture carries the outline on both sides, so neighbours overlap by one rim. With an
// outline of 2 the rim is 4, and glyphs 14 and 16 wide give 4 + 10 + 12 = 26.
glm::vec2 ScreenText::CharacterRunSize() const {
  const float rim = 2.0f * static_cast<float>(glyphOutline_);
  glm::vec2 size(rim, 0.0f);
  for (const char c : text_) {
    if (c == ' ') {
      size.x += spaceWidth_;
      continue;
    }
    const glm::vec2 glyph = glyphs_[static_cast<unsigned char>(c)]->size();
    size.x += glyph.x - rim;
    size.y = std::max(size.y, glyph.y);
  }
  return size;
}

// Advances exactly as CharacterRunSize measures; a change to the spacing in one has to be made in
// the other, or the anchor no longer fits what is drawn.
void ScreenText::DrawCharacters(DrawContext& context, const Rect& topLeft, const glm::vec4& color) {
  const float rim = 2.0f * static_cast<float>(glyphOutline_);
  QuadLook look;
  look.color = color;
  float x = topLeft.x;
  for (const char c : text_) {
    if (c == ' ') {
      x += spaceWidth_;
      continue;
    }
    const TexturePtr& glyph = glyphs_[static_cast<unsigned char>(c)];
    const glm::vec2 size = glyph->size();
    DrawScreenQuad(context, glyph, Rect{x, topLeft.y, size.x, size.y}, look);
    x += size.x - rim;
  }
}

Rect ScreenText::Place(glm::vec2 size, glm::ivec2 screen) const {
  glm::vec3 p = transform().position();
  const float layout = LayoutScale(screen, designScreen_);
  glm::vec2 point(p.x * static_cast<float>(screen.x) + offset_.x * layout,
                  p.y * static_cast<float>(screen.y) + offset_.y * layout);
  return AnchorRect(point, size, anchor_);
}

// With no texture the result is an empty rectangle at the anchor point.
Rect ScreenText::GetScreenRect() {
  const glm::ivec2 screen = engine().app().screenSize();
  if (ByCharacter(screen)) return Place(CharacterRunSize(), screen);
  TexturePtr t = Rendered(screen);
  return Place(t ? t->size() : glm::vec2(0.0f), screen);
}

// Measures the picture of the whole string, even for a text drawn by character, and reads each of
// its pixels, which is costly for every frame.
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
    // The union of the ink and its shifted shadow. Ink at (10, 50) sized 30x12 with dx = 2 and dy
    // = -2 becomes (10, 48) sized 32x14.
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
  // Ink reaching the last row has no blank row after it to close the line.
  if (top >= 0) close(t->height());
  return lines;
}

float ScreenText::DrawDepth() const {
  return transform().position().z;
}

void ScreenText::Draw(DrawContext& context) {
  if (color_.w <= 0.0f) return;
  if (ByCharacter(context.screen)) {
    const Rect r = FlipToTopLeft(Place(CharacterRunSize(), context.screen), context.screen.y);
    const float layout = LayoutScale(context.screen, designScreen_);
    // The shadow goes first to lie under the text, and its alpha is multiplied by the text's so
    // that both fade together.
    if (shadowColor_.w > 0.0f)
      DrawCharacters(context,
                     Rect{r.x + std::round(shadowOffset_.x * layout),
                          r.y + std::round(shadowOffset_.y * layout), r.width, r.height},
                     shadowColor_ * glm::vec4(1, 1, 1, color_.w));
    DrawCharacters(context, r, color_);
    return;
  }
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
  // Find may give null, in which case there is no renderer to be removed from.
  if (Renderer* r = engine().Find<Renderer>()) r->Remove(*this);
}

}  // namespace dm
