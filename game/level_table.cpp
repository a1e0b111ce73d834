#include "game/level_table.h"

#include "game/json_fields.h"

namespace dunmarch {

LevelTable LevelTable::shared_;

namespace {

constexpr int kMaxEnemyKind = 63;
constexpr float kBig = 1e6f;

bool ReadRow(const nlohmann::json& j, const std::string& where, LevelDiffData& row,
             std::string& error) {
  JsonFields f(j, where, error);
  if (!(f.StringPair("levelName", row.levelName) &&
        f.Int("levelTextureType", row.levelTextureType, 0, 2) &&
        f.IntArray("randomEnemyArray", row.randomEnemyArray, 0, kMaxEnemyKind, 1) &&
        f.Float("enemyCreatDelay", row.enemyCreatDelay, 0.1f, 600.0f) &&
        f.Float("enemyHPMulit", row.enemyHPMulit, 0.0f, 100.0f) &&
        f.Float("enemySpeedMulit", row.enemySpeedMulit, 0.0f, 100.0f) &&
        f.Float("enemyAttackMulit", row.enemyAttackMulit, 0.0f, 100.0f) &&
        f.Float("enemyMoneyMulit", row.enemyMoneyMulit, 0.0f, 100.0f) &&
        f.Int("maxEnemyCount", row.maxEnemyCount, 0, 1000) &&
        f.Int("killModeTotal", row.killModeTotal, 0, 100000) &&
        f.Float("runModeTotal", row.runModeTotal, 1.0f, kBig) &&
        f.Float("survModeTotal", row.survModeTotal, 1.0f, kBig) &&
        f.Int("occupyAddMin", row.occupyAddMin, 0, 100) &&
        f.Int("occupyAddMax", row.occupyAddMax, 0, 101) && f.Bool("haveBigWave", row.haveBigWave) &&
        f.IntArray("bigWaveType", row.bigWaveType, 0, kMaxEnemyKind, 1) &&
        f.Float("bigWaveTime", row.bigWaveTime, 1.0f, 3600.0f) &&
        f.Int("bigWaveCount", row.bigWaveCount, 0, 1000) &&
        f.StringPair("awardName", row.awardName) && f.Int("awardGem", row.awardGem, 0, 100000) &&
        f.Int("awardWeapon", row.awardWeapon, 0, LevelTable::kWeaponSlots - 1) &&
        f.Float("bonusRate", row.bonusRate, 0.0f, 1.0f) &&
        f.Float("bounsMoney", row.bounsMoney, 0.0f, kBig) && f.NoOthers())) {
    return false;
  }
  // The gain is drawn from [min, max): a range running backwards would gain
  // less than its own lower bound.
  if (row.occupyAddMax < row.occupyAddMin)
    return f.Fail("occupyAddMax", "must not be below occupyAddMin");
  return true;
}

}  // namespace

bool LevelTable::FromJson(const nlohmann::json& doc, const std::string& shownName, LevelTable& out,
                          std::string& error) {
  JsonFields top(doc, shownName, error);
  const nlohmann::json* levels = top.Child("levels", true);
  if (levels == nullptr || !top.NoOthers()) return false;
  if (levels->size() != kRowCount) {
    return top.Fail("levels", "must hold " + std::to_string(kRowCount) + " rows (got " +
                                  std::to_string(levels->size()) + ")");
  }
  LevelTable table;
  for (size_t i = 0; i < levels->size(); ++i) {
    std::string where = shownName + ": row " + std::to_string(i);
    const nlohmann::json& j = (*levels)[i];
    if (j.is_object() && j.contains("levelName") && j["levelName"].is_array() &&
        !j["levelName"].empty() && j["levelName"][0].is_string()) {
      where += " (\"" + j["levelName"][0].get<std::string>() + "\")";
    }
    LevelDiffData row;
    if (!ReadRow(j, where, row, error)) return false;
    table.rows_.push_back(std::move(row));
  }
  out = std::move(table);
  return true;
}

bool LevelTable::Load(const std::string& path, LevelTable& out, std::string& error) {
  nlohmann::json doc;
  if (!LoadJsonFile(path, path, doc, error)) return false;
  return FromJson(doc, path, out, error);
}

}  // namespace dunmarch
