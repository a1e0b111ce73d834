#pragma once
// A line (or a few lines) of UTF-8 text on the screen, above the world.
// Placed like a screen picture: the object's x and y are screen fractions,
// `pixelOffset` moves the anchor point, and the anchor says which point of
// the text sits there. Colour multiplies the white glyphs (1 is as authored);
// the optional shadow is drawn under the text, offset down and right.
#include <string>
#include <string_view>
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

  // Renders the text now, and each of `others` (texts it may be given
  // later: the other ending's title, the other devices' wordings), at the
  // window's size and puts them on the device, so a window opened
  // mid-battle shows them without rendering a font or uploading a picture.
  // They are kept while the text lives, made again if the window resizes.
  void Prepare(const std::vector<std::string>& others = {});
  // Texts made only of these (ASCII) characters, such as counts ("12/50",
  // "- 170 -"), are drawn a character at a time from pictures of each made
  // once, never rendered whole: a number that changes mid-battle renders
  // nothing. Call Prepare to make the pictures at once.
  void DrawByCharacter(std::string_view characters);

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
  struct PreparedText {
    std::string text;
    TexturePtr texture;
  };
  TextStyle ScaledStyle(glm::ivec2 screen) const;
  TexturePtr Rendered(glm::ivec2 screen);
  // Makes the prepared texts and characters again when the window's size changed.
  void PrepareFor(glm::ivec2 screen);
  // The text is drawn a character at a time (every character one of those).
  bool ByCharacter(glm::ivec2 screen);
  // The size of the text drawn by character, in pixels.
  glm::vec2 CharacterRunSize() const;
  void DrawCharacters(DrawContext& context, const Rect& topLeft, const glm::vec4& color);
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
  std::vector<PreparedText> prepared_;
  std::string characters_;
  std::vector<TexturePtr> glyphs_;  // by character code, for characters_
  int glyphOutline_ = 0;            // the pixels of outline round each glyph's picture
  float spaceWidth_ = 0.0f;
  glm::ivec2 preparedScreen_{0};
};

// Where a block of `size` lands when `anchor` of it is put at `point`
// (pixels, origin lower-left).
Rect AnchorRect(const glm::vec2& point, const glm::vec2& size, TextAnchor anchor);

}  // namespace dm
