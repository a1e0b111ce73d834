/*
 * Fills two pages of figures from the key-value store and shows them. Each opening method reads
 * its numbers anew and writes the texts before it shows the group, so a page doesn't come up with
 * the figures of an earlier visit. The queries ask the page objects themselves whether they are
 * shown, and no separate open flag has to be kept in step.
 */
#include "screens/records_pages.h"

#include <algorithm>

#include "game/saved_keys.h"
#include "screens/screen_parts.h"

namespace dunmarch {

bool RecordsPages::AnyOpen() const {
  return Shown(ranksPage) || Shown(medalsPage);
}

const dm::GameObject* RecordsPages::OpenPage() const {
  if (Shown(ranksPage)) return ranksPage.get();
  if (Shown(medalsPage)) return medalsPage.get();
  return nullptr;
}

std::string RecordsPages::ShownTime(int seconds) {
  if (seconds < 60) return std::to_string(seconds) + " s";
  // 125 seconds gives 2 minutes and a rest of 5, shown as "2:05"; without the added zero it would
  // read "2:5".
  const int rest = seconds % 60;
  return std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

void RecordsPages::OpenRanks(const dm::KeyValueStore& store) {
  for (int level = 0; level < kRows; ++level) {
    const auto at = static_cast<size_t>(level);
    const int kills =
        std::max(SavedKeys::ReadInt(store, SavedKeys::Indexed(SavedKeys::kRecordKills, level)), 0);
    const int seconds = std::max(
        SavedKeys::ReadInt(store, SavedKeys::Indexed(SavedKeys::kRecordSeconds, level)), 0);
    // A level never fought shows a dash, not a record of nought.
    const bool fought = kills > 0 || seconds > 0;
    // A text list shorter than kRows leaves the later levels out.
    if (at < rankKills.size()) SetText(rankKills[at], fought ? std::to_string(kills) : "-");
    if (at < rankTime.size()) SetText(rankTime[at], fought ? ShownTime(seconds) : "-");
  }
  ShowGroup(ranksPage, true);
}

void RecordsPages::OpenMedals(const dm::KeyValueStore& store) {
  for (int medal = 0; medal < static_cast<int>(medalValue.size()); ++medal) {
    // A stored 130 shows as 100 % and a stored -5 as 0 %.
    const int percent =
        std::clamp(SavedKeys::ReadInt(store, SavedKeys::Indexed(SavedKeys::kMedal, medal)), 0, 100);
    SetText(medalValue[static_cast<size_t>(medal)], std::to_string(percent) + " %");
  }
  ShowGroup(medalsPage, true);
}

void RecordsPages::CloseAll() {
  ShowGroup(ranksPage, false);
  ShowGroup(medalsPage, false);
}

}  // namespace dunmarch
