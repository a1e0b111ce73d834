// The art folder's pictures as scenes come and go: a large picture (the
// level map) that the next scene does not hold is let go with its scene and
// read again when a later scene asks for it; pictures the next scene holds,
// and small ones, stay without being read again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/textures.h"
#include "platform/ui/screen_picture.h"

namespace dm {
namespace {

constexpr const char* kLarge = "menu/map.png";
constexpr const char* kSmall = "menu/btn_back.png";

void Holding(Engine& engine, std::initializer_list<const char*> pictures) {
  for (const char* name : pictures) {
    GameObject& o = engine.CreateObject(name);
    o.AddComponent<ScreenPicture>(engine.Get<Textures>().Get(name), Rect{0, 0, 10, 10});
  }
}

TEST(Textures, ALargePictureTheNextSceneDoesNotHoldIsLetGoAndReadAgainWhenAsked) {
  Engine engine;
  engine.RegisterScene("map", [](Engine& e) { Holding(e, {kLarge, kSmall}); });
  engine.RegisterScene("shop", [](Engine& e) { Holding(e, {kSmall}); });
  engine.RegisterScene("map again", [](Engine& e) { Holding(e, {kLarge}); });
  Textures& art = engine.Get<Textures>();
  engine.LoadSceneNow("map");
  engine.RunFrame(1.0f / 60.0f);
  const std::weak_ptr<Texture> map = art.Get(kLarge), button = art.Get(kSmall);
  ASSERT_FALSE(map.expired());
  ASSERT_GT(static_cast<size_t>(map.lock()->width() * map.lock()->height() * 4),
            Textures::kLargeBytes);
  const int read = art.filesRead();
  EXPECT_EQ(read, 2);

  engine.LoadSceneNow("map again");  // the next scene holds the map: kept
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(map.expired());
  EXPECT_FALSE(button.expired()) << "a small picture is kept";
  EXPECT_EQ(art.filesRead(), read);

  engine.LoadSceneNow("shop");
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(map.expired()) << "the map outlives its scene";
  EXPECT_FALSE(button.expired());
  art.Get(kSmall);
  EXPECT_EQ(art.filesRead(), read);

  engine.LoadSceneNow("map");
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(art.filesRead(), read + 1) << "the map is read again";
  EXPECT_FALSE(art.Get(kLarge)->isFallback());
}

}  // namespace
}  // namespace dm
