// The battle as the game builds it, from a store unlike a fresh install's:
// every stored upgrade (the mech's armour and shield, both lines of every
// weapon) and the starting weapon's stored rounds show in the first frame.
// The expected values come from the content's tables (start + level x step),
// not from the code that fills them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle_ui/gui_manager.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "player/ammo_bar.h"
#include "player/player.h"
#include "scenes/battle_setup.h"
#include "screens/first_start.h"
#include "tests/scenes/test_content.h"
#include "tests/support/battle_probe.h"
#include "tests/support/class_wide_state.h"
#include "weapons/gun.h"
#include "weapons/weapon_records.h"

namespace dunmarch {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class BattleStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetClassWideState();
    dm::log::SetQuiet(true);
    RunFirstStart(engine_.store(), TestContent()->firstStart, 0);
    engine_.store().SetInt("RetardLookPlayTut", 1);
  }
  void TearDown() override {
    dm::log::SetQuiet(false);
    ResetClassWideState();
  }

  // Builds the first level's battle as the level select starts it and runs one frame.
  void StartBattle(std::shared_ptr<const GameContent> content = TestContent()) {
    dm::LaunchOptions options;
    options.level = 0;
    options.mode = 0;
    std::string error;
    ASSERT_TRUE(SetUpBattle(engine_, options, content, error)) << error;
    engine_.LoadSceneNow("maingame");
    engine_.RunFrame(kFrame);
    manager_ = BattleManagerOn(engine_.FindObject("GameManager"));
    mech_ = engine_.FindObject("Player")->GetComponent<Player>();
  }

  static const WeaponRecordContent& Record(int index) {
    return *TestContent()->weapons->Find(index);
  }
  // Level L of a line: the table's start plus L steps.
  static float Value(float start, float step, int level) {
    return start + static_cast<float>(level) * step;
  }

  dm::Engine engine_;
  BattleServices* manager_ = nullptr;
  Player* mech_ = nullptr;
};

// The second line's property, by the record's extendPropType.
float SecondLineValue(const Gun& gun, int type) {
  switch (type) {
    case 0:
      return gun.shootSpeed;
    case 1:
      return gun.cirtRate;
    case 2:
      return gun.radius;
    default:
      return gun.power;
  }
}

TEST_F(BattleStart, EveryStoredUpgradeHoldsFromTheFirstFrame) {
  dm::KeyValueStore& store = engine_.store();
  // Armour and shield at different levels, and each weapon's two lines at
  // levels no other key holds, so a level read from the wrong key shows.
  constexpr int kArmour = 3, kShield = 2;
  store.SetInt("gunUpgrade1Level0", kArmour);
  store.SetInt("gunUpgrade2Level0", kShield);
  struct Levels {
    int record, first, second;
  };
  const Levels weapons[] = {{1, 5, 1}, {2, 4, 7}, {3, 6, 0}, {4, 7, 4},
                            {5, 1, 8}, {6, 8, 6}, {7, 0, 9}};
  for (const Levels& w : weapons) {
    store.SetInt("gunUpgrade1Level" + std::to_string(w.record), w.first);
    store.SetInt("gunUpgrade2Level" + std::to_string(w.record), w.second);
  }
  StartBattle();
  ASSERT_NE(mech_, nullptr);

  const WeaponRecordContent& mech = Record(0);
  const float health = Value(mech.startProp1, mech.addProp1, kArmour);
  const float shield = Value(mech.startProp2, mech.addProp2, kShield);
  ASSERT_NE(health, Value(mech.startProp1, mech.addProp1, 0)) << "the tables must rise";
  EXPECT_FLOAT_EQ(mech_->maxHP, health);
  EXPECT_FLOAT_EQ(mech_->HP, health);
  EXPECT_FLOAT_EQ(mech_->maxShield, shield);
  EXPECT_FLOAT_EQ(mech_->shield, shield);

  const std::vector<MechSlot>& slots = TestContent()->mech->slots;
  ASSERT_EQ(mech_->gunSpt.size(), slots.size());
  for (const Levels& w : weapons) {
    const WeaponRecordContent& r = Record(w.record);
    const Gun* gun = nullptr;
    for (size_t i = 0; i < slots.size(); ++i) {
      if (slots[i].record == w.record) gun = mech_->gunSpt[i].get();
    }
    ASSERT_NE(gun, nullptr) << "no slot holds record " << w.record;
    EXPECT_FLOAT_EQ(gun->damage, Value(r.startProp1, r.addProp1, w.first)) << r.weaponName[0];
    if (r.gun.extendPropType < 0) continue;
    EXPECT_FLOAT_EQ(SecondLineValue(*gun, r.gun.extendPropType),
                    Value(r.startProp2, r.addProp2, w.second))
        << r.weaponName[0] << ", second line (type " << r.gun.extendPropType << ")";
  }
}

// The mech's "startSlot" is the weapon in hand, not a number of the code's
// (the shipped mech starts with slot 4), and set 0's weapon button shows it.
TEST_F(BattleStart, TheMechStartsWithTheSlotItsContentNames) {
  auto content = std::make_shared<GameContent>(*TestContent());
  auto mech = std::make_shared<MechContent>(*content->mech);
  mech->startSlot = 2;
  content->mech = mech;
  engine_.store().SetInt("controlType", 0);
  StartBattle(content);
  EXPECT_EQ(mech_->curGunIndex, 2);
  ASSERT_GT(mech_->gunGO.size(), 4u);
  EXPECT_TRUE(mech_->gunGO[2]->activeSelf());
  EXPECT_FALSE(mech_->gunGO[4]->activeSelf());
  const GuiManager* gui = engine_.FindObject("GuiManager")->GetComponent<GuiManager>();
  ASSERT_NE(gui->changeWeaponButGUI.get(), nullptr);
  ASSERT_NE(mech_->gunSpt[2]->hameIcon, mech_->gunSpt[4]->hameIcon);
  EXPECT_EQ(gui->changeWeaponButGUI->texture(), mech_->gunSpt[2]->hameIcon);
}

TEST_F(BattleStart, TheStartingWeaponShowsItsStoredAmmunitionAtOnce) {
  const int record = TestContent()->mech->slots[TestContent()->mech->startSlot].record;
  const float maxAmmo = static_cast<float>(Record(record).maxAmmo);
  ASSERT_GT(maxAmmo, 137.0f);
  struct Case {
    int stored;
    std::string text;
    float bar;  // fraction of the full bar
  };
  // A fresh install's unlimited marker, and a count no install starts with.
  for (const Case& c : {Case{-1, "", 0.99f}, Case{137, "137", 137.0f / maxAmmo}}) {
    SCOPED_TRACE(c.stored);
    engine_.UnloadScene();  // the last battle's end stores its rounds
    engine_.store().SetInt("gunAmmo" + std::to_string(record), c.stored);
    StartBattle();
    ASSERT_NE(AmmoTextOf(*manager_), nullptr);
    EXPECT_EQ(AmmoTextOf(*manager_)->text(), c.text);
    ammoBar* bar = AmmoBarOf(*manager_);
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->gameObject().transform().localScale().x, c.bar * bar->myMaxLength, 1e-4f);
  }
}

}  // namespace
}  // namespace dunmarch
