// Stretched pictures go out 1:1 from a copy scaled ahead of time once their
// size on screen has held for two frames, with their clear squares left out
// and their covering squares unblended; pieces hidden behind unblended
// copies drawn later are cut away. The picture on screen stays the same.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/texture.h"
#include "tests/platform/render/render_fixture.h"

namespace dm {
namespace {

using RenderScene = testing::OffscreenScene;

// 16 x 16 texels: the top half clear, two rows of half see-through red, the
// rest opaque stripes of green and white a texel wide.
TexturePtr Backdrop() {
  TexturePtr t = Texture::Solid(16, 16, glm::vec4(0.0f));
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      glm::vec4 c(0.0f);
      if (y >= 8 && y < 10) c = glm::vec4(1, 0, 0, 0.5f);
      if (y >= 10) c = x % 2 == 0 ? glm::vec4(0, 1, 0, 1) : glm::vec4(1, 1, 1, 1);
      t->SetPixel(x, y, c);
    }
  }
  return t;
}

TEST_F(RenderScene, AStretchedPictureGoesOut1To1WithTheSamePixelsOnceItsSizeHolds) {
  struct Case {
    float units;       // the quad's side: 10 pixels a unit
    int differentMax;  // pixels that may differ from SDL's own stretch (more than rounding)
  };
  // Five pixels a texel maps evenly; 4.6875 a texel puts texel edges where
  // SDL's stepping and the scaled copy may round apart, a pixel at most.
  for (const Case& c : {Case{8.0f, 0}, Case{7.5f, 75 * 6}}) {
    SCOPED_TRACE(c.units);
    MeshRenderer& blue = Quad(glm::vec3(0, 0, 1), glm::vec2(10, 10), glm::vec4(0, 0, 1, 1));
    MeshRenderer& picture = Quad(glm::vec3(0), glm::vec2(c.units), glm::vec4(1), Backdrop());
    auto shot = [this] {
      std::vector<glm::ivec3> pixels;
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) pixels.push_back(Rgb(x, y));
      }
      return pixels;
    };
    Frame();
    const DrawStats stretched = engine_.Get<Renderer>().lastFrameStats();
    const std::vector<glm::ivec3> before = shot();
    Frame();
    Frame();
    const DrawStats scaled = engine_.Get<Renderer>().lastFrameStats();
    EXPECT_GT(stretched.stretchedCopyPixels, 0.0);
    EXPECT_EQ(scaled.stretchedCopyPixels, 0.0);
    // The clear quarter is left out; the covering half goes unblended.
    EXPECT_LT(scaled.pixels(), stretched.pixels());
    EXPECT_GT(scaled.opaquePixels, stretched.opaquePixels);
    const std::vector<glm::ivec3> after = shot();
    int different = 0;
    // SDL's stretching and 1:1 blends round apart by a step.
    for (size_t i = 0; i < after.size(); ++i)
      different += testing::Near(after[i], before[i], 2) ? 0 : 1;
    EXPECT_LE(different, c.differentMax);
    // Blue where the picture is clear, red over blue, the stripes.
    EXPECT_TRUE(testing::Near(Rgb(50, 15), {0, 0, 255}));
    EXPECT_TRUE(testing::Near(Rgb(50, 55), {128, 0, 127}, 4));
    engine_.Destroy(blue.gameObject());
    engine_.Destroy(picture.gameObject());
    Frame();
  }
}

TEST_F(RenderScene, OnePictureDrawnAtTwoSizesAtOnceGoesOut1To1AtBoth) {
  // Side by side, as buildings at two depths.
  TexturePtr picture = Backdrop();
  Quad(glm::vec3(-2.5f, 0, 0), glm::vec2(4.0f), glm::vec4(1), picture);
  Quad(glm::vec3(2.5f, 0, 0), glm::vec2(3.0f), glm::vec4(1), picture);
  Frame();
  EXPECT_GT(engine_.Get<Renderer>().lastFrameStats().stretchedCopyPixels, 0.0);
  Frame();
  Frame();
  EXPECT_EQ(engine_.Get<Renderer>().lastFrameStats().stretchedCopyPixels, 0.0);
}

TEST_F(RenderScene, AOneColourPictureStretchedGoesOutAsPlainColour) {
  // A see-through red shade over blue, larger than the screen.
  Quad(glm::vec3(0, 0, 1), glm::vec2(10, 10), glm::vec4(0, 0, 1, 1));
  Quad(glm::vec3(0), glm::vec2(30, 30), glm::vec4(1, 1, 1, 0.5f),
       Texture::Solid(4, 4, glm::vec4(1, 0, 0, 1)));
  Frame();
  const DrawStats& stats = engine_.Get<Renderer>().lastFrameStats();
  EXPECT_EQ(stats.stretchedCopyPixels, 0.0);
  EXPECT_DOUBLE_EQ(stats.blendedPixels, 100.0 * 100.0);
  EXPECT_TRUE(testing::Near(Rgb(10, 90), {128, 0, 127}, 4));
}

TEST_F(RenderScene, WhatAnUnblendedCopyHidesIsNotDrawn) {
  // A green backdrop filling the screen, a see-through square half behind
  // the red band and one wholly behind it, and the band over the bottom half.
  Quad(glm::vec3(0, 0, 3), glm::vec2(10, 10), glm::vec4(1), Texture::Solid(8, 8, {0, 1, 0, 1}));
  Quad(glm::vec3(-2.5f, 0, 2), glm::vec2(2, 2), glm::vec4(1, 1, 1, 0.5f));
  Quad(glm::vec3(2.5f, -2.5f, 2), glm::vec2(2, 2), glm::vec4(1, 1, 1, 0.5f));
  Quad(glm::vec3(0, -2.5f, 1), glm::vec2(10, 5), glm::vec4(1, 0, 0, 1));
  for (int i = 0; i < 3; ++i) Frame();
  const DrawStats& stats = engine_.Get<Renderer>().lastFrameStats();
  // The backdrop's top half and the band: the screen once, unblended.
  EXPECT_DOUBLE_EQ(stats.opaquePixels, 100.0 * 100.0);
  // The first square's upper half; none of the second.
  EXPECT_DOUBLE_EQ(stats.blendedPixels, 20.0 * 10.0);
  EXPECT_TRUE(testing::Near(Rgb(50, 25), {0, 255, 0}));
  EXPECT_TRUE(testing::Near(Rgb(25, 45), {128, 255, 128}, 4));
  EXPECT_TRUE(testing::Near(Rgb(25, 55), {255, 0, 0}));
  EXPECT_TRUE(testing::Near(Rgb(75, 75), {255, 0, 0}));
}

}  // namespace
}  // namespace dm
