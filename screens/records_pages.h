#pragma once
// The main menu's two pages of the player's own standing, on a desktop
// where there is no online service: RANKS shows the records kept per level
// (most robots destroyed in one battle, the longest battle), MEDALS the
// game's own medals (the best share each of the shop's three weapon reports
// has reached). Both read the store when they open; the next press closes
// them.
#include <array>
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace dm {
class KeyValueStore;
class ScreenText;
}  // namespace dm

namespace dunmarch {

class RecordsPages {
 public:
  static constexpr int kRows = 11;  // levels 1 to 10 and the endless battle

  dm::ObjectRef ranksPage;
  dm::ObjectRef medalsPage;
  std::vector<dm::Ref<dm::ScreenText>> rankKills;  // by level index
  std::vector<dm::Ref<dm::ScreenText>> rankTime;
  std::array<dm::Ref<dm::ScreenText>, 3> medalValue;

  bool AnyOpen() const;
  // The page shown now (a window over the menu), or null.
  const dm::GameObject* OpenPage() const;
  void OpenRanks(const dm::KeyValueStore& store);
  void OpenMedals(const dm::KeyValueStore& store);
  void CloseAll();

  // Seconds as the page shows them: "45 s", "3:07".
  static std::string ShownTime(int seconds);
};

}  // namespace dunmarch
