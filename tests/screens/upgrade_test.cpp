// The weapon shop driven by mouse clicks and drags: each purchase with
// enough and too little money or gems, at the last level of a line, the
// refusal that changes nothing but saves, unlocks by gems and by level, the
// working copy written back, and the strip's selection while dragging, at
// both ends and with the wheel.
#include <gtest/gtest.h>

#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/animation/animation.h"
#include "screens/upgrade_manager.h"
#include "screens/weapon_icon.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/stored_extremes.h"
#include "weapons/standard_weapon_data.h"

namespace dunmarch {
namespace {

using testing::Art;
using testing::ScreenFixture;

// Drives the shop screen from outside: a scene built in code holds five weapon records, and
// clicks, drags and wheel turns reach the screen through the engine's frames. The shop reads
// money, gems, levels and ammunition from the store when it opens and then works on its own copy,
// so a test fills the store first, calls Open, picks a weapon with Select and clicks. Results are
// looked for in the shop's fields at once and in the store after quitting. The last test checks
// the arithmetic of the strip's icons without an engine.
class UpgradeTest : public ScreenFixture {
 protected:
  // Weapon 0: three levels per line, the second line's top level gem-only.
  // Weapon 1: the machine gun (unlimited). Weapon 2: ammunition for sale.
  // Weapon 3: unlocked by level 1 or 150 gems. Weapon 4: by gems only.
  StandardWeaponData& Record(dm::GameObject& parent, int index) {
    StandardWeaponData& d = engine()
                                .CreateObject("record" + std::to_string(index), &parent)
                                .AddComponent<StandardWeaponData>();
    d.index = index;
    d.weaponName = {"Weapon " + std::to_string(index), "武器"};
    d.firstUpgradeName = {"Damage", "伤害"};
    d.secondUpgradeName = {"Rate", "射速"};
    d.weaponInfo = {"info", "说明"};
    // Weapon 1 fires while held, weapon 2 once per press; the rest say nothing.
    d.fireMode = index == 1 ? 1 : (index == 2 ? 2 : 0);
    // Each pair is money, then gems, and entry n is the price of going from level n - 1 to n. From
    // level 0 the first line therefore costs 100 money or 2 gems, and entry 0 is not charged.
    d.firstUpgradePrice = {{0, 0}, {100, 2}, {250, 5}};
    // The -1 marks a level without a money price; it is not an amount to subtract.
    d.secondUpgradePrice = {{0, 0}, {50, 1}, {-1, 4}};
    d.firstUpgradeInfo = {"10", "12", "14"};
    d.secondUpgradeInfo = {"1", "2", "3"};
    // Weapon 2 holds 60 rounds and gains 20 for 300 money, so a purchase at 10 gives 30 and one at
    // 50 is cut to 60.
    d.maxAmmo = index == 1 ? 300 : (index == 2 ? 60 : 0);
    d.ammoPrice = 300;
    d.ammoAmount = 20;
    // The pair is the level that opens the weapon, -1 for none, and its price in gems.
    d.unlockNeed =
        index == 3 ? glm::vec2(1, 150) : (index == 4 ? glm::vec2(-1, 50) : glm::vec2(-1, 0));
    // The index is part of the art's name, so a test can tell from a texture's name whether the
    // open or the locked picture is shown.
    d.icon = Art("icon" + std::to_string(index));
    d.lockIcon = {Art("locked" + std::to_string(index)), Art("locked_zh")};
    return d;
  }

  // The builder writes through a reference to a local, so the scene has to be built before this
  // returns, which LoadSceneNow does. The list of loaded scenes is then cleared, so that later
  // checks see just what the shop itself asks for, and one frame runs before the shop's fields are
  // read.
  UpgradeManager& Open() {
    UpgradeManager* opened = nullptr;
    engine().RegisterScene("upgrade_here", [&](dm::Engine&) { opened = &Build(); });
    engine().LoadSceneNow("upgrade_here");
    loaded_.clear();
    Frame();
    return *opened;
  }

  // Records are made first and handed over in index order, so a weapon's place in gunData equals
  // its own index. The object names matter as well: the purchase tests find their buttons by them.
  UpgradeManager& Build() {
    dm::GameObject& records = Group("records");
    std::vector<StandardWeaponData*> data;
    for (int i = 0; i < 5; ++i) data.push_back(&Record(records, i));
    UpgradeManager& u = engine().CreateObject("shop").AddComponent<UpgradeManager>();
    for (StandardWeaponData* d : data) u.gunData.push_back(d);
    LevelDiffData level1;
    level1.levelName = {"Ashen Ridge", "灰烬山脊"};
    // Entry 0 stays blank because an unlock level is used as the index here: weapon 3 needs level
    // 1 and must find Ashen Ridge.
    u.levelData = {LevelDiffData{}, level1};
    dm::GameObject& have = Group("have");
    dm::GameObject& none = Group("none");
    dm::GameObject& tips = Group("tips");
    // Hidden from the start, so an active box after a click means that the purchase was refused.
    tips.SetActive(false);
    u.haveWeaponGroup = &have;
    u.noWeaponGroup = &none;
    u.tips = &tips;
    u.gunIconZone = &Button("zone", {0, 0, 300, 720});
    // The purchase buttons belong to the group for an owned weapon and the unlock button to the
    // group for a locked one, so switching the groups switches the buttons with them.
    u.upgradeWithMoneyBut1 = &Button("money1", {800, 330, 200, 76}, &have);
    u.upgradeWithGemBut1 = &Button("gem1", {1030, 330, 200, 76}, &have);
    u.upgradeWithMoneyBut2 = &Button("money2", {800, 200, 200, 76}, &have);
    u.upgradeWithGemBut2 = &Button("gem2", {1030, 200, 200, 76}, &have);
    u.buyAmmoBut = &Button("ammo", {980, 64, 250, 76}, &have);
    u.unlockWeaponBut = &Button("unlock", {400, -40, 260, 80}, &none);
    u.quitBut = &Button("quit", {1150, 610, 96, 96});
    // One picture for each record. They start on a blank texture, so a name such as "locked3"
    // found later was set by the screen.
    for (int i = 0; i < 5; ++i) {
      dm::GameObject& icon = engine().CreateObject("strip" + std::to_string(i));
      u.gunIcon.push_back(
          &icon.AddComponent<dm::ScreenPicture>(Art("blank"), dm::Rect{0, 0, 1, 1}));
    }
    const auto text = [&](const char* name) { return dm::Ref<dm::ScreenText>(&Text(name)); };
    u.moneyText = text("moneyText");
    u.gemText = text("gemText");
    u.gunName = text("gunName");
    u.gunNameShadow = text("gunNameShadow");
    u.gunInfo = text("gunInfo");
    u.propName1 = text("propName1");
    u.propName2 = text("propName2");
    u.infoText1 = text("infoText1");
    u.infoText2 = text("infoText2");
    u.ammoText = text("ammoText");
    u.lockText = text("lockText");
    u.lockText2 = text("lockText2");
    u.tipsText = text("tipsText");
    u.upgradeWithMoneyButText1 = text("m1");
    u.upgradeWithMoneyButText2 = text("m2");
    u.upgradeWithGemButText1 = text("g1");
    u.upgradeWithGemButText2 = text("g2");
    u.buyAmmoButText = text("a1");
    u.buyAmmoButText2 = text("a2");
    u.unlockWeaponButText = text("u1");
    return u;
  }

  // Goes to the store and not to an open shop, so it has to come before Open.
  void Wallet(int money, int gem) {
    store().SetInt("money", money);
    store().SetInt("gem", gem);
  }
  // Turns the strip with the wheel to `weapon` and lets it settle.
  void Select(UpgradeManager& u, int weapon) {
    dm::InputEvent e;
    e.kind = dm::InputEvent::Kind::kMouseWheel;
    // The wheel runs against the index: going from weapon 0 to weapon 3 takes 0 - 3 = -3 notches.
    e.position.y = static_cast<float>(u.gunIconSelect - weapon);
    engine().input().Push(e);
    Frames(40);
    // A failure here leaves this helper but not the test that called it, whose later checks still
    // run.
    ASSERT_EQ(u.gunIconSelect, weapon);
  }
  // Each move gets a frame of its own, so the screen sees a finger travelling and not one jump.
  // With `release` false the button stays down, and the caller has to send the mouse-up itself.
  void Drag(glm::vec2 from, glm::vec2 to, int steps, bool release = true) {
    Mouse(dm::InputEvent::Kind::kMouseDown, from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      // The cast keeps the fraction; in whole numbers each step before the last would be 0. A drag
      // of 288 pixels in 8 steps moves 36 a frame and ends exactly on `to`.
      Mouse(dm::InputEvent::Kind::kMouseMove, from + (to - from) * (static_cast<float>(i) / steps));
      Frame();
    }
    if (!release) return;
    Mouse(dm::InputEvent::Kind::kMouseUp, to);
    Frame();
  }
  bool Shows(const dm::Ref<dm::ScreenPicture>& p) { return p->isActiveAndEnabled(); }
};

TEST_F(UpgradeTest, EachPurchaseWithEnoughAndTooLittle) {
  struct Case {
    const char* what;
    int weapon;
    const char* button;
    int money, gem;
    // What follows the click.
    int moneyAfter, gemAfter;
    const char* key;  // the weapon key that changes, "" for none
    int keyAfter;
    const char* tip;  // "" when the purchase went through
  };
  // The amounts sit on the edges of the prices: 100 just pays for the first upgrade and leaves 0,
  // while 99 is refused; 299 is one short of the ammunition and 49 one short of weapon 4.
  const Case cases[] = {
      {"upgrade with money", 0, "money1", 100, 0, 0, 0, "gunUpgrade1Level0", 1, ""},
      {"upgrade with too little money", 0, "money1", 99, 7, 99, 7, "gunUpgrade1Level0", 0,
       "No enough money"},
      {"upgrade with gems", 0, "gem2", 0, 3, 0, 2, "gunUpgrade2Level0", 1, ""},
      {"upgrade with too few gems", 0, "gem1", 500, 1, 500, 1, "gunUpgrade1Level0", 0,
       "No enough gems"},
      {"ammunition", 2, "ammo", 1000, 0, 700, 0, "gunAmmo2", 30, ""},
      {"ammunition with too little money", 2, "ammo", 299, 0, 299, 0, "gunAmmo2", 10,
       "No enough money"},
      {"unlock with gems", 4, "unlock", 0, 60, 0, 10, "gunHave4", 1, ""},
      {"unlock with too few gems", 4, "unlock", 0, 49, 0, 49, "gunHave4", 0, "No enough gems"},
  };
  for (const Case& c : cases) {
    // The fixture is set up anew for each case, because a successful case saves its result.
    // Without this the gunHave4 written by the unlock would still be 1 in the refused unlock that
    // follows, which expects 0.
    SetUp();
    Wallet(c.money, c.gem);
    store().SetInt("gunHave0", 1);
    store().SetInt("gunHave2", 1);
    store().SetInt("gunAmmo2", 10);
    UpgradeManager& u = Open();
    Select(u, c.weapon);
    Click(*engine().FindObject(c.button)->GetComponent<dm::ScreenPicture>());
    // Compared as a string, since comparing two character pointers would not compare the text.
    const bool refused = std::string(c.tip) != "";
    EXPECT_EQ(u.money, c.moneyAfter) << c.what;
    EXPECT_EQ(u.gem, c.gemAfter) << c.what;
    EXPECT_EQ(sound_->played.back(), refused ? sounds::kClick : sounds::kPurchase) << c.what;
    EXPECT_EQ(u.tips->activeSelf(), refused) << c.what;
    if (refused) {
      EXPECT_EQ(u.tipsText->text(), c.tip) << c.what;
      // The refusal saves the working copy, which is unchanged.
      EXPECT_EQ(store().GetInt("money"), c.money) << c.what;
      EXPECT_EQ(store().GetInt(c.key), c.keyAfter) << c.what;
      // The values put in before opening were themselves unsaved changes, so this shows that the
      // refusal really saved; the unchanged amounts alone would not.
      EXPECT_FALSE(store().hasUnsavedChanges()) << c.what;
    } else {
      // The purchase is still in the shop's own fields, so the store shows the starting value: 10
      // rounds for the ammunition and 0 for the other keys.
      EXPECT_EQ(store().GetInt(c.key), c.key == std::string("gunAmmo2") ? 10 : 0)
          << c.what << ": only the quit button writes a purchase back";
      Click(*u.quitBut);
      EXPECT_EQ(loaded_, std::vector<std::string>{"levelselect"}) << c.what;
      EXPECT_EQ(store().GetInt(c.key), c.keyAfter) << c.what;
      EXPECT_EQ(store().GetInt("money"), c.moneyAfter) << c.what;
      EXPECT_EQ(store().GetInt("gem"), c.gemAfter) << c.what;
    }
    TearDown();
  }
  // The last pass of the loop tore the fixture down, and GoogleTest calls TearDown once more after
  // the body, so it needs a fixture to work on.
  SetUp();
}

TEST_F(UpgradeTest, TheLastLevelOfALineHidesItsButtonsAndAGemOnlyLevelHasNoMoneyButton) {
  Wallet(1000, 20);
  store().SetInt("gunHave0", 1);
  UpgradeManager& u = Open();
  EXPECT_EQ(u.propName1->text(), "Damage lv0");
  EXPECT_EQ(u.infoText1->text(), "10 > 12");
  EXPECT_EQ(u.upgradeWithMoneyButText1->text(), "100");
  Click(*u.upgradeWithMoneyBut1);
  Click(*u.upgradeWithMoneyBut1);
  // The two steps cost 100 and 250, so 1000 becomes 650.
  EXPECT_EQ(u.money, 650);
  EXPECT_EQ(u.gunUpgrade1Level[0], 2);
  EXPECT_EQ(u.infoText1->text(), "Upgrade Maxed");
  EXPECT_FALSE(Shows(u.upgradeWithMoneyBut1));
  EXPECT_FALSE(Shows(u.upgradeWithGemBut1));
  // The middle of money1: 800 + 200 / 2 = 900 and 330 + 76 / 2 = 368.
  Click(glm::vec2(900, 368));  // where the hidden button was
  EXPECT_EQ(u.money, 650);

  // Costs 1 gem and brings the second line to level 1, whose next entry is the one with the money
  // price of -1.
  Click(*u.upgradeWithGemBut2);
  EXPECT_EQ(u.gunUpgrade2Level[0], 1);
  EXPECT_FALSE(Shows(u.upgradeWithMoneyBut2)) << "level 2 of this line is for gems only";
  EXPECT_TRUE(Shows(u.upgradeWithGemBut2));
  // The middle of money2. Taking the -1 for a price would raise the money to 651 and give the
  // level away.
  Click(glm::vec2(900, 238));
  EXPECT_EQ(u.money, 650) << "no money price is ever charged for it";
  Click(*u.upgradeWithGemBut2);
  // 20 gems less 1 for the first step and 4 for the second.
  EXPECT_EQ(u.gem, 15);
  EXPECT_EQ(u.infoText2->text(), "Upgrade Maxed");
}

TEST_F(UpgradeTest, AmmunitionStopsAtTheTopAndTheMachineGunNeverSellsAny) {
  Wallet(5000, 0);
  store().SetInt("gunHave1", 1);
  // The marker for unlimited ammunition. It has to win over the record's capacity of 300, or the
  // text would show a count.
  store().SetInt("gunAmmo1", -1);
  store().SetInt("gunHave2", 1);
  store().SetInt("gunAmmo2", 50);
  UpgradeManager& u = Open();
  Select(u, 1);
  EXPECT_EQ(u.ammoText->text(), "AMMO:  Unlimitted");
  EXPECT_FALSE(Shows(u.buyAmmoBut));
  Select(u, 2);
  EXPECT_EQ(u.ammoText->text(), "AMMO:  50/60");
  EXPECT_EQ(u.buyAmmoButText2->text(), "+20");
  Click(*u.buyAmmoBut);
  // 50 + 20 would be 70, so the purchase is cut to the capacity of 60, and a full weapon then
  // loses its button.
  EXPECT_EQ(u.gunAmmo[2], 60) << "never above the weapon's capacity";
  EXPECT_FALSE(Shows(u.buyAmmoBut));
}

TEST_F(UpgradeTest, AnOlderInstallsUnlimitedMarkerOnACountedWeaponShowsAFullLoad) {
  store().SetInt("gunHave2", 1);
  store().SetInt("gunAmmo2", -1);
  dm::log::SetQuiet(true);
  UpgradeManager& u = Open();
  dm::log::SetQuiet(false);
  Select(u, 2);
  EXPECT_EQ(u.ammoText->text(), "AMMO:  60/60");
  // The shop has not been left, so the repair reaches the store by itself, unlike a purchase,
  // which waits for the quit button.
  EXPECT_EQ(store().GetInt("gunAmmo2"), 60) << "the repaired count is kept";
}

TEST_F(UpgradeTest, AWeaponUnlocksByLevelWhenFirstShown) {
  Wallet(0, 0);
  // With this value level 1 counts as beaten, which is what weapon 3 asks for.
  store().SetInt("occupyLevel1", 100);
  UpgradeManager& u = Open();
  EXPECT_EQ(u.maxBeatLevel, 1);
  // The level is already reached, yet the locked picture stays until the strip comes to the
  // weapon; the unlocking happens on selection.
  EXPECT_EQ(u.gunIcon[3]->texture()->name(), "locked3");
  Select(u, 3);
  EXPECT_EQ(u.gunHave[3], 1);
  EXPECT_EQ(u.gunIcon[3]->texture()->name(), "icon3") << "its picture changes when shown";
  EXPECT_TRUE(u.haveWeaponGroup->activeSelf());
  EXPECT_EQ(store().GetInt("gunHave3"), 0) << "kept with the next save";
  Click(*u.quitBut);
  EXPECT_EQ(store().GetInt("gunHave3"), 1);
}

// With an empty store no level is beaten, so selecting weapon 3 leaves it locked and both ways to
// open it are shown.
TEST_F(UpgradeTest, ALockedWeaponNamesTheLevelThatOpensIt) {
  UpgradeManager& u = Open();
  Select(u, 3);
  EXPECT_FALSE(u.haveWeaponGroup->activeSelf());
  EXPECT_TRUE(u.noWeaponGroup->activeSelf());
  EXPECT_EQ(u.lockText2->text(), "Ashen Ridge");
  EXPECT_EQ(u.unlockWeaponButText->text(), "150");
  EXPECT_FLOAT_EQ(u.unlockWeaponBut->transform().position().y, 0.35f);
  Select(u, 4);
  // Weapon 4 has -1 for its level, so there is no level name to show and the text is hidden.
  EXPECT_FALSE(u.lockText2->isActiveAndEnabled());
}

TEST_F(UpgradeTest, ThePurchasesOutliveARestartAndDamagedKeysAreReadSafely) {
  Wallet(-40, 5);
  store().SetInt("gunHave0", 1);
  store().SetInt("gunUpgrade1Level0", 12);
  // Whole gems are moved from this key to the balance and the rest stays: 5 + 2 = 7, with 0.5 left
  // over.
  store().SetFloat("ExtraGem", 2.5f);
  UpgradeManager& u = Open();
  EXPECT_EQ(u.money, 0) << "a negative balance reads as none";
  EXPECT_EQ(u.gunUpgrade1Level[0], 2) << "a level past the table reads as its top";
  EXPECT_EQ(u.gem, 7);
  // Gems are padded to four digits and money to nine.
  EXPECT_EQ(u.gemText->text(), "0007");
  EXPECT_EQ(u.moneyText->text(), "000000000");
  EXPECT_FLOAT_EQ(store().GetFloat("ExtraGem"), 0.5f);
  Click(*u.upgradeWithGemBut2);
  Click(*u.quitBut);

  // A new engine on the same saved values stands for the restart. The shop opened before it is not
  // used again.
  MakeEngine(dm::SystemLanguage::kEnglish);
  UpgradeManager& after = Open();
  EXPECT_EQ(after.gunUpgrade2Level[0], 1);
  // 7 gems less 1 for the upgrade. The 0.5 left in ExtraGem is less than a whole gem, so this
  // second opening adds nothing.
  EXPECT_EQ(after.gem, 6);
}

// Counts of money and gems are whole numbers from the store to the price
// paid: the largest int less 2 gems is 2,147,483,645 (a float sum overflowed
// into -2,147,483,648), 100,000,001 less 100 is 99,999,901 (a float sum gave
// 99,999,904), and a damaged count reads once as the nearest sound one.
TEST_F(UpgradeTest, StoredExtremesOfMoneyAndGemsBuyExactly) {
  // The price repeats what Record sets for that button, so a change there has to be made here too.
  struct Purse {
    const char* key;
    const char* button;
    int weapon;
    int price;
  };
  for (const Purse& p : {Purse{"gem", "gem1", 0, 2}, Purse{"money", "money1", 0, 100},
                         Purse{"money", "ammo", 2, 300}, Purse{"gem", "unlock", 4, 50}}) {
    for (const testing::StoredExtreme& x : testing::StoredExtremes()) {
      const std::string what = std::string(p.key) + " " + p.button + " with " + x.what;
      SetUp();
      Wallet(0, 0);
      store().SetInt("gunHave0", 1);
      store().SetInt("gunHave2", 1);
      store().SetInt("gunAmmo2", 10);
      // Put last, so that it replaces the 0 which Wallet wrote under the same key.
      x.Put(store(), p.key);
      dm::log::Info("-- the shop opens --");
      Open();
      UpgradeManager& shop = Open();  // a second visit, the same damaged value
      std::string said = dm::log::Tail(200);
      // The search runs from the end, as earlier passes left the same marker in the log. The
      // marker has to be among the last 200 lines, or substr would throw.
      said = said.substr(said.rfind("-- the shop opens --"));
      // A reference into the shop, so the checks after the click read the new amount.
      int& purse = std::string(p.key) == "gem" ? shop.gem : shop.money;
      EXPECT_EQ(purse, x.reads) << what;
      size_t named = 0;
      // The quotes are part of the search, so a longer key that merely contains "gem" or "money"
      // is not counted.
      for (size_t at = said.find(std::string("\"") + p.key + "\""); at != std::string::npos;
           at = said.find(std::string("\"") + p.key + "\"", at + 1))
        ++named;
      EXPECT_LE(named, 1u) << what << ": a damaged count is named once\n" << said;
      Select(shop, p.weapon);
      Click(*engine().FindObject(p.button)->GetComponent<dm::ScreenPicture>());
      // A balance equal to the price still buys and leaves 0; one below it stays as it was, and
      // the box opens instead.
      const int after = x.reads >= p.price ? x.reads - p.price : x.reads;
      EXPECT_EQ(purse, after) << what;
      EXPECT_EQ(shop.tips->activeSelf(), x.reads < p.price) << what;
      Click(*shop.quitBut);
      EXPECT_EQ(store().GetInt(p.key), after) << what;
      TearDown();
    }
  }
  SetUp();
}

TEST_F(UpgradeTest, TheDescriptionSaysHowTheWeaponFiresInEachLanguage) {
  UpgradeManager& u = Open();
  struct Case {
    int lang;
    int weapon;
    const char* shown;
  } cases[] = {
      {0, 0, "info"},
      {0, 1, "info Fires while held."},
      {0, 2, "info One shot per press: press again for the next."},
      {1, 1, "说明按住持续射击。"},
      {1, 2, "说明每按一次射击一发：再按一次发射下一发。"},
  };
  for (const Case& c : cases) {
    // The language is set directly and the text refreshed by hand, so one open shop serves both
    // languages. English puts a space before the added sentence and Chinese does not; fire mode 0
    // adds nothing.
    GlobalData::langType = c.lang;
    u.RefleshGunInfo(c.weapon);
    EXPECT_EQ(u.gunInfo->text(), c.shown) << "weapon " << c.weapon << " language " << c.lang;
  }
  // The language is shared by the whole program, so it has to go back to English for the tests
  // that follow.
  GlobalData::langType = 0;
}

TEST_F(UpgradeTest, TheStripSelectsTheWeaponNearestTheMiddle) {
  UpgradeManager& u = Open();
  EXPECT_EQ(u.gunIconSelect, 0);
  EXPECT_EQ(u.gunName->text(), "Weapon 0");
  // A drag of 288 pixels up on a 720 pixel screen moves the strip by two
  // weapons; while dragging the selection follows the rounded place.
  Drag({150, 10}, {150, 10 + 288}, 8, false);
  // One weapon is 144 pixels, a fifth of the screen's height, so 288 pixels are two.
  EXPECT_NEAR(UpgradeManager::iconpos, 2.0f, 1e-3f);
  Frames(5);
  EXPECT_NEAR(UpgradeManager::iconpos, 2.0f, 1e-3f) << "no settling while the finger is down";
  EXPECT_EQ(u.gunIconSelect, 2);
  EXPECT_EQ(u.gunName->text(), "Weapon 2");
  Mouse(dm::InputEvent::Kind::kMouseMove, {150, 10 + 288 + 72});  // half a weapon more
  Frame();
  // The place is 2.5, and rounding a half to the even number gives 2.
  EXPECT_EQ(u.gunIconSelect, 2) << "exactly half way goes to the even one";
  Mouse(dm::InputEvent::Kind::kMouseMove, {150, 10 + 288 + 86});
  Frame();
  // 86 / 144 is about 0.6, so the place is about 2.6 and rounds to 3.
  EXPECT_EQ(u.gunIconSelect, 3);
  // Let go between two weapons: the strip settles on the nearer one.
  Mouse(dm::InputEvent::Kind::kMouseUp, {150, 10 + 288 + 86});
  Frames(60);
  EXPECT_NEAR(UpgradeManager::iconpos, 3.0f, 1e-3f);
  // Dragging down from the first weapon comes round to the last.
  Select(u, 0);
  // 100 pixels down are about 0.7 of a weapon, which puts the strip near -0.7. That rounds to -1,
  // which is weapon 4 on a strip of five.
  Drag({150, 300}, {150, 300 - 100}, 4);
  Frames(60);
  EXPECT_EQ(u.gunIconSelect, 4);
  // The wheel turns a weapon per notch, round the ends too.
  dm::InputEvent wheel;
  wheel.kind = dm::InputEvent::Kind::kMouseWheel;
  // One notch of -1 moves on by one weapon, from 4 round to 0.
  wheel.position.y = -1.0f;
  engine().input().Push(wheel);
  Frames(40);
  EXPECT_EQ(u.gunIconSelect, 0);
}

// The largest turn a replay may give comes round by whole turns of the
// strip: 1000 notches on five weapons is where no turn at all would be.
TEST_F(UpgradeTest, AWheelTurnOfManyNotchesComesRoundTheStrip) {
  UpgradeManager& u = Open();
  Select(u, 2);
  // 1000 notches are 200 whole turns of five weapons, so both large turns end on weapon 2 again.
  // The last 3 show that the strip still answers: 2 - 3 = -1, which comes round to 4.
  for (float notches : {1000.0f, -1000.0f, 3.0f}) {
    dm::InputEvent wheel;
    wheel.kind = dm::InputEvent::Kind::kMouseWheel;
    wheel.position.y = notches;
    engine().input().Push(wheel);
    Frames(60);
  }
  EXPECT_EQ(u.gunIconSelect, 4);
  EXPECT_NEAR(UpgradeManager::iconpos, 4.0f, 1e-3f);
}

TEST(WeaponIcon, TheIconAtTheStripsPlaceSitsInTheMiddleOfItsClip) {
  struct Case {
    float iconpos;
    int myindex;
    float count;
    float fraction;
  };
  // The cases fit 0.5 plus 0.2 for each weapon between the strip's place and the icon, taken the
  // short way round and held within 0.01 and 0.99. For 7.5 and icon 0 of 8 the distance is -0.5,
  // giving 0.4; for 0 and icon 7 it is 1, giving 0.7; for 4 and icon 0 the sum of 1.3 is held at
  // 0.99.
  for (Case c : {Case{7.5f, 0, 8, 0.4f}, Case{0, 0, 8, 0.5f}, Case{4, 0, 8, 0.99f},
                 Case{0, 4, 8, 0.01f}, Case{6, 7, 8, 0.3f}, Case{0, 7, 8, 0.7f}}) {
    EXPECT_NEAR(WeaponIcon::ClipFraction(c.iconpos, c.myindex, c.count), c.fraction, 1e-5f)
        << c.iconpos << " " << c.myindex;
  }
}

}  // namespace
}  // namespace dunmarch
