#pragma once
// A key the player gives an action while another action of the same kind
// already has it: two battle actions (walk and jump, say), or two of the
// windows' (confirm and back), or the mute, which works everywhere, and any
// other. Battle and window actions may share keys (A jumps in battle and
// confirms in a window). The keys page says so and the player chooses which
// of the two keeps the key.
#include <optional>
#include <string>
#include <vector>

#include "platform/input/action_map.h"

namespace dunmarch {

struct KeyConflict {
  std::string input;
  size_t row = 0;       // the row that was given the key
  size_t otherRow = 0;  // the row that has it already

  // The conflict giving `input` to `rows[row]` would make, if any.
  static std::optional<KeyConflict> Find(const dm::ActionMap& map,
                                         const std::vector<std::string>& rows, size_t row,
                                         const std::string& input);
  // The player's choice: `moveHere` takes the key off the other action (which
  // keeps its last key, so then nothing changes) and gives it to `row`;
  // otherwise both stay as they were. Returns whether anything changed.
  bool Resolve(dm::ActionMap& map, const std::vector<std::string>& rows, bool moveHere) const;
};

}  // namespace dunmarch
