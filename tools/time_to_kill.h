#pragma once
// The balance report's time-to-kill table: every weapon at upgrade levels
// 0, 4 and 9 against every robot type, placed near the mech's feet and far
// off, each measured in a real battle (scenes/kill_clock.h).
#include <memory>
#include <string>

namespace dunmarch {
struct GameContent;
}

namespace dm_tools {

struct TimeToKillOptions {
  int level = 4;  // the level row whose modifiers make the robots (0-based)
  int seeds = 3;  // each cell is the median of this many battles
  int jobs = 8;
  float limitSeconds = 20.0f;
  std::string out;  // the Markdown file written
};

// Prints the table and writes it to `o.out`; 0 on success.
int RunTimeToKillTable(const std::shared_ptr<const dunmarch::GameContent>& content,
                       const TimeToKillOptions& o);

}  // namespace dm_tools
