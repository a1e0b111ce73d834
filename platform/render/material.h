#pragma once
// How a mesh is painted: a main texture, a colour with alpha, the texture's
// offset and tiling, and how it blends with what is behind it.
//
// A renderer's material is its own copy (MeshRenderer::material()), so
// changing colour, offset or tiling on one object leaves the others alone.
// Texture coordinates run 0..1 left to right and bottom to top, and the
// coordinate drawn is uv * mainTextureScale + mainTextureOffset; the texture
// repeats outside 0..1, so tiling 3 shows it three times and an offset of a/n
// with tiling 1/n picks frame a of a strip of n frames.
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace dm {

enum class BlendMode {
  kAlpha,     // covers what is behind by its alpha
  kAdditive,  // adds light: sparks, flashes, glows
};

enum class TintMode {
  kMultiply,  // colour 1 draws the texture as authored
  kDouble,    // colour 0.5 draws as authored, 1 twice as bright; alpha 0.5 is fully opaque
};

struct Material {
  TexturePtr mainTexture;  // null draws plain colour
  glm::vec4 color{1.0f};
  glm::vec2 mainTextureOffset{0.0f};
  glm::vec2 mainTextureScale{1.0f};
  BlendMode blend = BlendMode::kAlpha;
  TintMode tint = TintMode::kMultiply;

  static std::shared_ptr<Material> Make(TexturePtr texture, const glm::vec4& color = glm::vec4(1),
                                        BlendMode blend = BlendMode::kAlpha) {
    auto m = std::make_shared<Material>();
    m->mainTexture = std::move(texture);
    m->color = color;
    m->blend = blend;
    return m;
  }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace dm
