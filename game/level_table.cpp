/*
 * Turns the level document into a checked table of rows. Load parses the file and hands it to
 * FromJson, which opens the top-level object and passes each entry of "levels" to ReadRow. All of
 * them report into one shared ContentCheck and carry on after a bad field or row, so a single run
 * can show several problems. The caller's table is replaced after everything has passed.
 */
#include "game/level_table.h"

#include <limits>

#include "platform/content/json_fields.h"

namespace dunmarch {

namespace {

// Enemy type numbers are checked against the catalogue once it is read.
constexpr int kAnyEnemyType = std::numeric_limits<int>::max();
constexpr float kBig = 1e6f;

// Results of the single reads are mostly ignored on purpose: each field is tried whatever happened
// before it, and f.ok() gives the verdict at the end.
bool ReadRow(const nlohmann::json& j, const std::string& where, LevelDiffData& row,
             dm::ContentCheck& check) {
  dm::JsonFields f(j, where, check);
  f.StringPair("levelName", row.levelName);
  f.Int("levelTextureType", row.levelTextureType, 0, 2);
  f.IntArray("randomEnemyArray", row.randomEnemyArray, 0, kAnyEnemyType, 1);
  f.Float("enemyCreatDelay", row.enemyCreatDelay, 0.1f, 600.0f);
  f.Float("enemyHPMulit", row.enemyHPMulit, 0.0f, 100.0f);
  f.Float("enemySpeedMulit", row.enemySpeedMulit, 0.0f, 100.0f);
  f.Float("enemyAttackMulit", row.enemyAttackMulit, 0.0f, 100.0f);
  f.Float("enemyMoneyMulit", row.enemyMoneyMulit, 0.0f, 100.0f);
  f.Int("maxEnemyCount", row.maxEnemyCount, 0, 1000);
  f.Int("killModeTotal", row.killModeTotal, 0, 100000);
  f.Float("runModeTotal", row.runModeTotal, 1.0f, kBig);
  f.Float("survModeTotal", row.survModeTotal, 1.0f, kBig);
  const bool minRead = f.Int("occupyAddMin", row.occupyAddMin, 0, 100);
  // The maximum may be 101 because it is exclusive: a gain of up to 100 needs 101 here. The read
  // stands left of && so that it runs even when the minimum failed; occupyRead then tells whether
  // both values can be compared.
  const bool occupyRead = f.Int("occupyAddMax", row.occupyAddMax, 0, 101) && minRead;
  f.Bool("haveBigWave", row.haveBigWave);
  f.IntArray("bigWaveType", row.bigWaveType, 0, kAnyEnemyType, 1);
  f.Float("bigWaveTime", row.bigWaveTime, 1.0f, 3600.0f);
  f.Int("bigWaveCount", row.bigWaveCount, 0, 1000);
  f.StringPair("awardName", row.awardName);
  f.Int("awardGem", row.awardGem, 0, 100000);
  f.Int("awardWeapon", row.awardWeapon, 0, LevelTable::kWeaponSlots - 1);
  f.Float("bonusRate", row.bonusRate, 0.0f, 1.0f);
  f.Float("bounsMoney", row.bounsMoney, 0.0f, kBig);
  f.NoOthers();
  // The gain is drawn from [min, max): a range running backwards would gain
  // less than its own lower bound.
  if (occupyRead && row.occupyAddMax < row.occupyAddMin)
    f.Fail("occupyAddMax", "must not be below occupyAddMin");
  // Asked last so that it covers the unknown-field check and the comparison above as well.
  return f.ok();
}

}  // namespace

bool LevelTable::FromJson(const nlohmann::json& doc, const std::string& shownName, LevelTable& out,
                          dm::ContentCheck& check) {
  dm::JsonFields top(doc, shownName, check);
  const nlohmann::json* levels = top.List("levels", kRowCount, kRowCount);
  top.NoOthers();
  if (levels == nullptr) return false;
  // Rows gather in a local table, so a failed load leaves the caller's table as it was.
  LevelTable table;
  // Starts from the top level's verdict, so a stray field beside "levels" fails the load even if
  // the rows are good.
  bool good = top.ok();
  for (size_t i = 0; i < levels->size(); ++i) {
    std::string where = shownName + ": row " + std::to_string(i);
    const nlohmann::json& j = (*levels)[i];
    // The English name is added to messages when it can be read. Each test guards the next one,
    // since a malformed row must get as far as ReadRow to be reported.
    if (j.is_object() && j.contains("levelName") && j["levelName"].is_array() &&
        !j["levelName"].empty() && j["levelName"][0].is_string()) {
      where += " (\"" + j["levelName"][0].get<std::string>() + "\")";
    }
    LevelDiffData row;
    // ReadRow stands before && good so that rows after a bad one are still checked.
    good = ReadRow(j, where, row, check) && good;
    table.rows_.push_back(std::move(row));
  }
  if (!good) return false;
  out = std::move(table);
  return true;
}

bool LevelTable::Load(const std::string& path, LevelTable& out, dm::ContentCheck& check) {
  nlohmann::json doc;
  if (!dm::LoadJsonFile(path, path, doc, check)) return false;
  return FromJson(doc, path, out, check);
}

}  // namespace dunmarch
