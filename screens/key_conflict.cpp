/*
 * Finds and settles a clash between two rows of the keys page over one input. Each action has a
 * bit mask of the places it acts in, and two rows clash when their masks overlap. Find changes
 * nothing; Resolve looks both actions up again by row and writes both lists or neither.
 */
#include "screens/key_conflict.h"

#include <algorithm>

#include "controls/control_bindings.h"

namespace dunmarch {

namespace {

// Where an action acts: in the fight, in the windows, or (the mute) on
// every screen. Two actions that act in one place cannot share a key.
constexpr unsigned kInFight = 1;
constexpr unsigned kInWindows = 2;

unsigned WhereItActs(const std::string& action) {
  if (action == ControlBindings::kMute) return kInFight | kInWindows;
  if (action == ControlBindings::kConfirm || action == ControlBindings::kBack) return kInWindows;
  return kInFight;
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
    // A zero AND means the places never meet: battle (1) & confirm (2) = 0 may share a key, while
    // mute (3) & confirm (2) = 2 may not.
    if (other == row || (WhereItActs(rows[other]) & WhereItActs(rows[row])) == 0) continue;
    if (Has(map.Find(rows[other]), input)) return KeyConflict{input, row, other};
  }
  return std::nullopt;
}

bool KeyConflict::Resolve(dm::ActionMap& map, const std::vector<std::string>& rows,
                          bool moveHere) const {
  if (!moveHere || row >= rows.size() || otherRow >= rows.size()) return false;
  const dm::ActionMap::Action* here = map.Find(rows[row]);
  const dm::ActionMap::Action* there = map.Find(rows[otherRow]);
  // Both refusals come before the first write, so a refused move leaves the map as it was.
  if (here == nullptr || there == nullptr || there->inputs.size() < 2) return false;
  if (here->inputs.size() >= dm::ActionMap::kMaxInputsPerAction) return false;
  // Both lists are edited as copies, since `here` and `there` point into the map that SetInputs
  // changes. The erase relies on the input still being in the list where Find saw it.
  std::vector<std::string> kept = there->inputs;
  kept.erase(std::find(kept.begin(), kept.end(), input));
  std::vector<std::string> given = here->inputs;
  given.push_back(input);
  map.SetInputs(rows[otherRow], kept);
  map.SetInputs(rows[row], given);
  return true;
}

}  // namespace dunmarch
