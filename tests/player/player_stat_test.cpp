// The health and shield bars keep their left edge and never go negative;
// the shield frame pulses while the shield is empty; the ammo bar clamps.
#include <gtest/gtest.h>

#include "platform/app/app_services.h"
#include "platform/ui/screen_picture.h"
#include "player/ammo_bar.h"
#include "player/player_stat.h"
#include "tests/player/mech_fixture.h"

namespace dunmarch {
namespace {

// Checks that PlayerStat and ammoBar turn the mech's values into bars on the screen. SetUp makes
// two bar pictures and a frame picture, hands them to a PlayerStat inside a batch, and passes that
// PlayerStat to Build with the mech. A test then writes HP or shield straight into the player and
// calls ReNewGUI, which works out the widths and the low-shield state, before it reads the
// pictures back. Both maxima are 100, so a value is also its percentage. The ammo bar tests make
// their own objects and need only the engine.
class PlayerStatTest : public MechFixture {
 protected:
  // A bar anchored to the upper-left corner, 200 pixels wide.
  dm::ScreenPicture& Bar(const char* name) {
    dm::GameObject& o = engine->CreateObject(name);
    o.transform().setPosition({0, 1, 0});
    return o.AddComponent<dm::ScreenPicture>(nullptr, dm::Rect{60, -50, 200, 12});
  }
  void SetUp() override {
    MechFixture::SetUp();
    hp = &Bar("hp");
    sh = &Bar("shield");
    frame = &engine->CreateObject("frame").AddComponent<dm::ScreenPicture>();
    dm::GameObject& o = engine->CreateObject("stat");
    // The batch holds back PlayerStat's Awake until its pictures and colours are set; otherwise it
    // would wake before they are there.
    engine->BeginBatch();
    stat = &o.AddComponent<PlayerStat>();
    stat->HPbar = hp;
    stat->shieldBar = sh;
    stat->shieldRect = frame;
    stat->shieldRectColor1 = {0.5f, 0.5f, 0.5f, 0.5f};
    stat->shieldRectColor2 = {1.0f, 0.2f, 0.2f, 0.5f};
    engine->EndBatch();
    Build(nullptr, stat);
    player->maxHP = player->maxShield = 100.0f;
  }
  float Left(const dm::ScreenPicture& p) const { return p.GetScreenRect().x; }
  float Width(const dm::ScreenPicture& p) const { return p.GetScreenRect().width; }

  dm::ScreenPicture* hp = nullptr;
  dm::ScreenPicture* sh = nullptr;
  dm::ScreenPicture* frame = nullptr;
  PlayerStat* stat = nullptr;
};

// At 25 of 100 the 200-pixel bar is 200 x 0.25 = 50 pixels wide, and its left edge stays at 60.
TEST_F(PlayerStatTest, BarsShrinkTowardTheirLeftEdgeAndHealthNeverGoesNegative) {
  player->HP = 100;
  stat->ReNewGUI();
  EXPECT_NEAR(Left(*hp), 60.0f, 0.01f);
  EXPECT_NEAR(Width(*hp), 200.0f, 0.01f);
  player->HP = 25;
  player->shield = 50;
  stat->ReNewGUI();
  EXPECT_NEAR(Width(*hp), 50.0f, 0.01f);
  EXPECT_NEAR(Left(*hp), 60.0f, 0.01f);
  EXPECT_NEAR(Width(*sh), 100.0f, 0.01f);
  EXPECT_NEAR(Left(*sh), 60.0f, 0.01f);
  player->HP = -40;  // an overkill hit
  stat->ReNewGUI();
  EXPECT_EQ(Width(*hp), 0.0f);
  EXPECT_NEAR(Left(*hp), 60.0f, 0.01f);
}

TEST_F(PlayerStatTest, AnEmptyShieldPulsesTheFrameUntilTheShieldReturns) {
  player->shield = 0;
  player->shieldRecDelay = 100.0f;  // no regrowth during the test
  stat->ReNewGUI();
  EXPECT_TRUE(stat->lowShield);
  Frames(10);
  EXPECT_NE(frame->color(), stat->shieldRectColor1);
  const glm::vec4 paused = frame->color();
  engine->time().setTimeScale(0.0f);
  Frames(5);
  EXPECT_EQ(frame->color(), paused);  // game time stands still, so does the pulse
  engine->time().setTimeScale(1.0f);
  // One point of shield is enough to end the pulse, and ReNewGUI puts the resting colour back at
  // once, with no frame run in between.
  player->shield = 1;
  stat->ReNewGUI();
  EXPECT_FALSE(stat->lowShield);
  EXPECT_EQ(frame->color(), stat->shieldRectColor1);
}

TEST_F(PlayerStatTest, TheAmmoBarClampsTheFractionToAFullOrEmptyBar) {
  dm::GameObject& o = engine->CreateObject("ammo");
  o.AddComponent<dm::ScreenPicture>(nullptr, dm::Rect{0, 0, 100, 8});
  ammoBar& bar = o.AddComponent<ammoBar>();
  struct Case {
    float rate, scale;
  };
  for (Case c : {Case{1.5f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.5f, 0.5f}}) {
    bar.SetScale(c.rate);
    EXPECT_FLOAT_EQ(o.transform().localScale().x, c.scale * bar.myMaxLength) << c.rate;
  }
}

TEST_F(PlayerStatTest, AnAmmoBarSetWhileItsSceneIsBuiltStillShrinksItsPicture) {
  engine->BeginBatch();  // as a scene builder runs: Awake waits for the batch to close
  dm::GameObject& o = engine->CreateObject("ammo");
  dm::ScreenPicture& picture = o.AddComponent<dm::ScreenPicture>(nullptr, dm::Rect{0, 0, 100, 8});
  ammoBar& bar = o.AddComponent<ammoBar>();
  bar.myMaxLength = 1.0f;
  bar.SetScale(0.25f);
  engine->EndBatch();
  // The quarter set before Awake must still act on the authored width: 100 x 0.25 = 25 pixels. The
  // return to 100 below shows that the full width, not the shrunken one, is kept as the base.
  EXPECT_FLOAT_EQ(picture.pixelInset().width, 25.0f);
  bar.SetScale(1.0f);
  EXPECT_FLOAT_EQ(picture.pixelInset().width, 100.0f);
}

}  // namespace
}  // namespace dunmarch
