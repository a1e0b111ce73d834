// Art from the art folder shares atlas pages on the software renderer: many
// pictures go out in one call, and each still shows only its own texels, tiled
// or not, never its neighbour's on the page.
#include <gtest/gtest.h>

#include "platform/render/texture.h"
#include "tests/platform/render/render_fixture.h"

namespace dm {
namespace {

using testing::Near;
using AtlasScene = testing::OffscreenScene;

// A picture as the art folder gives one: packable, and with one see-through
// texel (opaque art keeps a texture of its own, drawn unblended).
TexturePtr Art(int w, int h, const glm::vec4& color) {
  TexturePtr t = Texture::Solid(w, h, color);
  t->SetPixel(w - 1, h - 1, glm::vec4(color.x, color.y, color.z, 0.0f));
  t->setPackable(true);
  return t;
}

TEST_F(AtlasScene, PicturesOfThePageGoOutInOneCallEachWithItsOwnTexels) {
  TexturePtr red = Art(8, 8, glm::vec4(1, 0, 0, 1));
  // Two texels across: green then yellow, on top of the page after the red.
  TexturePtr stripes = Art(2, 2, glm::vec4(0, 1, 0, 1));
  stripes->SetPixel(1, 0, glm::vec4(1, 1, 0, 1));
  stripes->SetPixel(1, 1, glm::vec4(1, 1, 0, 0));
  Quad(glm::vec3(-3, 3, 0), glm::vec2(2), glm::vec4(1), red);
  MeshRenderer& tiled = Quad(glm::vec3(0, -1, 0), glm::vec2(6, 2), glm::vec4(1), stripes);
  tiled.material().mainTextureScale = glm::vec2(3, 1);
  Frame();
  EXPECT_EQ(engine_.Get<Renderer>().lastFrameStats().drawCalls, 1);
  EXPECT_TRUE(Near(Rgb(20, 20), glm::ivec3(255, 0, 0)));
  // Three repeats of 20 pixels over x 20..80, the top row of texels in y 50..60.
  for (int repeat = 0; repeat < 3; ++repeat) {
    SCOPED_TRACE(repeat);
    const int x = 20 + repeat * 20;
    EXPECT_TRUE(Near(Rgb(x + 1, 55), glm::ivec3(0, 255, 0)));
    EXPECT_TRUE(Near(Rgb(x + 5, 55), glm::ivec3(0, 255, 0)));
    EXPECT_TRUE(Near(Rgb(x + 14, 55), glm::ivec3(255, 255, 0)));
    EXPECT_TRUE(Near(Rgb(x + 18, 55), glm::ivec3(255, 255, 0)));
  }
}

TEST_F(AtlasScene, PicturesMadeByCodeAndOpaqueArtKeepTexturesOfTheirOwn) {
  TexturePtr made = Texture::Solid(4, 4, glm::vec4(0, 0, 1, 0.5f));
  TexturePtr opaque = Texture::Solid(4, 4, glm::vec4(0, 1, 0, 1));
  opaque->setPackable(true);
  TexturePtr art = Art(4, 4, glm::vec4(1, 0, 0, 1));
  Quad(glm::vec3(-3, 0, 0), glm::vec2(2), glm::vec4(1), made);
  Quad(glm::vec3(0, 0, 0), glm::vec2(2), glm::vec4(1), opaque);
  Quad(glm::vec3(3, 0, 0), glm::vec2(2), glm::vec4(1), art);
  Frame();
  EXPECT_EQ(engine_.Get<Renderer>().lastFrameStats().drawCalls, 3);
  EXPECT_TRUE(Near(Rgb(20, 50), glm::ivec3(0, 0, 128)));
  EXPECT_TRUE(Near(Rgb(50, 50), glm::ivec3(0, 255, 0)));
  EXPECT_TRUE(Near(Rgb(80, 50), glm::ivec3(255, 0, 0)));
}

}  // namespace
}  // namespace dm
