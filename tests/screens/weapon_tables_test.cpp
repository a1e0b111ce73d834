// The shop's price and value tables, filled from a start and a step.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "weapons/standard_weapon_data.h"
#include "weapons/weapon_price_change_lite.h"
#include "weapons/weapon_prop_change_lite.h"

namespace dunmarch {
namespace {

// Checks that the two table fillers compute each level as start plus step times level, with the
// length taken from the price tables already in the record. SetLevels therefore has to size those
// tables before Fill is called, and its 7s show which entries a filler left alone. The last test
// lets the engine do the filling, at the end of a creation batch.
void SetLevels(StandardWeaponData& d, size_t levels) {
  d.firstUpgradePrice.assign(levels, glm::vec2(7.0f, 7.0f));
  d.secondUpgradePrice.assign(levels, glm::vec2(7.0f, 7.0f));
}

TEST(WeaponPriceChangeLite, FillsBothLinesFromTheStartAndStepAndKeepsTheStartingLevel) {
  struct Case {
    int cantUseMoney;
    int firstGemOnly;  // the first level sold for gems only, 10 for none
  };
  // The table's last level is 9, so a limit of 10 leaves a money price everywhere and a limit of 1
  // leaves none on a level that can be bought.
  for (Case c : {Case{10, 10}, Case{7, 7}, Case{1, 1}}) {
    StandardWeaponData d;
    SetLevels(d, 10);
    WeaponPriceChangeLite lite;
    lite.startPrice = {100, 2};
    lite.addPrice = {50, 1};
    lite.fromThisLevelCantUseMoney = c.cantUseMoney;
    lite.Fill(d);
    for (const std::vector<glm::vec2>* line : {&d.firstUpgradePrice, &d.secondUpgradePrice}) {
      EXPECT_EQ((*line)[0], glm::vec2(7, 7));  // never bought
      for (int l = 1; l < 10; ++l) {
        // With the limit at 7, level 6 costs 100 + 50 * 6 = 400 money or 8 gems, and level 7 has
        // -1 for money and costs 9 gems.
        const float money = l >= c.firstGemOnly ? -1.0f : 100.0f + 50.0f * static_cast<float>(l);
        EXPECT_EQ((*line)[static_cast<size_t>(l)], glm::vec2(money, 2.0f + static_cast<float>(l)))
            << "level " << l << " with gem-only from " << c.cantUseMoney;
      }
    }
  }
}

TEST(WeaponPropChangeLite, ValuesAndTextsFollowEachLinesPriceTable) {
  StandardWeaponData d;
  SetLevels(d, 10);
  // The lines now differ in length, so a filler that used one length for both would fail the size
  // checks below.
  d.secondUpgradePrice.resize(4);
  WeaponPropChangeLite lite;
  lite.startProp1 = 10.0f;
  lite.addProp1 = 2.5f;
  lite.str12 = "%";
  lite.startProp2 = 0.12f;
  lite.addProp2 = -0.01f;
  lite.str21 = "every ";
  lite.str22 = " s";
  lite.Fill(d);
  ASSERT_EQ(d.newFirstProp.size(), 10u);
  ASSERT_EQ(d.firstUpgradeInfo.size(), 10u);
  // Unlike the prices, the values start at level 0: level 3 is 10 + 2.5 * 3 = 17.5.
  EXPECT_FLOAT_EQ(d.newFirstProp[3], 17.5f);
  EXPECT_EQ(d.firstUpgradeInfo[3], "17.5%");
  // A whole value is written without a decimal point.
  EXPECT_EQ(d.firstUpgradeInfo[4], "20%");
  ASSERT_EQ(d.newSecondProp.size(), 4u);
  EXPECT_EQ(d.secondUpgradeInfo[0], "every 0.12 s");
  // 0.12 - 0.01 * 3 = 0.09; a negative step counts down.
  EXPECT_EQ(d.secondUpgradeInfo[3], "every 0.09 s");
}

TEST(WeaponTables, FillWhenTheirObjectIsCreated) {
  dm::Engine engine;
  dm::GameObject& o = engine.CreateObject("record");
  // The batch holds the filling back until EndBatch, so the targets and start values set after
  // AddComponent still count.
  engine.BeginBatch();
  StandardWeaponData& d = o.AddComponent<StandardWeaponData>();
  d.firstUpgradePrice.assign(3, glm::vec2(0.0f));
  d.secondUpgradePrice.assign(3, glm::vec2(0.0f));
  WeaponPriceChangeLite& prices = o.AddComponent<WeaponPriceChangeLite>();
  prices.changeTarget = &d;
  prices.startPrice = {10, 1};
  WeaponPropChangeLite& values = o.AddComponent<WeaponPropChangeLite>();
  values.changeTarget = &d;
  values.startProp1 = 5.0f;
  EXPECT_TRUE(d.newFirstProp.empty());
  engine.EndBatch();
  // No step was set and it counts as zero, so level 2 has the start price itself.
  EXPECT_EQ(d.firstUpgradePrice[2], glm::vec2(10, 1));
  EXPECT_EQ(d.newFirstProp, std::vector<float>(3, 5.0f));
}

}  // namespace
}  // namespace dunmarch
