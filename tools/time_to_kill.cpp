/*
 * Measures how long each weapon takes to kill each robot and turns the times into a Markdown
 * report. The work is laid out as cells, one per placement, weapon, upgrade level and robot, and
 * each cell is split into one battle per seed. The battles go through `RunInChildren`, and their
 * results are copied back into the cells by index before anything is summarised. The tables are
 * built from those summaries, printed, and written to a file when a path is given.
 */
#include "tools/time_to_kill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "enemies/enemy_catalogue.h"
#include "platform/app/atomic_file.h"
#include "platform/core/engine.h"
#include "scenes/game_content.h"
#include "scenes/kill_clock.h"
#include "tools/child_jobs.h"
#include "weapons/weapon_records.h"

namespace dm_tools {

namespace {

// The job table at the end tests for levels 0 and 9 by number, so dropping either here would list
// every robot as not killed at that level.
constexpr std::array<int, 3> kUpgrades{0, 4, 9};
struct Placement {
  const char* name;
  float ahead;
};
// At the feet: a walker already in reach of a blow. Far off: where the
// robots come on screen and the cannons stop to fire.
constexpr std::array<Placement, 2> kPlacements{
    {{"at the feet (2 units ahead)", 2.0f}, {"far off (10 units ahead)", 10.0f}}};

struct Cell {
  int record = 0;
  int upgrade = 0;
  int robot = 0;
  size_t placement = 0;
  std::vector<dunmarch::KillClockResult> runs;
  bool killed = false;
  float seconds = 0.0f;  // median; the limit when most runs failed
};

// A failed run counts as ten times the limit, so it sorts behind the kills. `killed` needs a
// strict majority, which puts index size/2 on a real kill time: 5 s, 7 s and a failure at a 20 s
// limit sort as 5, 7, 200 and give 7. A tie, such as 2 of 4, counts as not killed. So does a cell
// with no runs, which keeps the empty list from being indexed.
void Summarise(Cell& c, float limit) {
  std::vector<float> t;
  int killed = 0;
  for (const auto& r : c.runs) {
    t.push_back(r.killed ? r.seconds : limit * 10.0f);
    if (r.killed) ++killed;
  }
  std::sort(t.begin(), t.end());
  c.killed = killed * 2 > static_cast<int>(c.runs.size());
  c.seconds = c.killed ? t[t.size() / 2] : limit;
}

std::string Seconds(const Cell& c) {
  if (!c.killed) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(c.seconds));
  return buf;
}

}  // namespace

int RunTimeToKillTable(const std::shared_ptr<const dunmarch::GameContent>& content,
                       const TimeToKillOptions& o) {
  std::vector<int> records;
  std::map<int, std::string> weaponName;
  for (const auto& r : content->weapons->records) {
    if (r.index <= 0) continue;
    records.push_back(r.index);
    weaponName[r.index] = r.weaponName[0];
  }
  std::vector<const dunmarch::EnemyEntry*> robots;
  for (const auto& e : content->robots->entries()) robots.push_back(&e);
  std::vector<Cell> cells;
  // Robots vary fastest, then upgrade levels. The printing below opens a row at the first robot
  // and closes it at the last, so it relies on this order.
  for (size_t p = 0; p < kPlacements.size(); ++p)
    for (int record : records)
      for (int upgrade : kUpgrades)
        for (const auto* robot : robots) {
          Cell c;
          c.record = record;
          c.upgrade = upgrade;
          c.robot = robot->type;
          c.placement = p;
          c.runs.resize(static_cast<size_t>(o.seeds));
          cells.push_back(c);
        }
  struct Item {
    size_t cell;
    int seed;
  };
  std::vector<Item> items;
  for (size_t i = 0; i < cells.size(); ++i)
    for (int s = 0; s < o.seeds; ++s) items.push_back({i, s});
  // Slot i holds the outcome of items[i], which lets each result find its cell and seed again
  // afterwards.
  std::vector<dunmarch::KillClockResult> results(items.size());
  RunInChildren<dunmarch::KillClockResult>(
      results, o.jobs,
      [&](size_t i) {
        const Cell& c = cells[items[i].cell];
        dunmarch::KillClockSetup setup;
        setup.level = o.level;
        setup.record = c.record;
        setup.upgrade = c.upgrade;
        setup.robotType = c.robot;
        setup.ahead = kPlacements[c.placement].ahead;
        setup.limitSeconds = o.limitSeconds;
        // Seeds 0, 1, 2 become 1, 2, 3 in every cell, so all weapons are compared over the same
        // set of seeds.
        setup.seed = static_cast<uint64_t>(items[i].seed + 1);
        dm::Engine engine;
        return dunmarch::TimeToKill(engine, content, setup);
      },
      [&](size_t i) {
        const Cell& c = cells[items[i].cell];
        return "weapon " + std::to_string(c.record) + " lv" + std::to_string(c.upgrade) +
               " robot " + std::to_string(c.robot);
      });
  for (size_t i = 0; i < items.size(); ++i)
    cells[items[i].cell].runs[static_cast<size_t>(items[i].seed)] = results[i];
  int broken = 0;
  // A battle that could not be built does not stop the report; it is counted here and turns the
  // exit code into 1.
  for (Cell& c : cells) {
    Summarise(c, o.limitSeconds);
    for (const auto& r : c.runs) broken += r.built ? 0 : 1;
  }
  if (broken > 0) std::fprintf(stderr, "dm_balance: %d kill tests could not be set up\n", broken);

  std::ostringstream md;
  // The level is 0-based in the options, so the default 4 is shown as level 5.
  md << "# Time to kill\n\n"
     << "Seconds from a robot's placing to its death, one weapon held on it with the mouse "
        "(the desktop control set) in a real battle of level "
     << o.level + 1 << " (its robot modifiers), the mech standing still and unable to fall. "
     << "Both upgrade lines at the level shown. Median of " << o.seeds << " battles; `-`: not "
     << "killed within " << o.limitSeconds << " s. **Bold**: the fastest weapon at that "
     << "upgrade level. Written by `dm_balance --ttk`.\n";
  // Fastest per placement, robot and upgrade level.
  std::map<std::tuple<size_t, int, int>, float> fastest;
  for (const Cell& c : cells) {
    if (!c.killed) continue;
    auto key = std::make_tuple(c.placement, c.robot, c.upgrade);
    auto it = fastest.find(key);
    if (it == fastest.end() || c.seconds < it->second) fastest[key] = c.seconds;
  }
  // Cells within 0.0001 s of the best time are all marked, so ties share the bold. The killed test
  // comes first because only killed cells are sure of an entry in `fastest`; operator[] would add
  // a missing one as 0.
  auto IsFastest = [&](const Cell& c) {
    if (!c.killed) return false;
    return c.seconds <= fastest[std::make_tuple(c.placement, c.robot, c.upgrade)] + 1e-4f;
  };
  for (size_t p = 0; p < kPlacements.size(); ++p) {
    md << "\n## Robot placed " << kPlacements[p].name << "\n\n| weapon | lv |";
    for (const auto* r : robots) md << ' ' << r->name << " |";
    md << "\n|---|---|";
    for (size_t i = 0; i < robots.size(); ++i) md << "---|";
    md << '\n';
    for (const Cell& c : cells) {
      if (c.placement != p) continue;
      if (c.robot == robots.front()->type)
        md << "| " << weaponName[c.record] << " | " << c.upgrade << " |";
      const std::string s = Seconds(c);
      md << ' ' << (IsFastest(c) ? "**" + s + "**" : s) << " |";
      if (c.robot == robots.back()->type) md << '\n';
    }
  }
  md << "\n## Each weapon's job\n\n| weapon | fastest at (placement, level) | not killed at level "
        "0 "
        "| not killed at level 9 |\n|---|---|---|---|\n";
  for (int record : records) {
    std::string best, fail0, fail9;
    // operator[] starts each robot at false, and the OR over both placements lets a single kill,
    // near or far, keep the robot off the failure list.
    std::map<int, bool> killed0, killed9;
    for (const Cell& c : cells) {
      if (c.record != record) continue;
      if (IsFastest(c)) {
        best += (best.empty() ? "" : ", ") + content->robots->Find(c.robot)->name + " (" +
                (c.placement == 0 ? "feet" : "far") + ", " + std::to_string(c.upgrade) + ")";
      }
      if (c.upgrade == 0) killed0[c.robot] = killed0[c.robot] || c.killed;
      if (c.upgrade == 9) killed9[c.robot] = killed9[c.robot] || c.killed;
    }
    for (const auto* r : robots) {
      if (!killed0[r->type]) fail0 += (fail0.empty() ? "" : ", ") + r->name;
      if (!killed9[r->type]) fail9 += (fail9.empty() ? "" : ", ") + r->name;
    }
    md << "| " << weaponName[record] << " | " << (best.empty() ? "none" : best) << " | "
       << (fail0.empty() ? "none" : fail0) << " | " << (fail9.empty() ? "none" : fail9) << " |\n";
  }
  md << "\nA robot counts as killed by a weapon when it dies at either placement.\n";
  std::printf("%s", md.str().c_str());
  std::string error;
  // A failed write returns 1, but by then the table has already gone to standard output.
  if (!o.out.empty() && !dm::WriteFileAtomically(o.out, md.str(), error)) {
    std::fprintf(stderr, "dm_balance: %s\n", error.c_str());
    return 1;
  }
  return broken > 0 ? 1 : 0;
}

}  // namespace dm_tools
