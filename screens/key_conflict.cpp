#include "screens/key_conflict.h"

#include <algorithm>

#include "controls/control_bindings.h"

namespace dunmarch {

namespace {

bool WindowAction(const std::string& action) {
  return action == ControlBindings::kConfirm || action == ControlBindings::kBack;
}

bool Has(const dm::ActionMap::Action* action, const std::string& input) {
  return action != nullptr &&
         std::find(action->inputs.begin(), action->inputs.end(), input) != action->inputs.end();
}

}  // namespace

std::optional<KeyConflict> KeyConflict::Find(const dm::ActionMap& map,
                                             const std::vector<std::string>& rows, size_t row,
                                             const std::string& input) {
  if (row >= rows.size()) return std::nullopt;
  for (size_t other = 0; other < rows.size(); ++other) {
    if (other == row || WindowAction(rows[other]) != WindowAction(rows[row])) continue;
    if (Has(map.Find(rows[other]), input)) return KeyConflict{input, row, other};
  }
  return std::nullopt;
}

bool KeyConflict::Resolve(dm::ActionMap& map, const std::vector<std::string>& rows,
                          bool moveHere) const {
  if (!moveHere || row >= rows.size() || otherRow >= rows.size()) return false;
  const dm::ActionMap::Action* here = map.Find(rows[row]);
  const dm::ActionMap::Action* there = map.Find(rows[otherRow]);
  if (here == nullptr || there == nullptr || there->inputs.size() < 2) return false;
  if (here->inputs.size() >= dm::ActionMap::kMaxInputsPerAction) return false;
  std::vector<std::string> kept = there->inputs;
  kept.erase(std::find(kept.begin(), kept.end(), input));
  std::vector<std::string> given = here->inputs;
  given.push_back(input);
  map.SetInputs(rows[otherRow], kept);
  map.SetInputs(rows[row], given);
  return true;
}

}  // namespace dunmarch
