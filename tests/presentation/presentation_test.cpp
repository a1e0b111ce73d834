// The localised text and picture components: language choices, pressed
// faces counted in frames whatever the update order, scenery variants, the
// blinking and the fade-in.
#include <gtest/gtest.h>

#include <functional>

#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "presentation/change_texture.h"
#include "presentation/flash_gui.h"
#include "presentation/image_control.h"
#include "presentation/picture_fade_out.h"
#include "presentation/text_controler.h"
#include "presentation/texture_controler.h"

namespace dunmarch {
namespace {

// Checks the components that choose, swap or fade texts and pictures. They take their choice from
// GlobalData, which outlives a single test, so a test sets the language or scenery there before it
// builds the object, and the fixture resets it on both sides. Build fills in a component's fields
// before it wakes. The language choice is in place as soon as Build returns, while press counts,
// blinking and fading move on only as RunFrame is called.
constexpr float kFrame = 1.0f / 60.0f;

// The pixels don't matter: the tests compare texture pointers, and the name only tells the
// pictures apart for a reader.
dm::TexturePtr Picture(const char* name) {
  return dm::Texture::Solid(2, 2, glm::vec4(1.0f), name);
}

class Presentation : public ::testing::Test {
 protected:
  // Resetting before and after keeps a language or scenery set by one test from reaching the next,
  // here or in another suite.
  void SetUp() override { GlobalData::ResetAll(); }
  void TearDown() override { GlobalData::ResetAll(); }

  // Builds an object whose components wake once `setUp` has filled them in.
  dm::GameObject& Build(const char* name, const std::function<void(dm::GameObject&)>& setUp) {
    engine.BeginBatch();
    dm::GameObject& o = engine.CreateObject(name);
    setUp(o);
    engine.EndBatch();
    return o;
  }

  dm::Engine engine;
};

TEST_F(Presentation, TextControlerTakesFontSizeAndTextByLanguageAsItsFlagsSay) {
  struct Case {
    const char* name;
    int lang;
    bool multi;
    bool single;
    bool justText;
    dm::FontFace face;
    float scale;
    const char* text;
  };
  // With haveMutilLang, language 1 takes the second size and scale, and the expected face is the
  // CJK one although fontsMat names kSans; the scale is 2.0 x 0.6 = 1.2. The text changes only if
  // useSingleText is set too. justChangeTheStupidText swaps the text alone and keeps the authored
  // font and scale. With neither, useSingleText has no effect, as the last case shows.
  const Case cases[] = {
      {"multi-language, Chinese", 1, true, true, false, dm::FontFace::kCjk, 2.0f * 0.6f, "开始"},
      {"multi-language font, authored text", 1, true, false, false, dm::FontFace::kCjk, 1.2f,
       "authored"},
      {"text only, Chinese: authored font and scale", 1, false, false, true,
       dm::FontFace::kSansBold, 1.0f, "开始"},
      {"text only, English", 0, false, false, true, dm::FontFace::kSansBold, 1.0f, "Start"},
      {"nothing localised", 1, false, true, false, dm::FontFace::kSansBold, 1.0f, "authored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The language must be set before Build, because the component reads it while waking and no
    // frame runs before the checks.
    GlobalData::langType = c.lang;
    dm::ScreenText* text = nullptr;
    Build("label", [&](dm::GameObject& o) {
      text =
          &o.AddComponent<dm::ScreenText>("authored", dm::TextStyle{dm::FontFace::kSansBold, 30});
      TextControler& t = o.AddComponent<TextControler>();
      t.color = {0.9f, 0.8f, 0.1f, 1.0f};
      t.haveMutilLang = c.multi;
      t.useSingleText = c.single;
      t.justChangeTheStupidText = c.justText;
      t.fontsMat = {dm::TextStyle{dm::FontFace::kSans, 28, 2},
                    dm::TextStyle{dm::FontFace::kSans, 32}};
      t.fontsSize = {1.5f, 2.0f};
      t.fontsText = {"Start", "开始"};
    });
    EXPECT_EQ(text->style().face, c.face);
    EXPECT_FLOAT_EQ(text->scale(), c.scale);
    EXPECT_EQ(text->text(), c.text);
    // The component's own colour is applied in every case, even where nothing is localised.
    EXPECT_EQ(text->GetColor(), glm::vec4(0.9f, 0.8f, 0.1f, 1.0f));
    if (c.multi) {
      EXPECT_EQ(text->style().size, c.lang == 1 ? 32 : 28);
    }
  }
}

TEST_F(Presentation, TextureControlerShowsTheFaceOfItsLanguage) {
  const dm::TexturePtr authored = Picture("authored");
  const std::vector<dm::TexturePtr> up = {Picture("en"), Picture("zh")};
  const std::vector<dm::TexturePtr> down = {Picture("en pressed"), Picture("zh pressed")};
  GlobalData::langType = 1;
  dm::ScreenPicture* picture = nullptr;
  TextureControler* faces = nullptr;
  Build("button", [&](dm::GameObject& o) {
    picture = &o.AddComponent<dm::ScreenPicture>(authored, dm::Rect{});
    faces = &o.AddComponent<TextureControler>();
    faces->haveMutilLang = true;
    faces->unPushedTexture = up;
    faces->pushedTexture = down;
  });
  EXPECT_EQ(picture->texture(), up[1]);
  // The press swaps the picture inside the call, so no frame is needed before the check.
  faces->BePushed();
  EXPECT_EQ(picture->texture(), down[1]);
}

TEST_F(Presentation, ASingleLanguageButtonKeepsItsAuthoredPictureForBothFaces) {
  const dm::TexturePtr authored = Picture("authored");
  struct Case {
    const char* name;
    int defaultLang;
  };
  // A pressed face stored at index 0 would leave a button of language 1 blank.
  for (const Case& c : {Case{"default language 0", 0}, Case{"default language 1", 1}}) {
    SCOPED_TRACE(c.name);
    GlobalData::DefaultLang = c.defaultLang;
    // The game's language is set to the opposite of the default, so a component that wrongly read
    // it would show the wrong langIndex below.
    GlobalData::langType = 1 - c.defaultLang;  // ignored without haveMutilLang
    dm::ScreenPicture* picture = nullptr;
    TextureControler* faces = nullptr;
    Build("button", [&](dm::GameObject& o) {
      picture = &o.AddComponent<dm::ScreenPicture>(authored, dm::Rect{});
      faces = &o.AddComponent<TextureControler>();
    });
    EXPECT_EQ(faces->langIndex, c.defaultLang);
    // No face lists were given, so the component has to fill them from the authored picture when
    // it wakes. The use of at() makes a list too short for the index fail the test instead of
    // reading past its end.
    EXPECT_EQ(faces->pushedTexture.at(static_cast<size_t>(c.defaultLang)), authored);
    EXPECT_EQ(picture->texture(), authored);
    faces->BePushed();
    EXPECT_EQ(picture->texture(), authored);
    // Three frames outlast the two of a plain press, so the face the button returns to is checked
    // as well.
    for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame);
    EXPECT_EQ(picture->texture(), authored);
  }
}

// Presses from another component's update, made before or after the button
// counts down in the same frame.
class Presser : public dm::Component {
 public:
  // The button to press; it may be updated before or after this component in the same frame.
  dm::Ref<TextureControler> button;
  uint64_t atFrame = 0;
  std::vector<int> frames;  // one press per entry
  void Update() override {
    // The presses happen in one frame only, all in the same update, so the case decides how they
    // combine.
    if (engine().time().frameCount() != atFrame) return;
    for (const int n : frames) {
      // Zero stands for the call without an argument, so the button's own default count is tested.
      if (n == 0) {
        button->BePushed();
      } else {
        button->BePushed(n);
      }
    }
  }
};

TEST_F(Presentation, APressShowsThePressedFaceForItsFramesCountedFromTheLastPress) {
  struct Case {
    const char* name;
    std::vector<int> presses;  // 0: BePushed()
    int pressedFrames;
  };
  // A later press replaces the count and doesn't add to it: two plain presses give 2 frames, not
  // 4, and a plain press after one of 5 cuts it to 2.
  const Case cases[] = {
      {"one press", {0}, 2},
      {"twice in one frame", {0, 0}, 2},
      {"battle controls", {5}, 5},
      {"a long press replaced by a short one", {5, 0}, 2},
  };
  const dm::TexturePtr up = Picture("up");
  const dm::TexturePtr down = Picture("down");
  for (const Case& c : cases) {
    for (const bool presserFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (presserFirst ? ", presser updates first" : ", after"));
      dm::Engine e;
      e.RunFrame(kFrame);
      e.BeginBatch();
      dm::GameObject& o = e.CreateObject("button");
      // The order in which the two components are added sets their update order. A press made
      // before the button's own update in that frame must last as long as one made after it.
      Presser* presser = presserFirst ? &o.AddComponent<Presser>() : nullptr;
      dm::ScreenPicture& picture = o.AddComponent<dm::ScreenPicture>(up, dm::Rect{});
      TextureControler& faces = o.AddComponent<TextureControler>();
      faces.haveMutilLang = true;
      // One-entry lists are enough because the reset in SetUp leaves the language index at 0.
      faces.unPushedTexture = {up};
      faces.pushedTexture = {down};
      if (presser == nullptr) presser = &o.AddComponent<Presser>();
      presser->button = faces;
      // The first of the two frames is the one run just after the batch closes, and the second is
      // the loop's first. With a count of 1 here, the presses come in frame 3, where i is 0.
      presser->atFrame = e.time().frameCount() + 2;
      presser->frames = c.presses;
      e.EndBatch();
      e.RunFrame(kFrame);  // the first updates
      int shown = 0;
      for (int i = 0; i < 10; ++i) {
        e.RunFrame(kFrame);
        shown += picture.texture() == down ? 1 : 0;
        if (picture.texture() == down) {
          // The tally equals i + 1 only if each earlier frame showed the pressed face too. Shown
          // at i = 0 and again at i = 2, it would be 2 instead of 3.
          EXPECT_EQ(shown, i + 1) << "the pressed frames come first and in one run";
        }
      }
      EXPECT_EQ(shown, c.pressedFrames);
      EXPECT_EQ(picture.texture(), up);
    }
  }
}

TEST_F(Presentation, APressWhileThePressedFaceShowsRestartsTheCount) {
  const dm::TexturePtr up = Picture("up");
  const dm::TexturePtr down = Picture("down");
  dm::ScreenPicture* picture = nullptr;
  TextureControler* faces = nullptr;
  Build("button", [&](dm::GameObject& o) {
    picture = &o.AddComponent<dm::ScreenPicture>(up, dm::Rect{});
    faces = &o.AddComponent<TextureControler>();
    faces->haveMutilLang = true;
    faces->unPushedTexture = {up};
    faces->pushedTexture = {down};
  });
  engine.RunFrame(kFrame);
  faces->BePushed(5);
  // Four frames use up most of the first press. If the second press didn't restart the count, the
  // button would be released during the next four frames; if the two counts were added, it would
  // still be down after the fifth.
  for (int i = 0; i < 4; ++i) engine.RunFrame(kFrame);
  faces->BePushed(5);
  for (int i = 0; i < 4; ++i) engine.RunFrame(kFrame);
  EXPECT_EQ(picture->texture(), down);
  engine.RunFrame(kFrame);
  EXPECT_EQ(picture->texture(), up);
}

TEST_F(Presentation, ChangeTextureTakesTheSceneryPictureOrHidesWhereTheSceneryHasNone) {
  // There is a picture for index 1 too, although its entry in the have list is false: the flag
  // alone decides that the house is hidden.
  const std::array<dm::TexturePtr, 3> pictures = {Picture("v0"), Picture("v1"), Picture("v2")};
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE("scenery " + std::to_string(t));
    GlobalData::levelTextureType = t;
    dm::MeshRenderer* renderer = nullptr;
    dm::GameObject* child = nullptr;
    dm::GameObject& o = Build("house", [&](dm::GameObject& house) {
      renderer = &house.AddComponent<dm::MeshRenderer>(dm::Mesh::Quad({1, 1}, {0.5f, 0.5f}),
                                                       dm::Material::Make(Picture("authored")));
      child = &engine.CreateObject("roof", &house);
      ChangeTexture& change = house.AddComponent<ChangeTexture>();
      change.myRenderer = renderer;
      change.myTexture = pictures;
      change.have = {true, false, true};
    });
    engine.RunFrame(kFrame);
    if (t == 1) {
      EXPECT_FALSE(o.activeSelf());
      // The roof isn't switched off itself; it disappears because its parent is inactive.
      EXPECT_FALSE(child->activeInHierarchy());
    } else {
      EXPECT_TRUE(o.activeInHierarchy());
      EXPECT_EQ(renderer->material().mainTexture, pictures[static_cast<size_t>(t)]);
      EXPECT_EQ(o.GetComponent<ChangeTexture>(), nullptr) << "its work done, it removes itself";
    }
  }
}

TEST_F(Presentation, ImageControlShowsThePictureOfTheGamesLanguage) {
  const std::array<dm::TexturePtr, 2> sprites = {Picture("en"), Picture("zh")};
  for (const int lang : {0, 1}) {
    GlobalData::langType = lang;
    dm::ScreenPicture* image = nullptr;
    Build("logo", [&](dm::GameObject& o) {
      image = &o.AddComponent<dm::ScreenPicture>(Picture("authored"), dm::Rect{});
      o.AddComponent<ImageControl>().mySprites = sprites;
    });
    // Unlike the button and the text, this component has no flag to turn the language choice on,
    // and it has chosen by the time Build returns.
    EXPECT_EQ(image->texture(), sprites[static_cast<size_t>(lang)]);
  }
}

TEST_F(Presentation, FlashGuiBlinksOnATriangleWaveWithAOneSecondPeriod) {
  struct Case {
    float seconds;
    float alpha;
  };
  // Alpha follows the seconds up to 0.5 and then falls back to 0 at the full second. So 0.75 gives
  // 1 - 0.75 = 0.25, and 2.4 counts as 0.4 into its period.
  for (const Case& c : {Case{0.0f, 0.0f}, Case{0.25f, 0.25f}, Case{0.5f, 0.5f}, Case{0.75f, 0.25f},
                        Case{1.0f, 0.0f}, Case{2.4f, 0.4f}}) {
    EXPECT_NEAR(FlashGui::AlphaAt(c.seconds), c.alpha, 1e-5f) << c.seconds << " s";
  }
  dm::ScreenPicture* picture = nullptr;
  Build("warning", [&](dm::GameObject& o) {
    picture = &o.AddComponent<dm::ScreenPicture>(Picture("frame"), dm::Rect{});
    picture->SetColor({0.7f, 0.2f, 0.2f, 0.5f});
    o.AddComponent<FlashGui>().myGUI = picture;
  });
  // At 0.75 s the wave is on its way down, so a plain rising ramp would fail here. The authored
  // alpha of 0.5 is overwritten, while red, green and blue must stay.
  for (int i = 0; i < 45; ++i) engine.RunFrame(kFrame);  // 0.75 s into the scene
  EXPECT_NEAR(picture->color().w, 0.25f, 1e-3f);
  EXPECT_EQ(glm::vec3(picture->color()), glm::vec3(0.7f, 0.2f, 0.2f)) << "colour unchanged";
}

TEST_F(Presentation, PictureFadeOutFadesInAndStopsAtTheFirstValueOfHalfOrMore) {
  dm::ScreenPicture* picture = nullptr;
  PictureFadeOut* fade = nullptr;
  dm::GameObject& o = Build("title", [&](dm::GameObject& g) {
    picture = &g.AddComponent<dm::ScreenPicture>(Picture("title"), dm::Rect{});
    picture->SetColor({0.5f, 0.5f, 0.5f, 0.0f});
    fade = &g.AddComponent<PictureFadeOut>();
    fade->myTexture = picture;
  });
  // Alpha gains one per second, or 0.15 a frame. At 0.45 it is still below half, so one more step
  // takes it to 0.6, where it stays; it isn't pulled back to 0.5.
  const float expected[] = {0.15f, 0.3f, 0.45f, 0.6f, 0.6f, 0.6f};
  for (const float alpha : expected) {
    engine.RunFrame(0.15f);
    EXPECT_NEAR(picture->color().w, alpha, 1e-5f);
  }
  engine.time().setTimeScale(0.0f);  // game time stands still: so does the fade
  o.SetActive(false);
  // The call switches the inactive object on again and restarts the fade from zero alpha, even
  // with game time stopped. The rise then waits for the time scale to return, and the first
  // running frame brings it to 0.15.
  fade->FadeOut();
  EXPECT_TRUE(o.activeSelf());
  EXPECT_EQ(picture->color().w, 0.0f);
  engine.RunFrame(0.15f);
  EXPECT_EQ(picture->color().w, 0.0f);
  engine.time().setTimeScale(1.0f);
  engine.RunFrame(0.15f);
  EXPECT_NEAR(picture->color().w, 0.15f, 1e-5f);
}

}  // namespace
}  // namespace dunmarch
