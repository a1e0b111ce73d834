#pragma once
// A line (or a few lines) of UTF-8 text on the screen, above the world.
// Placed like a screen picture: the object's x and y are screen fractions,
// `pixelOffset` moves the anchor point, and the anchor says which point of
// the text sits there. Colour multiplies the white glyphs (1 is as authored);
// the optional shadow is drawn under the text, offset down and right.
#include <string>
#include <vector>

#include "platform/core/color_target.h"
#include "platform/core/component.h"
#include "platform/render/drawable.h"
#include "platform/ui/rect.h"
#include "platform/ui/text_cache.h"

namespace dm {

enum class TextAnchor {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight
};

class ScreenText : public Component, public Drawable, public ColorTarget {
 public:
  ScreenText() = default;
  explicit ScreenText(std::string text, TextStyle style = TextStyle{})
      : text_(std::move(text)), style_(style) {}

  const std::string& text() const { return text_; }
  // A copy reuses the text's room, so swapping between a few texts (a HUD
  // readout) allocates nothing once the longest has been shown.
  void setText(const std::string& text) { text_ = text; }
  void setText(std::string&& text) { text_ = std::move(text); }
  void setText(const char* text) { text_ = text; }
  const TextStyle& style() const { return style_; }
  void setStyle(const TextStyle& style) { style_ = style; }
  void setFont(FontFace face, int size) {
    style_.face = face;
    style_.size = size;
  }
  // Multiplies the font size (a localised layout may scale its texts).
  float scale() const { return scale_; }
  void setScale(float scale) { scale_ = scale; }
  // The screen size the text's size and offset were chosen for; the text
  // then grows and shrinks with the window as screen pictures do.
  void setDesignScreen(const glm::vec2& size) { designScreen_ = size; }
  TextAnchor anchor() const { return anchor_; }
  void setAnchor(TextAnchor anchor) { anchor_ = anchor; }
  const glm::vec2& pixelOffset() const { return offset_; }
  void setPixelOffset(const glm::vec2& offset) { offset_ = offset; }
  void setShadow(const glm::vec2& offset, const glm::vec4& color) {
    shadowOffset_ = offset;
    shadowColor_ = color;
  }

  glm::vec4 GetColor() const override { return color_; }
  void SetColor(const glm::vec4& rgba) override { color_ = rgba; }

  // The text's rectangle now, in pixels with the origin at the lower-left.
  Rect GetScreenRect();
  // What the glyphs (and their shadow) really cover, a rectangle for each
  // line of ink from the top: what a reader sees touch a border or another
  // text. None for no glyphs.
  std::vector<Rect> GetInkLines();

  float DrawDepth() const override;
  void Draw(DrawContext& context) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  TexturePtr Rendered(glm::ivec2 screen);
  Rect Place(glm::vec2 size, glm::ivec2 screen) const;

  std::string text_;
  TextStyle style_;
  float scale_ = 1.0f;
  glm::vec2 designScreen_{0.0f};
  glm::vec4 color_{1.0f};
  TextAnchor anchor_ = TextAnchor::kUpperLeft;
  glm::vec2 offset_{0.0f};
  glm::vec2 shadowOffset_{0.0f};
  glm::vec4 shadowColor_{0.0f};
};

// Where a block of `size` lands when `anchor` of it is put at `point`
// (pixels, origin lower-left).
Rect AnchorRect(const glm::vec2& point, const glm::vec2& size, TextAnchor anchor);

}  // namespace dm
