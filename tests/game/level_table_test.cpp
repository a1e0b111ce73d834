// The level table as shipped, and how a broken table file is reported.
#include <gtest/gtest.h>

#include <fstream>

#include "game/content_paths.h"
#include "game/level_table.h"

namespace dunmarch {
namespace {

// Loads the shipped level table and checks how its rows grow, then damages copies of the same JSON
// one field at a time and looks for the expected message in the report. Each damaged case reads
// the document from disk again, so no edit carries over into the next. The last test feeds the
// loader a cut-off file and a missing one, and both must come back as a false result with a
// report.
TEST(LevelTable, ShippedTableHasElevenRowsOfGrowingDifficulty) {
  LevelTable table;
  dm::ContentCheck check;
  ASSERT_TRUE(LevelTable::Load(ContentPath("levels/levels.json"), table, check)) << check.Report();
  const auto& rows = table.rows();
  ASSERT_EQ(rows.size(), 11u);
  // Each of rows 1 to 9 is compared with the one before it. Row 10 is left out of the growth rules
  // and of the checks below.
  for (size_t i = 1; i < 10; ++i) {
    EXPECT_GE(rows[i].enemyHPMulit, rows[i - 1].enemyHPMulit) << i;
    EXPECT_LE(rows[i].enemyCreatDelay, rows[i - 1].enemyCreatDelay) << i;
    EXPECT_GE(rows[i].killModeTotal, rows[i - 1].killModeTotal) << i;
  }
  for (size_t i = 0; i < 10; ++i) {
    // Big waves must be on from row 3 upwards and off in rows 0 to 2.
    EXPECT_EQ(rows[i].haveBigWave, i >= 3) << i;
    EXPECT_FALSE(rows[i].levelName[1].empty());
    // Stricter than the loader, which complains only when the maximum lies below the minimum;
    // shipped rows must leave room for a random gain.
    EXPECT_LT(rows[i].occupyAddMin, rows[i].occupyAddMax) << i;
  }
}

// Returns the shipped table as plain JSON, without the loader's checks, so that a case can edit it
// freely.
nlohmann::json GoodDoc() {
  LevelTable table;
  std::string error;
  nlohmann::json doc;
  std::ifstream in(ContentPath("levels/levels.json"));
  in >> doc;
  return doc;
}

TEST(LevelTable, ABrokenTableNamesFileRowAndField) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> breakIt;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"missing field", [](nlohmann::json& d) { d["levels"][3].erase("bigWaveTime"); },
       "levels.json: row 3 (\"Iron Gorge\"), field \"bigWaveTime\": missing"},
      {"wrong type", [](nlohmann::json& d) { d["levels"][0]["killModeTotal"] = "many"; },
       "row 0 (\"Rustfield Outskirts\"), field \"killModeTotal\": must be a whole number"},
      {"out of range", [](nlohmann::json& d) { d["levels"][5]["levelTextureType"] = 3; },
       "row 5 (\"Frostline Depot\"), field \"levelTextureType\": must be from 0 to 2 (got 3)"},
      {"negative delay", [](nlohmann::json& d) { d["levels"][2]["enemyCreatDelay"] = -1; },
       "field \"enemyCreatDelay\": must be from 0.1"},
      {"backwards occupy range",
       [](nlohmann::json& d) {
         // Both ends are set so that the range is backwards whatever the file holds, and the
         // complaint is expected on occupyAddMax.
         d["levels"][1]["occupyAddMin"] = 20;
         d["levels"][1]["occupyAddMax"] = 10;
       },
       "row 1 (\"Ashen Ridge\"), field \"occupyAddMax\": must not be below occupyAddMin"},
      {"one language", [](nlohmann::json& d) { d["levels"][4]["levelName"] = {"Only"}; },
       "row 4 (\"Only\"), field \"levelName\": must be two texts"},
      {"misspelt field", [](nlohmann::json& d) { d["levels"][6]["bonusRat"] = 0.1; },
       "row 6 (\"Red Mesa\"), field \"bonusRat\": is not a known field"},
      {"empty enemy list",
       [](nlohmann::json& d) { d["levels"][7]["randomEnemyArray"] = nlohmann::json::array(); },
       "field \"randomEnemyArray\": must hold at least 1 entry"},
      {"ten rows", [](nlohmann::json& d) { d["levels"].erase(10); },
       "field \"levels\": must hold 11 entries (got 10)"},
  };
  for (const Case& c : cases) {
    nlohmann::json doc = GoodDoc();
    c.breakIt(doc);
    LevelTable table;
    // A new check for each case, so that a message from an earlier case cannot satisfy this one.
    dm::ContentCheck check;
    EXPECT_FALSE(LevelTable::FromJson(doc, "content/levels/levels.json", table, check)) << c.what;
    // Only a part of the report has to match, so a case may leave out the file or row name when
    // its point is the field.
    EXPECT_NE(check.Report().find(c.expected), std::string::npos)
        << c.what << ": " << check.Report();
  }
}

TEST(LevelTable, UnreadableFilesAreReportedNotThrown) {
  const std::string path = ::testing::TempDir() + "/levels_bad.json";
  // The text stops where a value should follow. The unnamed stream closes at the end of the
  // statement, so the file is complete on disk before it is loaded.
  std::ofstream(path) << "{ \"levels\": [ {\"levelName\": ";
  LevelTable table;
  dm::ContentCheck check;
  EXPECT_FALSE(LevelTable::Load(path, table, check));
  EXPECT_NE(check.Report().find(path + ": not valid JSON"), std::string::npos) << check.Report();
  EXPECT_FALSE(LevelTable::Load(path + ".absent", table, check));
  EXPECT_NE(check.Report().find("cannot open"), std::string::npos) << check.Report();
}

}  // namespace
}  // namespace dunmarch
