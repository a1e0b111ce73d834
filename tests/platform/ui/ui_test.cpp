// Screen pictures and texts above the world, Chinese text, and the
// immediate-mode buttons, drawn off-screen and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/app/app_services.h"
#include "platform/ui/gui.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "platform/ui/text_cache.h"
#include "tests/platform/render/render_fixture.h"

namespace dm {
namespace {

using testing::Near;
using UiScreen = testing::OffscreenScene;

// Drives the engine's screen-space drawing off-screen: each test adds objects or renders text,
// calls Frame() where a picture is needed, then checks pixels or component state. Two vertical
// directions meet here. Rgb() rows and button rectangles count down from the top, while picture
// and text rectangles, hit tests and pointer events count up from the bottom. Input has to be
// pushed before the Frame() that should see it.
int OpaquePixels(const Texture& t) {
  int n = 0;
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) n += t.GetPixel(x, y).w > 0.5f ? 1 : 0;
  }
  return n;
}

// The object's position is a fraction of the screen, and the inset adds pixels to it: x = 1 with
// inset -30 on a 100-pixel screen starts at 70. Position z orders overlapping pictures, smaller z
// on top.
ScreenPicture& Picture(Engine& engine, glm::vec3 at, const Rect& inset, TexturePtr texture) {
  GameObject& o = engine.CreateObject("picture");
  o.transform().setPosition(at);
  return o.AddComponent<ScreenPicture>(std::move(texture), inset);
}

TEST_F(UiScreen, PicturesArePlacedByScreenFractionAndInsetFromTheLowerLeft) {
  TexturePtr white = Texture::Solid(4, 4, glm::vec4(1));
  // Anchored to the lower-right corner: x 70..90, y 10..30 up from the bottom.
  ScreenPicture& p = Picture(engine_, glm::vec3(1, 0, 0), Rect{-30, 10, 20, 20}, white);
  // 0.5 is the neutral tint, so the white texture should still read back as 255.
  p.SetColor(glm::vec4(0.5f));
  Frame();
  EXPECT_EQ(p.GetScreenRect(), (Rect{70, 10, 20, 20}));
  EXPECT_TRUE(p.HitTest(glm::vec2(75, 15)));
  // 85 up from the bottom is 15 down from the top, so this would hit if the test measured y the
  // wrong way.
  EXPECT_FALSE(p.HitTest(glm::vec2(75, 85)));
  EXPECT_TRUE(Near(Rgb(80, 80), glm::ivec3(255)));  // top-left row 80 is 20 up from the bottom
  EXPECT_TRUE(Near(Rgb(80, 20), glm::ivec3(0)));
  EXPECT_TRUE(Near(Rgb(60, 80), glm::ivec3(0)));
}

TEST_F(UiScreen, HalfIsTheNeutralColourAndTheFullAlpha) {
  struct Case {
    glm::vec4 color;
    glm::ivec3 expected;  // a mid-grey picture over black
  };
  TexturePtr grey = Texture::Solid(4, 4, glm::vec4(0.5f, 0.5f, 0.5f, 1));
  ScreenPicture& p = Picture(engine_, glm::vec3(0), Rect{0, 0, 100, 100}, grey);
  // The tint is doubled before it multiplies the texture, colour and alpha alike. Grey 0.5 with
  // tint 0.5 stays 0.5, about 128, and tint 1 gives 255. Alpha 0.25 becomes one half, which blends
  // 128 over black to 64.
  for (const Case& c :
       {Case{{0.5f, 0.5f, 0.5f, 0.5f}, {128, 128, 128}}, Case{{1, 1, 1, 0.5f}, {255, 255, 255}},
        Case{{0.5f, 0, 0, 0.5f}, {128, 0, 0}}, Case{{0.5f, 0.5f, 0.5f, 0.25f}, {64, 64, 64}},
        Case{{0.5f, 0.5f, 0.5f, 0}, {0, 0, 0}}}) {
    p.SetColor(c.color);
    Frame();
    EXPECT_TRUE(Near(Rgb(50, 50), c.expected, 4)) << c.color.x << " " << c.color.w;
  }
}

TEST_F(UiScreen, ScreenLayerCoversTheWorldAndNearerPicturesCoverFarther) {
  Quad(glm::vec3(0, 0, -5), glm::vec2(10), glm::vec4(1, 0, 0, 1));
  TexturePtr green = Texture::Solid(4, 4, glm::vec4(0, 1, 0, 1));
  TexturePtr blue = Texture::Solid(4, 4, glm::vec4(0, 0, 1, 1));
  Picture(engine_, glm::vec3(0, 0, 1), Rect{0, 0, 60, 100}, green);
  // Blue is created last yet must lose the overlap at x 40..60, which shows that depth decides and
  // not the order of creation.
  Picture(engine_, glm::vec3(0, 0, 3), Rect{40, 0, 60, 100}, blue);  // farther: under green
  Frame();
  EXPECT_TRUE(Near(Rgb(20, 50), glm::ivec3(0, 255, 0)));
  EXPECT_TRUE(Near(Rgb(50, 50), glm::ivec3(0, 255, 0)));
  EXPECT_TRUE(Near(Rgb(80, 50), glm::ivec3(0, 0, 255)));
}

TEST_F(UiScreen, ChineseTextDrawsInTheCjkFace) {
  TextCache& text = engine_.Get<TextCache>();
  TextStyle style;
  style.size = 24;
  TexturePtr chinese = text.Render("击毁敌机 12 / 30", style);
  // A null texture has to end the test here, because the lines below dereference it.
  ASSERT_TRUE(chinese) << "no CJK font found at " << TextCache::FontPath(FontFace::kCjk);
  EXPECT_EQ(text.FaceFor("击毁敌机", FontFace::kSans), FontFace::kCjk);
  EXPECT_EQ(text.FaceFor("Kills: 12", FontFace::kSans), FontFace::kSans);
  // Four characters at size 24 alone must take more than 80 pixels, before the digits are counted.
  EXPECT_GT(chinese->width(), 4 * 20);
  // A font without the glyphs would draw empty boxes: real strokes cover far more.
  EXPECT_GT(OpaquePixels(*chinese), 300);
  // Compares pointers, not pixels: the same string and style must return the same texture.
  EXPECT_EQ(text.Render("击毁敌机 12 / 30", style), chinese);  // cached
  style.outline = 2;
  TexturePtr outlined = text.Render("击毁敌机 12 / 30", style);
  EXPECT_NE(outlined, chinese);
  // An outline of 2 adds 2 pixels on both the left and the right, 4 in all.
  EXPECT_EQ(outlined->width(), chinese->width() + 4);
}

// Whether every opaque pixel of `outlined` lies within `reach` of an opaque
// pixel of `fill`, drawn `offset` in from the outlined picture's corner.
bool OutlineHugsFill(const Texture& outlined, const Texture& fill, int offset, int reach) {
  for (int y = 0; y < outlined.height(); ++y) {
    for (int x = 0; x < outlined.width(); ++x) {
      // The outlined picture must be over half opaque to count, while the fill counts from 0.1, so
      // the soft edges of its glyphs are accepted as fill.
      if (outlined.GetPixel(x, y).w <= 0.5f) continue;
      bool near = false;
      for (int dy = -reach; dy <= reach && !near; ++dy) {
        for (int dx = -reach; dx <= reach && !near; ++dx) {
          // Subtracting the offset turns outlined coordinates into fill coordinates, since the
          // outline pushes the text in by its own width.
          const int fx = x - offset + dx;
          const int fy = y - offset + dy;
          // The bounds are tested first, so GetPixel is not asked for a pixel outside the fill
          // near the borders.
          near = fx >= 0 && fy >= 0 && fx < fill.width() && fy < fill.height() &&
                 fill.GetPixel(fx, fy).w > 0.1f;
        }
      }
      if (!near) return false;
    }
  }
  return true;
}

// The outline's glyphs are wider than the fill's: wrapped on its own it
// would break a line earlier and draw a ghost of the last word beside it.
TEST_F(UiScreen, WrappedTextBreaksItsOutlineWhereItBreaksItsFill) {
  TextCache& text = engine_.Get<TextCache>();
  const char* sentence =
      "Your walking fortress. Thicker armor lets it take more hits; a stronger shield soaks "
      "damage first and recovers on its own.";
  for (int size : {10, 19}) {
    TextStyle style;
    style.size = size;
    // The width grows with the size so that the sentence wraps at both: 415 pixels at size 10, 788
    // at size 19 after integer division.
    style.wrapWidth = size * 415 / 10;
    TexturePtr plain = text.Render(sentence, style);
    ASSERT_TRUE(plain);
    // Both sizes come out as an outline of 1, which makes the reach below 3 pixels. A word wrapped
    // onto another line would lie much farther from its fill.
    style.outline = std::max(1, size / 10);
    TexturePtr outlined = text.Render(sentence, style);
    ASSERT_TRUE(outlined);
    EXPECT_TRUE(OutlineHugsFill(*outlined, *plain, style.outline, 2 * style.outline + 1))
        << "size " << size << ": the outline broke its lines elsewhere";
  }
}

TEST_F(UiScreen, ScreenTextIsAnchoredAndTinted) {
  GameObject& o = engine_.CreateObject("text");
  o.transform().setPosition(glm::vec3(0.5f, 0.5f, 0));
  auto& t = o.AddComponent<ScreenText>("敌", TextStyle{FontFace::kSansBold, 40});
  t.setAnchor(TextAnchor::kMiddleCenter);
  t.SetColor(glm::vec4(1, 1, 0, 1));
  Frame();
  Rect r = t.GetScreenRect();
  EXPECT_NEAR(r.center().x, 50.0f, 1.0f);
  EXPECT_NEAR(r.center().y, 50.0f, 1.0f);
  int yellow = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      glm::ivec3 c = Rgb(x, y);
      if (c.x > 200 && c.y > 200 && c.z < 40) ++yellow;
      // Every pixel outside the reported rectangle must be exactly black. Rows are flipped with
      // kSize - 1 - y because the rectangle counts up from the bottom.
      EXPECT_TRUE(r.Contains(glm::vec2(x, kSize - 1 - y)) || c == glm::ivec3(0));
    }
  }
  EXPECT_GT(yellow, 60);
}

// Records the button's answer in every frame.
class Clicker : public Component {
 public:
  // Not owned. It must be set before the first frame and stay valid while the component can still
  // run, because OnGUI writes through it unchecked.
  std::vector<bool>* clicks = nullptr;
  void OnGUI() override {
    clicks->push_back(engine().Get<Gui>().Button(Rect{10, 10, 40, 30}, "Go"));
  }
};

TEST_F(UiScreen, ButtonsClickOnReleaseOverThemWhenThePressBeganThere) {
  // The button spans x 10..50 and y 10..40 from the top: 60..90 up from the bottom.
  const glm::vec2 inside(20, 80), outside(80, 20);
  struct Case {
    glm::vec2 down, up;
    bool clicks;
  };
  for (const Case& c :
       {Case{inside, inside, true}, Case{outside, inside, false}, Case{inside, outside, false}}) {
    std::vector<bool> clicks;
    GameObject& o = engine_.CreateObject("panel");
    o.AddComponent<Clicker>().clicks = &clicks;
    engine_.input().Push({InputEvent::Kind::kMouseDown, 0, c.down, ""});
    Frame();
    engine_.input().Push({InputEvent::Kind::kMouseMove, 0, c.up, ""});
    Frame();
    engine_.input().Push({InputEvent::Kind::kMouseUp, 0, c.up, ""});
    Frame();
    Frame();
    // One answer per frame: press, move, release, idle. Only the release may report a click, and
    // the idle frame shows that it is not reported twice.
    EXPECT_EQ(clicks, (std::vector<bool>{false, false, c.clicks, false}))
        << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
    // The panel has to go before this case's vector does, or its Clicker would keep writing to it
    // during the next case.
    engine_.Destroy(o);
    Frame();
  }
}

TEST_F(UiScreen, TheInterfaceDrawsOnlyInFramesThatCallIt) {
  std::vector<bool> clicks;
  GameObject& o = engine_.CreateObject("panel");
  o.AddComponent<Clicker>().clicks = &clicks;
  Frame();
  // The middle of the button, in rows from the top like the button's own rectangle, so no flip is
  // needed.
  EXPECT_FALSE(Near(Rgb(30, 25), glm::ivec3(0)));
  o.SetActive(false);
  Frame();
  EXPECT_TRUE(Near(Rgb(30, 25), glm::ivec3(0)));
}

}  // namespace
}  // namespace dm
