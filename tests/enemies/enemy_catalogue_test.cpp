// The enemy catalogue as content: the shipped file loads with every type
// the levels name, and each way an entry can be wrong is reported with the
// file, the entry and the field.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "enemies/enemy_catalogue.h"
#include "enemies/robot_kinds.h"
#include "game/content_paths.h"
#include "game/level_table.h"
#include "platform/content/json_fields.h"

namespace dunmarch {
namespace {

using nlohmann::json;

// Feeds catalogue entries to the loader and reads the report it leaves. One test loads the real
// content; the others build documents in memory from Entry and Doc and pass them through Read.
// This path is then only the name put in front of each message, and the file is not opened.
// Problems gather in the fixture's check object, so a test that reads twice and needs a clean
// report has to replace it in between.
const char* const kShown = "content/enemies/catalogue.json";

// A small valid entry on the husk's rig.
json Entry(int type = 0) {
  // The tables depend on each other. aiDisArray and aiActionArray need equal lengths, here 3. The
  // one attack has one row each in the trigger groups, delays and damage. With one melee volume, a
  // trigger group may hold only 0 or -1. Changing one table alone makes the entry invalid.
  json e = json::parse(R"({
    "type": 0, "name": "Test walker", "kind": "Zombie", "rig": "husk", "layer": 9,
    "body": {"mass": 1, "drag": 1, "size": [1, 1], "center": [0, 0.5]},
    "HPMax": 50, "genHeight": 0.1, "genHeightOffset": 0, "useGravity": true,
    "scrapPoint": "hip/hull/explo", "shakePower": 0.2, "exploPoint": "hip/hull/explo",
    "myMoney": 10, "moveSpeed": 1, "meleeVolumes": [{"parent": "", "size": [1, 1], "center": [-1, 1]}],
    "meleePower": 3, "guns": [], "rangeDamage": [], "needCapMove": false, "capPower": [0, 0],
    "facingLeft": true, "selfDestroyDis": 20,
    "aiDisArray": [[1, 40], [-1, 1], [-40, -1]], "aiActionArray": [0, 1, 2],
    "attacks": ["husk_idle"], "meleeTriggerGroup": [[0, -1, -1]], "meleeTriggerDelay": [[0.1, 0.2]],
    "meleeDamage": [5], "coolDownTime": [], "coolDown": [],
    "walk": "husk_walk", "haveDamageSpark": false, "damageSparkTime": 2, "sparkPoints": [],
    "exploType": [[0, 3]], "fields": {}
  })");
  // Only the number changes, so entries for different types share the kind, rig and tables above.
  e["type"] = type;
  return e;
}

json Doc(const std::vector<json>& entries) {
  return json{{"about", "test"}, {"types", entries}};
}

class CatalogueTest : public ::testing::Test {
 protected:
  // Entries name their kind as text, and a name that is not known is refused, so the kinds must be
  // registered before a document is read.
  void SetUp() override { RegisterRobotKinds(); }
  bool Read(const json& doc) {
    // The content root goes along with the document because an entry also names things outside
    // itself, such as rig parts and clips, and unknown names are reported.
    return EnemyCatalogue::FromJson(doc, kShown, ContentRoot(), catalogue, check);
  }
  std::string Problems() const { return check.Report(); }

  EnemyCatalogue catalogue;
  dm::ContentCheck check;
};

TEST_F(CatalogueTest, TheShippedCatalogueHoldsEveryTypeTheLevelsName) {
  // ASSERT rather than EXPECT, because the checks below mean nothing on a catalogue that failed to
  // load.
  ASSERT_TRUE(EnemyCatalogue::Load(ContentRoot(), catalogue, check)) << Problems();
  LevelTable levels;
  ASSERT_TRUE(LevelTable::Load(ContentPath("levels/levels.json"), levels, check)) << Problems();
  EXPECT_TRUE(catalogue.CheckLevels(levels, "levels", check)) << Problems();
  for (int type = 0; type <= 6; ++type) EXPECT_NE(catalogue.Find(type), nullptr) << type;
  // The ground kinds have their builders; their templates carry the placement height.
  const std::vector<dm::Template> templates = catalogue.MakeTemplates();
  for (int type : {0, 2, 5, 6}) {
    EXPECT_TRUE(templates[static_cast<size_t>(type)].build) << type;
    // The fallback of -1 makes a template without the height fail, the same as one with a negative
    // height.
    EXPECT_GE(templates[static_cast<size_t>(type)].data.value("genHeight", -1.0f), 0.0f);
  }
}

TEST_F(CatalogueTest, EachBrokenEntryIsReportedWithFileEntryAndField) {
  struct Case {
    const char* what;
    // Changes a fresh copy of the valid entry, so the cases do not affect one another.
    std::function<void(json&)> breakIt;
    const char* field;
    const char* says;
  };
  const Case cases[] = {
      {"missing", [](json& e) { e.erase("HPMax"); }, "\"HPMax\"", "missing"},
      {"out of range", [](json& e) { e["HPMax"] = -5; }, "\"HPMax\"", "-5"},
      {"table lengths",
       [](json& e) {
         // Two actions against the three zones of the valid entry.
         e["aiActionArray"] = {0, 1};
       },
       "\"aiActionArray\"", "holds 2 entries but \"aiDisArray\" holds 3"},
      {"zone backwards",
       [](json& e) {
         // A zone is written lower bound first; 2 to 1 could hold no distance.
         e["aiDisArray"][1] = {2, 1};
       },
       "\"aiDisArray\"", "backwards"},
      {"melee lengths",
       [](json& e) {
         // Two damage values for a single attack.
         e["meleeDamage"] = {5, 6};
       },
       "\"meleeDamage\"", "holds 2 entries"},
      {"volume index", [](json& e) { e["meleeTriggerGroup"][0][0] = 3; }, "\"meleeTriggerGroup\"",
       "from -1 to 0"},
      {"unknown kind", [](json& e) { e["kind"] = "Melee_Huge"; }, "\"kind\"", "Melee_Huge"},
      {"unknown part", [](json& e) { e["scrapPoint"] = "hip/nose"; }, "\"scrapPoint\"", "hip/nose"},
      {"unknown clip", [](json& e) { e["walk"] = "moonwalk"; }, "\"walk\"", "moonwalk"},
      {"cool-down lengths", [](json& e) { e["coolDown"] = {1}; }, "\"coolDown\"",
       "holds 1 entries"},
      {"misspelt", [](json& e) { e["HPMaks"] = 3; }, "\"HPMaks\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json entry = Entry();
    c.breakIt(entry);
    // Without a new check, messages from earlier cases would stay in the report and could satisfy
    // the searches below.
    check = dm::ContentCheck();
    EXPECT_FALSE(Read(Doc({entry})));
    const std::string report = Problems();
    EXPECT_NE(report.find(std::string(kShown) + ": entry 0 (\"Test walker\")"), std::string::npos)
        << report;
    EXPECT_NE(report.find(c.field), std::string::npos) << report;
    EXPECT_NE(report.find(c.says), std::string::npos) << report;
  }
}

TEST_F(CatalogueTest, ASecondEntryForATypeAndALevelNamingAnUnknownTypeAreReported) {
  EXPECT_FALSE(Read(Doc({Entry(0), Entry(0)})));
  // Entries are numbered from 0, so the second one is entry 1. The first entry for the type is the
  // one that counts as right.
  EXPECT_NE(Problems().find("entry 1 (\"Test walker\"), field \"type\": a second entry for type 0"),
            std::string::npos)
      << Problems();

  check = dm::ContentCheck();
  ASSERT_TRUE(Read(Doc({Entry(0), Entry(2)}))) << Problems();
  // Types 0 and 2 are present, so only 1 is reported. The text passed in goes in front of the
  // message as it stands, which lets the caller name the row and field.
  EXPECT_FALSE(catalogue.CheckTypes({0, 1, 2}, "levels.json: row 4, field \"bigWaveType\"", check));
  EXPECT_NE(Problems().find("levels.json: row 4, field \"bigWaveType\": enemy type 1 is not in the "
                            "catalogue"),
            std::string::npos)
      << Problems();
  // The gap has no template: a spawn request for it is skipped.
  const std::vector<dm::Template> templates = catalogue.MakeTemplates();
  // Templates are indexed by type number, not by place in the file: the highest type is 2, so
  // there are 3 slots for two entries.
  ASSERT_EQ(templates.size(), 3u);
  EXPECT_TRUE(templates[0].build);
  EXPECT_FALSE(templates[1].build);
  EXPECT_TRUE(templates[2].build);
}

TEST_F(CatalogueTest, TheSmallWalkerNeedsThePartsOfItsForm) {
  json entry = Entry();
  entry["kind"] = "Melee_Small";
  // Everything here is filled in except flameDir, the part the report must name. The single value
  // in braces becomes a list with one element.
  entry["fields"] = {{"lightningSpeed", 0.3},
                     {"lightningRange", 0.5},
                     {"advanced", true},
                     {"playerLayer", {8}},
                     {"flamePos", "hip/hull/head"}};
  EXPECT_FALSE(Read(Doc({entry})));
  // The message names the outer field first and then the one inside it.
  EXPECT_NE(Problems().find("field \"fields\", field \"flameDir\": this form needs it"),
            std::string::npos)
      << Problems();
}

}  // namespace
}  // namespace dunmarch
