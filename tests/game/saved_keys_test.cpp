// Every saved key reads its own default from an empty store, and the battle
// credit never wraps the balance round.
#include <gtest/gtest.h>

#include <cmath>

#include <limits>

#include "game/global_data.h"
#include "game/saved_keys.h"
#include "game/sound_names.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "tests/support/recording_sound.h"

namespace dunmarch {
namespace {

// The string cases go through the generic readers by key name, and the typed accessors are checked
// after them on the same store. That store stays empty until enableMusic is written near the end.
TEST(SavedKeys, EveryKeyReadsItsDefaultFromAnEmptyStore) {
  auto store = dm::KeyValueStore::InMemory();
  struct Case {
    std::string key;
    float expected;
  };
  const std::vector<Case> cases = {
      {"FirstVision", 0},
      {"money", 0},
      {"gem", 0},
      {"ExtraGem", 0},
      {"gunHave0", 0},
      {"gunHave12", 0},
      {"gunAmmo3", 0},
      {"gunUpgrade1Level0", 0},
      {"gunUpgrade2Level9", 0},
      {"occupyLevel10", 0},
      {"lastGameTaveoverAnArea", 0},
      {"lastGameTaveoverAreaNum", 0},
      {"LastLevel", 0},
      {"totalKill", 0},
      {"RetardLookLevelTut", 0},
      {"RetardLookPlayTut", 0},
      {"enableSound", 1},
      {"enableMusic", 1},
      {"controlType", 0},
      {"langType", 0},
      {"volumeMaster", 1},
      {"volumeMusic", 1},
      {"volumeEffects", 1},
      {"soundMuted", 0},
      {"recordKills10", 0},
      {"recordSeconds3", 0},
      {"medal2", 0},
  };
  for (const Case& c : cases) {
    // The type follows the key: the rfind test is true only when the name begins with "volume", so
    // volumeMaster is read as a float while soundMuted is read as an int.
    const bool isFloat =
        c.key == "FirstVision" || c.key == "ExtraGem" || c.key.rfind("volume", 0) == 0;
    const float got = isFloat ? SavedKeys::ReadFloat(*store, c.key)
                              : static_cast<float>(SavedKeys::ReadInt(*store, c.key));
    EXPECT_EQ(got, c.expected) << c.key;
  }
  // The 27 cases above cover 26 rows, since gunHave0 and gunHave12 are two indices of one key. A
  // row added to the table fails here until this count, and with it the case list, is brought up
  // to date.
  EXPECT_EQ(SavedKeys::Table().size(), 26u);
  EXPECT_TRUE(SavedKeys::EnableSound(*store));
  EXPECT_TRUE(SavedKeys::EnableMusic(*store));
  // A stored 0 must win over the default of 1, which shows that the accessor really reads the
  // store.
  store->SetInt("enableMusic", 0);
  EXPECT_FALSE(SavedKeys::EnableMusic(*store));
  EXPECT_EQ(SavedKeys::Indexed(SavedKeys::kGunHave, 0), "gunHave0");
  EXPECT_EQ(SavedKeys::Indexed(SavedKeys::kOccupyLevel, 10), "occupyLevel10");
}

TEST(SavedKeys, CreditingMoneySaturatesInsteadOfWrapping) {
  auto store = dm::KeyValueStore::InMemory();
  SavedKeys::CreditMoney(*store, 151);
  EXPECT_EQ(store->GetInt("money"), 151);
  // Five below the limit plus a credit of 100 would pass it by 95, so the balance has to stop at
  // the limit itself.
  store->SetInt("money", std::numeric_limits<int32_t>::max() - 5);
  SavedKeys::CreditMoney(*store, 100);
  EXPECT_EQ(store->GetInt("money"), std::numeric_limits<int32_t>::max());
  store->SetInt("money", -30);  // a damaged negative balance reads as 0
  SavedKeys::CreditMoney(*store, 10);
  EXPECT_EQ(store->GetInt("money"), 10);
}

TEST(GlobalDataReset, LanguageFromTheDeviceAndControlSetFromTheStore) {
  struct Case {
    const char* locale;
    int langType;
  };
  // Chinese is recognised with a region and encoding, with a region alone, or as the bare language
  // code; the other locales give 0.
  for (Case c : {Case{"zh_CN.UTF-8", 1}, Case{"zh_TW", 1}, Case{"zh", 1}, Case{"en_GB", 0},
                 Case{"de_DE.UTF-8", 0}}) {
    // The settings are statics that outlive each engine, so without this a language set by one
    // locale could carry over into the next case.
    GlobalData::ResetAll();
    dm::Engine engine;
    dm::AppConfig config;
    config.locale = c.locale;
    engine.SetApp(std::make_unique<dm::AppServices>(config));
    // No frame runs before the checks, so adding the component must itself fill in the language
    // and control set. The app services therefore have to be in place first.
    engine.CreateObject("global").AddComponent<GlobalData>();
    EXPECT_EQ(GlobalData::langType, c.langType) << c.locale;
    EXPECT_EQ(GlobalData::controlType, GlobalData::kDesktopControlType)
        << "a desktop player who never chose gets the keyboard and mouse";
  }
  {
    dm::Engine phone;
    dm::AppConfig config;
    config.platform = dm::Platform::kAndroid;
    phone.SetApp(std::make_unique<dm::AppServices>(config));
    GlobalData::ResetData(phone);
    EXPECT_EQ(GlobalData::controlType, 0);
  }
  {
    // A phone's browser: the platform is "other", the touch screen decides;
    // a set the player chose there is kept.
    dm::Engine browser;
    dm::AppConfig config;
    config.touchScreen = true;
    browser.SetApp(std::make_unique<dm::AppServices>(config));
    GlobalData::ResetData(browser);
    EXPECT_EQ(GlobalData::controlType, 0);
    // The same browser gave 0 from its touch screen a moment ago; a stored 2 must now outrank that
    // default once the data is read again.
    browser.store().SetInt("controlType", 2);
    GlobalData::ResetData(browser);
    EXPECT_EQ(GlobalData::controlType, 2);
  }
  // This engine is given no app services, and the stored choice must still be honoured.
  dm::Engine engine;
  engine.store().SetInt("controlType", 1);
  GlobalData::ResetData(engine);
  EXPECT_EQ(GlobalData::controlType, 1);
  GlobalData::ResetAll();
}

TEST(GlobalDataSound, SoundsGoToThePlayerWhileItLivesAndAreSkippedOtherwise) {
  GlobalData::ResetAll();
  GlobalData::Play2DSound(sounds::kPickup);  // no player yet: nothing happens
  dm::Engine engine;
  dm::GameObject& o = engine.CreateObject("sound");
  RecordingSound& sound = o.AddComponent<RecordingSound>();
  GlobalData::sound2D = &sound;
  GlobalData::Play2DSound(sounds::kPickup);
  GlobalData::EnableMusic(false);
  GlobalData::EnableMusic(true);
  EXPECT_EQ(sound.played, std::vector<std::string>{sounds::kPickup});
  // The recorder notes -1 for the music going off and 5 for it coming back on, in call order.
  EXPECT_EQ(sound.music, (std::vector<int>{-1, 5}));
  EXPECT_TRUE(GlobalData::enableMusic);
  engine.Destroy(o);
  // The test never clears sound2D itself. After a frame has run, the reference must test false
  // because its object is gone, and the next play request must pass harmlessly.
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(GlobalData::sound2D);
  GlobalData::Play2DSound(sounds::kPickup);
  GlobalData::ResetAll();
}

}  // namespace
}  // namespace dunmarch

namespace dunmarch {
namespace {

// A damaged store never reaches a screen as a value it cannot show.
TEST(SavedKeys, ValuesOutOfRangeReadAsTheNearestValidOneAndAreLogged) {
  auto store = dm::KeyValueStore::InMemory();
  struct Case {
    const char* key;
    int stored;
    int read;
  };
  for (Case c : {Case{"money", -5, 0}, Case{"gem", -1, 0}, Case{"occupyLevel3", 140, 100},
                 Case{"occupyLevel3", -2, 0}, Case{"controlType", 4, 2}, Case{"langType", -3, 0}}) {
    // One store serves all the cases; each overwrites its own key just before reading it.
    store->SetInt(c.key, c.stored);
    // Quiet mode does not stop the log from keeping its lines: the tail checked below must still
    // name the key.
    dm::log::SetQuiet(true);
    int read = 0;
    const std::string key = c.key;
    if (key == "money") read = SavedKeys::Money(*store);
    if (key == "gem") read = SavedKeys::Gem(*store);
    if (key == "occupyLevel3") read = SavedKeys::OccupyLevel(*store, 3);
    if (key == "controlType") read = SavedKeys::ControlType(*store);
    // An absent choice would give 99, which no case expects, so the accessor must return a real
    // language here.
    if (key == "langType") read = SavedKeys::ChosenLanguage(*store).value_or(99);
    dm::log::SetQuiet(false);
    EXPECT_EQ(read, c.read) << c.key << " " << c.stored;
    EXPECT_NE(dm::log::Tail(1).find(c.key), std::string::npos) << dm::log::Tail(1);
    EXPECT_EQ(store->GetInt(c.key), c.stored) << "reading repairs nothing behind the player's back";
  }
  // The upper limit is itself valid: 100 stays 100, where 140 was brought down to it.
  store->SetInt("occupyLevel3", 100);
  EXPECT_EQ(SavedKeys::OccupyLevel(*store, 3), 100);
}

TEST(SavedKeys, SoundLevelsReadWithinZeroToOneAndRoundTrip) {
  auto store = dm::KeyValueStore::InMemory();
  dm::MixLevels fresh = SavedKeys::SoundLevels(*store);
  EXPECT_EQ(fresh, dm::MixLevels{}) << "a fresh install hears everything as authored";
  // Three different levels reveal any swapped fields, and all three are exact in binary, so the
  // round trip can be compared with plain equality.
  SavedKeys::WriteSoundLevels(*store, {0.25f, 0.5f, 0.75f, true});
  EXPECT_EQ(SavedKeys::SoundLevels(*store), (dm::MixLevels{0.25f, 0.5f, 0.75f, true}));
  dm::log::SetQuiet(true);
  store->SetFloat("volumeMaster", 3.0f);
  store->SetFloat("volumeMusic", -0.5f);
  // Not a number fails every comparison, so range checks alone could let it through; it needs its
  // own path to the default of 1.
  store->SetFloat("volumeEffects", std::nanf(""));
  const dm::MixLevels damaged = SavedKeys::SoundLevels(*store);
  dm::log::SetQuiet(false);
  EXPECT_EQ(damaged.master, 1.0f);
  EXPECT_EQ(damaged.music, 0.0f);
  EXPECT_EQ(damaged.effects, 1.0f) << "not a number reads as the default";
}

// Only the machine gun keeps the unlimited marker; older installs stored it
// for the saw too, which now has a count and a shop price.
TEST(SavedKeys, StoredRoundsKeepTheMachineGunsMarkerAndHoldEveryOtherWithinCapacity) {
  struct Case {
    const char* what;
    int index;
    int stored;
    int read;
    bool repaired;
  };
  // With a capacity of 200, -1 survives only at index 1. At index 7 it becomes a full load, while
  // -7 becomes 0 at either index.
  const Case cases[] = {
      {"the saw's old unlimited marker", 7, -1, 200, true},
      {"the machine gun's marker", 1, -1, -1, false},
      {"a count in range", 7, 30, 30, false},
      {"a full load", 7, 200, 200, false},
      {"more than it holds", 7, 500, 200, true},
      {"a debt", 7, -7, 0, true},
      {"a debt on the machine gun", 1, -7, 0, true},
  };
  for (const Case& c : cases) {
    auto store = dm::KeyValueStore::InMemory();
    const std::string key = SavedKeys::Indexed(SavedKeys::kGunAmmo, c.index);
    store->SetInt(key, c.stored);
    dm::log::SetQuiet(true);
    // The newest line is kept so that a read needing no repair can be shown to have added nothing
    // after it.
    const std::string before = dm::log::Tail(1);
    EXPECT_EQ(SavedKeys::GunAmmo(*store, c.index, 200), c.read) << c.what;
    const std::string logged = dm::log::Tail(1);
    dm::log::SetQuiet(false);
    // Unlike the out-of-range settings above, which stay as stored, a bad round count is corrected
    // in the store too.
    EXPECT_EQ(store->GetInt(key), c.read) << c.what << ": written back when repaired";
    if (c.repaired) {
      // The report must quote the value as it was found, such as 500, and not the 200 that
      // replaces it.
      EXPECT_NE(logged.find(key + "\" = " + std::to_string(c.stored)), std::string::npos)
          << c.what << ": " << logged;
    } else {
      EXPECT_EQ(logged, before) << c.what << ": nothing to report";
    }
  }
}

}  // namespace
}  // namespace dunmarch
