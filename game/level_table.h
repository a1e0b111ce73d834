#pragma once
// The table of level rows: ten campaign levels (0 to 9) and the endless
// battle (10), read from content/levels/levels.json.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level_diff_data.h"
#include "platform/content/content_check.h"

namespace dunmarch {

class LevelTable {
 public:
  static constexpr int kRowCount = 11;
  static constexpr int kEndlessLevel = 10;
  static constexpr int kWeaponSlots = 10;

  // Reads and checks the file; false after reporting every problem, naming file, row and field.
  static bool Load(const std::string& path, LevelTable& out, dm::ContentCheck& check);
  // The same for an already parsed document; `shownName` opens messages.
  static bool FromJson(const nlohmann::json& doc, const std::string& shownName, LevelTable& out,
                       dm::ContentCheck& check);

  const std::vector<LevelDiffData>& rows() const { return rows_; }

 private:
  std::vector<LevelDiffData> rows_;
};

}  // namespace dunmarch
