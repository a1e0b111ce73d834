// The number keys take the weapons in the order the shop's strip shows them
// (key 1 the machine gun, the first weapon there), the wheel steps along the
// same order, and the desktop HUD shows the weapon in hand: its picture, its
// name and its rounds.
#include <gtest/gtest.h>

#include <string>

#include "battle_ui/weapon_in_hand.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "presentation/texture_controler.h"
#include "tests/battle_ui/real_battle.h"
#include "weapons/standard_weapon_data.h"

namespace dunmarch {
namespace {

using testing::RealBattle;

// Every weapon owned, each with its own count of rounds (record r holds
// 10 + r), so a weapon taken by the wrong key shows the wrong count.
void OwnEverything(dm::KeyValueStore& store) {
  for (int record = 1; record <= 7; ++record) {
    store.SetInt("gunHave" + std::to_string(record), 1);
    store.SetInt("gunAmmo" + std::to_string(record), record == 1 ? -1 : 10 + record);
  }
}

int RecordInHand(const RealBattle& b) {
  const Gun* gun = b.InHand();
  const StandardWeaponData* data = gun != nullptr ? gun->myStandardData.get() : nullptr;
  return data != nullptr ? data->index : -1;
}

TEST(WeaponKeys, EachNumberTakesTheWeaponAtThatPlaceInTheShop) {
  RealBattle b(GuiManager::kDesktopControls, OwnEverything);
  ASSERT_NE(b.mech, nullptr);
  ASSERT_EQ(RecordInHand(b), 1) << "the battle starts with the machine gun";
  // Key, then the record the shop shows at that place; pressed in an order
  // where a key that keeps the weapon in hand would be seen.
  const struct {
    const char* key;
    int record;
  } kCases[] = {{"2", 2}, {"1", 1}, {"5", 5}, {"7", 7}, {"3", 3}, {"6", 6}, {"4", 4}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("key ") + c.key);
    b.Play(std::string("0 key ") + c.key + "\n", 2);
    EXPECT_EQ(RecordInHand(b), c.record);
  }
}

TEST(WeaponKeys, TheWheelStepsInTheShopsOrderOverWeaponsNotOwned) {
  RealBattle b(GuiManager::kDesktopControls, [](dm::KeyValueStore& store) {
    OwnEverything(store);
    store.SetInt("gunHave3", 0);  // no sniper rifle
  });
  ASSERT_EQ(RecordInHand(b), 1);
  b.Play("0 key e\n", 2);
  EXPECT_EQ(RecordInHand(b), 2) << "after the machine gun comes the shotgun";
  b.Play("0 key e\n", 2);
  EXPECT_EQ(RecordInHand(b), 4) << "the sniper rifle is not owned: the laser";
  b.Play("0 key q\n", 2);
  EXPECT_EQ(RecordInHand(b), 2);
  b.Play("0 key q\n5 key q\n", 8);
  EXPECT_EQ(RecordInHand(b), 7) << "before the machine gun, round to the saw";
}

TEST(WeaponKeys, TheDesktopHudShowsTheWeaponInHandWithItsNameAndRounds) {
  RealBattle b(GuiManager::kDesktopControls, OwnEverything);
  dm::GameObject* set2 = b.engine.FindObject("hud_set2");
  ASSERT_NE(set2, nullptr);
  ASSERT_TRUE(set2->activeInHierarchy()) << "the desktop set's readout is shown";
  WeaponInHand* readout = set2->GetComponent<WeaponInHand>();
  ASSERT_NE(readout, nullptr);
  EXPECT_EQ(readout->nameText->text(), "MACHINE GUN");
  EXPECT_EQ(readout->roundsText->text(), "∞");
  b.Play("0 key 6\n", 2);
  const Gun* missile = b.InHand();
  ASSERT_NE(missile, nullptr);
  EXPECT_EQ(readout->nameText->text(), "MISSILE LAUNCHER");
  EXPECT_EQ(readout->roundsText->text(), "16");
  EXPECT_EQ(readout->icon->texture(), missile->hameIcon);
  EXPECT_NE(missile->hameIcon, nullptr);
}

// Set 0's weapon button shows the weapon in hand whichever way it came
// there: the number keys and the wheel as well as the panel.
TEST(WeaponKeys, SetZerosWeaponButtonShowsTheWeaponTakenByKeyOrWheel) {
  RealBattle b(0, OwnEverything);
  ASSERT_NE(b.gui->changeWeaponButGUI.get(), nullptr);
  const auto shown = [&b] { return b.gui->changeWeaponButGUI->texture(); };
  ASSERT_NE(b.InHand(), nullptr);
  EXPECT_EQ(shown(), b.InHand()->hameIcon)
      << "the battle starts with its button on the weapon in hand";
  const char* kScripts[] = {"0 key 2\n", "0 key 6\n", "0 key e\n", "0 key q\n0 key q\n",
                            "0 key 1\n"};
  for (const char* script : kScripts) {
    SCOPED_TRACE(script);
    const Gun* before = b.InHand();
    b.Play(script, 2);
    const Gun* now = b.InHand();
    ASSERT_NE(now, nullptr);
    ASSERT_NE(now, before) << "each step changes the weapon in hand";
    EXPECT_EQ(shown(), now->hameIcon);
    EXPECT_EQ(b.gui->changeWeaponButSpt->unPushedTexture[0], now->hameIcon);
    EXPECT_EQ(b.gui->changeWeaponButSpt->pushedTexture[0], now->selectIcon);
  }
}

TEST(WeaponKeys, TheTouchSetsKeepTheirOwnWeaponButtonAndNoReadout) {
  RealBattle b(0, OwnEverything);
  ASSERT_EQ(b.gui->controlButSets.size(), 3u);
  dm::GameObject* set2 = b.gui->controlButSets[2].get();
  ASSERT_NE(set2, nullptr);
  EXPECT_FALSE(set2->activeInHierarchy());
}

}  // namespace
}  // namespace dunmarch
