#pragma once
// The block that fills the store on the very first start of the game: money,
// gems, the first weapons and their ammunition. It runs once per install,
// guarded by "FirstVision", and never touches a store that was set up before.
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/content_check.h"

namespace dm {
class KeyValueStore;
}

namespace dunmarch {

struct FirstStartData {
  std::array<int, 10> intiAmmo{};
  int money = 10000;
  int gem = 10;
  std::vector<int> ownedWeapons{0, 1, 2};
};

// Reads content/screens/first_start.json; on a broken file returns false
// after reporting every problem, naming the file and field.
bool LoadFirstStartData(const std::string& path, FirstStartData& out, dm::ContentCheck& check);
bool FirstStartFromJson(const nlohmann::json& doc, const std::string& shownName,
                        FirstStartData& out, dm::ContentCheck& check);

// Writes the first-start block and saves, when "FirstVision" still reads 0.
// Returns whether it wrote anything. "langType" gets `lang`, the language the
// game opened in: it is read back at every later start, so a fixed value
// would force that language on every new player.
bool RunFirstStart(dm::KeyValueStore& store, const FirstStartData& data, int lang);

}  // namespace dunmarch
