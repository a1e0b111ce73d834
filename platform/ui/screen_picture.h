#pragma once
// A picture on the screen, above the world. Its object's position places it:
// x and y are fractions of the screen (0,0 the lower-left corner, 1,1 the
// upper-right), to which the pixel inset adds an offset and gives the size,
// so a layout keeps to its corners as the window changes. Larger z is
// farther: those are drawn first.
//
// A picture given the screen size its layout was made for (`setDesignScreen`)
// scales as one with the window: its inset, offset and size alike, by
// LayoutScale, so a HUD keeps its proportions from the smallest window to 4K.
//
// Colour follows the screen convention: 0.5 in each channel draws the picture
// as authored, 1 twice as bright; alpha 0.5 is fully opaque and 0 hides it.
#include "platform/core/color_target.h"
#include "platform/core/component.h"
#include "platform/render/drawable.h"
#include "platform/render/material.h"
#include "platform/ui/rect.h"

namespace dm {

class ScreenPicture : public Component, public Drawable, public ColorTarget {
 public:
  ScreenPicture() = default;
  ScreenPicture(TexturePtr texture, const Rect& pixelInset)
      : texture_(std::move(texture)), inset_(pixelInset) {}

  const TexturePtr& texture() const { return texture_; }
  void setTexture(TexturePtr texture) { texture_ = std::move(texture); }
  const Rect& pixelInset() const { return inset_; }
  void setPixelInset(const Rect& inset) { inset_ = inset; }
  // Zero (the default) keeps the inset in pixels whatever the window.
  void setDesignScreen(const glm::vec2& size) { designScreen_ = size; }
  const glm::vec2& designScreen() const { return designScreen_; }
  // A backdrop grows until it covers the window's both sides (CoverScale),
  // the rest of its layout only as far as the shorter side allows.
  void setCoversWindow(bool covers) { covers_ = covers; }
  // How much the inset grows on `screen`.
  float Scale(glm::ivec2 screen) const;
  // The part of the texture shown (for pictures cut from a sheet).
  void setTextureRegion(const glm::vec2& offset, const glm::vec2& scale) {
    uvOffset_ = offset;
    uvScale_ = scale;
  }
  BlendMode blend() const { return blend_; }
  void setBlend(BlendMode blend) { blend_ = blend; }

  glm::vec4 GetColor() const override { return color_; }
  void SetColor(const glm::vec4& rgba) override { color_ = rgba; }
  const glm::vec4& color() const { return color_; }

  // Where the picture is now, in pixels with the origin at the lower-left.
  Rect GetScreenRect() const;
  bool HitTest(const glm::vec2& pixel) const { return GetScreenRect().Contains(pixel); }

  float DrawDepth() const override;
  void Draw(DrawContext& context) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  TexturePtr texture_;
  Rect inset_;
  glm::vec2 designScreen_{0.0f};
  bool covers_ = false;
  glm::vec4 color_{0.5f, 0.5f, 0.5f, 0.5f};
  glm::vec2 uvOffset_{0.0f};
  glm::vec2 uvScale_{1.0f};
  BlendMode blend_ = BlendMode::kAlpha;
};

// The pixel rectangle of a layout element: fractions of `screen` plus an
// inset, the inset multiplied by `scale`.
Rect PlaceOnScreen(const glm::vec2& fraction, const Rect& inset, glm::ivec2 screen,
                   float scale = 1.0f);
// How much a layout made for `design` grows on `screen`: by the shorter side
// (the height of a landscape window), and no more than the width allows, so
// corners anchored left and right never meet. 1 for a zero design.
float LayoutScale(glm::ivec2 screen, const glm::vec2& design);
// How much a backdrop made for `design` grows on `screen` to cover it whole:
// by the side that needs more. 1 for a zero design.
float CoverScale(glm::ivec2 screen, const glm::vec2& design);

}  // namespace dm
