#pragma once
// Reads the fields of one JSON object with type and range checks, and keeps
// the first problem as a message naming the file, the row and the field:
//   content/levels/levels.json: row 3 ("Iron Gorge"), field "enemyCreatDelay":
//   must be at least 0.1 (got -1)
// Every content loader goes through this so that a broken file stops the game
// at start with a message instead of a crash.
#include <array>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace dunmarch {

// Reads and parses a whole file; on failure `error` names the file and why.
bool LoadJsonFile(const std::string& path, const std::string& shownName, nlohmann::json& out,
                  std::string& error);

class JsonFields {
 public:
  // `where` opens every message, e.g. `content/levels/levels.json: row 3`.
  JsonFields(const nlohmann::json& object, std::string where, std::string& error);

  bool Int(const char* name, int& out, int lo, int hi);
  bool Float(const char* name, float& out, float lo, float hi);
  bool Bool(const char* name, bool& out);
  bool String(const char* name, std::string& out);
  bool StringPair(const char* name, std::array<std::string, 2>& out);
  bool IntArray(const char* name, std::vector<int>& out, int lo, int hi, size_t minCount);
  bool FloatArray(const char* name, std::vector<float>& out, float lo, float hi, size_t minCount);
  bool Vec3(const char* name, float out[3]);
  // The nested object or array under `name`, for loaders of nested rows.
  const nlohmann::json* Child(const char* name, bool wantArray);
  // Fails on any field that no call above asked for (a misspelt name).
  bool NoOthers();

  // Reports a problem found by the caller about one field.
  bool Fail(const char* name, const std::string& problem);

 private:
  const nlohmann::json* Field(const char* name);

  const nlohmann::json& object_;
  std::string where_;
  std::string& error_;
  std::set<std::string> read_;
};

}  // namespace dunmarch
