// A fresh install gets its money and first weapons once; a set-up store is
// never written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/content_paths.h"
#include "game/saved_keys.h"
#include "platform/store/kv_store.h"
#include "screens/first_start.h"

namespace dunmarch {
namespace {

// Checks the first start's data file and what it writes into a store. LoadFirstStartData reads the
// file and reports faults into a ContentCheck; RunFirstStart then fills an empty store and returns
// true, or returns false and leaves a filled one alone. The second call passes another language
// and finds the money already spent down to 5, so a repeated set-up would show.
TEST(FirstStart, AFreshStoreIsFilledOnceAndNeverAgain) {
  auto store = dm::KeyValueStore::InMemory();
  FirstStartData data;
  dm::ContentCheck check;
  ASSERT_TRUE(LoadFirstStartData(ContentPath("screens/first_start.json"), data, check))
      << check.Report();
  ASSERT_TRUE(RunFirstStart(*store, data, 1));
  EXPECT_FLOAT_EQ(store->GetFloat("FirstVision"), 1.0f);
  EXPECT_EQ(store->GetInt("money"), 10000);
  EXPECT_EQ(store->GetInt("gem"), 10);
  for (const char* key : {"gunHave0", "gunHave1", "gunHave2"})
    EXPECT_EQ(store->GetInt(key), 1) << key;
  EXPECT_EQ(store->GetInt("gunHave3"), 0);
  EXPECT_EQ(store->GetInt("gunAmmo1"), -1) << "the machine gun never runs dry";
  EXPECT_EQ(store->GetInt("gunUpgrade2Level9", 7), 0);
  EXPECT_EQ(store->GetInt("langType"), 1) << "the language the game opened in";

  store->SetInt("money", 5);  // the player spent it
  EXPECT_FALSE(RunFirstStart(*store, data, 0));
  EXPECT_EQ(store->GetInt("money"), 5);
}

// The cases are a list of two where the others have ten entries, a negative amount, weapon 12, an
// unknown field and text that is not JSON. The last has no field to name, so the report has to
// name the file.
TEST(FirstStart, ABrokenFileNamesItsField) {
  namespace fs = std::filesystem;
  const fs::path path = fs::temp_directory_path() / "dm-first-start-bad.json";
  struct Case {
    const char* text;
    const char* mentions;
  };
  for (
      Case c :
      {Case{R"({"intiAmmo": [0, -1], "money": 1, "gem": 1, "ownedWeapons": [0]})", "intiAmmo"},
       Case{R"({"intiAmmo": [0,0,0,0,0,0,0,0,0,0], "money": -5, "gem": 1, "ownedWeapons": [0]})",
            "money"},
       Case{R"({"intiAmmo": [0,0,0,0,0,0,0,0,0,0], "money": 1, "gem": 1, "ownedWeapons": [12]})",
            "ownedWeapons"},
       Case{
           R"({"intiAmmo": [0,0,0,0,0,0,0,0,0,0], "money": 1, "gem": 1, "ownedWeapons": [0], "gems": 3})",
           "gems"},
       Case{"{not json", "dm-first-start-bad.json"}}) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the load below reads it.
    std::ofstream(path) << c.text;
    FirstStartData data;
    dm::ContentCheck check;
    EXPECT_FALSE(LoadFirstStartData(path.string(), data, check)) << c.text;
    EXPECT_NE(check.Report().find(c.mentions), std::string::npos) << check.Report();
  }
  fs::remove(path);
}

}  // namespace
}  // namespace dunmarch
