// The world drawn off-screen and read back at a few pixels: depth order,
// colour and alpha, texture offset and tiling, the camera's size, failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/render/draw_list.h"
#include "platform/render/texture.h"
#include "platform/ui/screen_picture.h"
#include "platform/window/presentation.h"
#include "tests/platform/render/render_fixture.h"

namespace dm {
namespace {

using testing::Near;
using RenderScene = testing::OffscreenScene;

const glm::vec4 kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1);

TEST_F(RenderScene, FarthestDrawsFirstWhateverTheOrderOfCreation) {
  MeshRenderer& red = Quad(glm::vec3(0, 0, 1), glm::vec2(4), kRed);
  Quad(glm::vec3(0, 0, 5), glm::vec2(4), kBlue);
  Frame();
  EXPECT_TRUE(Near(Rgb(50, 50), glm::ivec3(255, 0, 0)));
  red.transform().setPosition(glm::vec3(0, 0, 9));
  Frame();
  EXPECT_TRUE(Near(Rgb(50, 50), glm::ivec3(0, 0, 255)));
}

TEST_F(RenderScene, ColourAndAlphaTintTheTexture) {
  struct Case {
    glm::vec4 color;
    TintMode tint;
    glm::ivec3 expected;  // over black, on a mid-grey texture
  };
  TexturePtr grey = Texture::Solid(4, 4, glm::vec4(0.5f, 0.5f, 0.5f, 1));
  MeshRenderer& quad = Quad(glm::vec3(0), glm::vec2(4), glm::vec4(1), grey);
  for (const Case& c : {
           Case{glm::vec4(1), TintMode::kMultiply, {128, 128, 128}},
           Case{glm::vec4(1, 0, 0, 1), TintMode::kMultiply, {128, 0, 0}},
           Case{glm::vec4(1, 1, 1, 0.5f), TintMode::kMultiply, {64, 64, 64}},
           Case{glm::vec4(1, 1, 1, 0), TintMode::kMultiply, {0, 0, 0}},
           Case{glm::vec4(0.5f, 0.5f, 0.5f, 1), TintMode::kDouble, {128, 128, 128}},
           Case{glm::vec4(1, 1, 1, 1), TintMode::kDouble, {255, 255, 255}},
           Case{glm::vec4(0.5f, 0.5f, 0.5f, 0.25f), TintMode::kDouble, {64, 64, 64}},
       }) {
    quad.material().color = c.color;
    quad.material().tint = c.tint;
    Frame();
    EXPECT_TRUE(Near(Rgb(50, 50), c.expected, 4))
        << "colour " << c.color.x << "," << c.color.w << " tint " << static_cast<int>(c.tint);
  }
}

TEST_F(RenderScene, TextureOffsetAndTilingRepeatTheTexture) {
  // Left half red, right half green; top half (in v) brighter.
  TexturePtr t = Texture::Solid(16, 16, kRed);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      glm::vec4 c = x < 8 ? kRed : kGreen;
      if (y >= 8) c *= glm::vec4(0.5f, 0.5f, 0.5f, 1);  // rows 8..15 are the bottom
      t->SetPixel(x, y, c);
    }
  }
  struct Case {
    glm::vec2 scale, offset;
    int x;  // on a row of the quad's upper half
    glm::ivec3 expected;
  };
  MeshRenderer& quad = Quad(glm::vec3(0), glm::vec2(8, 8), glm::vec4(1), t);  // pixels 10..90
  for (const Case& c : {
           Case{{1, 1}, {0, 0}, 25, {255, 0, 0}}, Case{{1, 1}, {0, 0}, 75, {0, 255, 0}},
           Case{{1, 1}, {0.5f, 0}, 25, {0, 255, 0}},  // shifted by half: the halves swap
           Case{{1, 1}, {0.5f, 0}, 75, {255, 0, 0}},
           Case{{2, 1}, {0, 0}, 15, {255, 0, 0}},  // two repeats: red green red green
           Case{{2, 1}, {0, 0}, 35, {0, 255, 0}}, Case{{2, 1}, {0, 0}, 55, {255, 0, 0}},
           Case{{2, 1}, {0, 0}, 85, {0, 255, 0}},
           Case{{0.5f, 1}, {0.5f, 0}, 15, {0, 255, 0}},  // frame 1 of a strip of 2
           Case{{0.5f, 1}, {0.5f, 0}, 85, {0, 255, 0}},
           Case{{1, 1}, {0, 0.5f}, 25, {128, 0, 0}},  // v runs up: the bottom half moves up
       }) {
    quad.material().mainTextureScale = c.scale;
    quad.material().mainTextureOffset = c.offset;
    Frame();
    EXPECT_TRUE(Near(Rgb(c.x, 30), c.expected, 6))
        << "scale " << c.scale.x << "," << c.scale.y << " offset " << c.offset.x << ","
        << c.offset.y << " x " << c.x;
  }
}

TEST(LargeTriangles, AQuadFarWiderThanTheScreenKeepsOneMappingAndNoHoles) {
  // A background layer as the battle draws it on a 1280 x 720 screen: red
  // rises with u across a wide texture, green is full everywhere. Both
  // triangles must agree on the mapping, and pieces cut to keep the software
  // renderer's sums in range must leave no pinholes between them.
  const glm::ivec2 screen(1280, 720);
  std::string error;
  std::unique_ptr<OffscreenTarget> target = OffscreenTarget::Create(screen, error);
  ASSERT_TRUE(target) << error;
  Engine engine;
  engine.Get<Renderer>().AttachTarget(target->renderer());
  GameObject& cam = engine.CreateObject("camera");
  cam.transform().setPosition(glm::vec3(0, 0, -10));
  Camera& camera = cam.AddComponent<Camera>();
  camera.setOrthographicSize(5.0f);  // 72 px per unit
  camera.setBackgroundColor(glm::vec4(0, 0, 0, 1));
  constexpr int kWide = 1024;
  TexturePtr t = Texture::Solid(kWide, 4, glm::vec4(1));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < kWide; ++x) t->SetPixel(x, y, glm::vec4(x / (kWide - 1.0f), 1, 0, 1));
  }
  GameObject& o = engine.CreateObject("layer");
  MeshRenderer& quad = o.AddComponent<MeshRenderer>(Mesh::Quad(glm::vec2(30, 10)),
                                                    Material::Make(t));  // 2160 x 720 px
  struct Case {
    float scale, offset;
  };
  for (const Case& c : {Case{1, 0}, Case{1, 0.3f}, Case{1, -0.7f}, Case{3, 0.55f}}) {
    quad.material().mainTextureScale = {c.scale, 1};
    quad.material().mainTextureOffset = {c.offset, 0};
    engine.RunFrame(1.0f / 60.0f);
    int holes = 0, off = 0;
    for (int y = 0; y < screen.y; ++y) {
      for (int x = 0; x < screen.x; ++x) {
        const glm::ivec4 p = target->Pixel(x, y);
        if (p.y < 250) ++holes;
        const float u = (x + 0.5f + 440.0f) / 2160.0f * c.scale + c.offset;
        const int red = static_cast<int>((u - std::floor(u)) * 255.0f + 0.5f);
        // Away from a repeat's edge, where rounding may pick either side.
        const int wrap = std::min(red, 255 - red);
        if (wrap > 8 && std::abs(p.x - red) > 8) ++off;
      }
    }
    EXPECT_EQ(holes, 0) << "scale " << c.scale << " offset " << c.offset;
    EXPECT_EQ(off, 0) << "scale " << c.scale << " offset " << c.offset;
  }
  engine.Get<Renderer>().DetachTarget();
}

TEST(LargeTriangles, AScaledPictureCoveringTheWindowIsCutIntoPiecesTheRendererCanMap) {
  // A menu backdrop scaled to 0.8 on a 1024 x 768 window, past every edge:
  // in its first frame the few-pixel pieces at the edges set the copies'
  // kind, so the window-sized middle goes as two triangles, which the
  // software renderer's sums cannot map (it read far outside the texture).
  const glm::ivec2 screen(1024, 768);
  std::string error;
  std::unique_ptr<OffscreenTarget> target = OffscreenTarget::Create(screen, error);
  ASSERT_TRUE(target) << error;
  Engine engine;
  AppConfig config;
  config.screenSize = screen;
  engine.SetApp(std::make_unique<AppServices>(config));
  engine.Get<Renderer>().AttachTarget(target->renderer());
  engine.CreateObject("camera").AddComponent<Camera>();
  constexpr int kWide = 2000;
  TexturePtr t = Texture::Solid(kWide, 1200, glm::vec4(1));
  for (int y = 0; y < 1200; ++y) {
    for (int x = 0; x < kWide; ++x) t->SetPixel(x, y, glm::vec4(x / (kWide - 1.0f), 1, 0, 1));
  }
  GameObject& o = engine.CreateObject("backdrop");
  o.transform().setPosition(glm::vec3(0.5f, 0.5f, 0));
  o.AddComponent<ScreenPicture>(t, Rect{-1000, -600, 2000, 1200})
      .setDesignScreen(glm::vec2(1280, 720));
  std::vector<RecordedBatch> batches;
  engine.Get<Renderer>().setRecording(&batches);
  engine.RunFrame(1.0f / 60.0f);
  engine.Get<Renderer>().setRecording(nullptr);
  for (const RecordedBatch& b : batches) {
    if (b.texture == nullptr) continue;
    int w = 0, h = 0;
    SDL_QueryTexture(b.texture, nullptr, nullptr, &w, &h);
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
      const SDL_FPoint p0 = b.vertices[static_cast<size_t>(b.indices[i])].position;
      const SDL_FPoint p1 = b.vertices[static_cast<size_t>(b.indices[i + 1])].position;
      const SDL_FPoint p2 = b.vertices[static_cast<size_t>(b.indices[i + 2])].position;
      const float cross = std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x));
      EXPECT_LE(cross * static_cast<float>(std::max(w, h)), 2147483648.0f / 8.0f)
          << "a triangle of " << cross / 2 << " pixels";
    }
  }
  // Drawn whole, red rising with the texture's x from 288 px left of the window.
  int off = 0;
  for (int y = 0; y < screen.y; y += 7) {
    for (int x = 0; x < screen.x; x += 7) {
      const glm::ivec4 p = target->Pixel(x, y);
      const int red = static_cast<int>((x + 288.5f) / 1600.0f * 255.0f + 0.5f);
      if (p.y < 250 || std::abs(p.x - red) > 3) ++off;
    }
  }
  EXPECT_EQ(off, 0);
  engine.Get<Renderer>().DetachTarget();
}

TEST_F(RenderScene, CameraSizeAndPositionFrameTheWorld) {
  Quad(glm::vec3(0), glm::vec2(2), kGreen);  // 20 px wide at size 5: x 40..60
  Frame();
  EXPECT_TRUE(Near(Rgb(35, 50), glm::ivec3(0)));
  EXPECT_TRUE(Near(Rgb(45, 50), glm::ivec3(0, 255, 0)));
  camera_->setOrthographicSize(2.5f);  // twice the zoom: x 30..70
  Frame();
  EXPECT_TRUE(Near(Rgb(35, 50), glm::ivec3(0, 255, 0)));
  EXPECT_TRUE(Near(Rgb(25, 50), glm::ivec3(0)));
  camera_->transform().setPosition(glm::vec3(1, 1, -10));  // the quad moves left and down
  Frame();
  EXPECT_TRUE(Near(Rgb(15, 75), glm::ivec3(0, 255, 0)));
  EXPECT_TRUE(Near(Rgb(55, 75), glm::ivec3(0)));
}

TEST_F(RenderScene, MaterialChangesStayOnTheirOwnRenderer) {
  auto shared = Material::Make(nullptr, kBlue);
  MeshRenderer& a = Quad(glm::vec3(-2.5f, 0, 0), glm::vec2(4), kBlue);
  MeshRenderer& b = Quad(glm::vec3(2.5f, 0, 0), glm::vec2(4), kBlue);
  a.setSharedMaterial(shared);
  b.setSharedMaterial(shared);
  a.SetColor(kRed);
  a.material().mainTextureOffset.x = 0.5f;
  Frame();
  EXPECT_TRUE(Near(Rgb(25, 50), glm::ivec3(255, 0, 0)));
  EXPECT_TRUE(Near(Rgb(75, 50), glm::ivec3(0, 0, 255)));
  EXPECT_EQ(shared->color, kBlue);
  EXPECT_EQ(shared->mainTextureOffset.x, 0.0f);
}

TEST_F(RenderScene, OneTextureAndBlendDrawsInOneCall) {
  TexturePtr t = Texture::Solid(8, 8, glm::vec4(1));
  auto shared = Material::Make(t);
  for (int i = 0; i < 200; ++i) {
    Quad(glm::vec3(-4.5f + (i % 10), -4.5f + (i / 10) % 10, static_cast<float>(i % 7)),
         glm::vec2(0.8f), glm::vec4(1))
        .setSharedMaterial(shared);
  }
  Frame();
  EXPECT_EQ(engine_.Get<Renderer>().lastFrameStats().drawCalls, 1);
  EXPECT_EQ(engine_.Get<Renderer>().lastFrameStats().triangles, 400);
}

TEST_F(RenderScene, DisabledAndRemovedRenderersAreNotDrawn) {
  MeshRenderer& quad = Quad(glm::vec3(0), glm::vec2(4), kRed);
  quad.setEnabled(false);
  Frame();
  EXPECT_TRUE(Near(Rgb(50, 50), glm::ivec3(0)));
  quad.setEnabled(true);
  quad.gameObject().SetActive(false);
  Frame();
  EXPECT_TRUE(Near(Rgb(50, 50), glm::ivec3(0)));
  quad.gameObject().SetActive(true);
  Frame();
  EXPECT_TRUE(Near(Rgb(50, 50), glm::ivec3(255, 0, 0)));
  engine_.Destroy(quad.gameObject());
  Frame();
  Frame();
  EXPECT_TRUE(Near(Rgb(50, 50), glm::ivec3(0)));
}

TEST_F(RenderScene, AMissingPictureIsLoggedAndDrawnAsACheckerboard) {
  log::SetQuiet(true);
  TexturePtr t = Texture::Load("/nonexistent/art/robot.png");
  log::SetQuiet(false);
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->isFallback());
  EXPECT_NE(log::Tail(1).find("/nonexistent/art/robot.png"), std::string::npos);
  camera_->setBackgroundColor(glm::vec4(0, 1, 0, 1));
  Quad(glm::vec3(0), glm::vec2(8), glm::vec4(1), t);
  Frame();
  glm::ivec3 c = Rgb(50, 50);
  EXPECT_TRUE(Near(c, glm::ivec3(255, 0, 255)) || Near(c, glm::ivec3(0))) << c.x << "," << c.y;
}

TEST_F(RenderScene, PolygonsAndStripsCoverTheirShape) {
  GameObject& o = engine_.CreateObject("L");
  // An L shape, concave, wound clockwise: the notch at the upper right stays empty.
  o.AddComponent<MeshRenderer>(Mesh::Polygon({{-3, -3}, {-3, 3}, {0, 3}, {0, 0}, {3, 0}, {3, -3}}),
                               Material::Make(nullptr, kRed));
  GameObject& s = engine_.CreateObject("strip");
  s.transform().setPosition(glm::vec3(0, 0, -1));
  s.AddComponent<MeshRenderer>(Mesh::Strip({{-4, 4}, {4, 4}}, 1.0f),
                               Material::Make(nullptr, kBlue));
  Frame();
  EXPECT_TRUE(Near(Rgb(35, 65), glm::ivec3(255, 0, 0)));
  EXPECT_TRUE(Near(Rgb(65, 65), glm::ivec3(255, 0, 0)));
  EXPECT_TRUE(Near(Rgb(65, 35), glm::ivec3(0)));
  EXPECT_TRUE(Near(Rgb(50, 10), glm::ivec3(0, 0, 255)));
  EXPECT_TRUE(Near(Rgb(50, 20), glm::ivec3(0)));
}

}  // namespace
}  // namespace dm
