#pragma once
// The screens around the battle: the first screen (the application opens
// on it), "menu", "option" and "levelselect", each laid out by its file
// under content/screens/. All layouts are read and checked when the game
// starts (with the rest of the game's content).
#include <memory>
#include <string>

namespace dm {
class ContentCheck;
class Engine;
struct LaunchOptions;
}  // namespace dm

namespace dunmarch {

struct GameContent;
struct MenuContent;

// Reads the screens' layout files from `folder` (`shownFolder` names it in
// messages); every problem goes to `check`.
std::shared_ptr<const MenuContent> ReadMenuContent(const std::string& folder,
                                                   const std::string& shownFolder,
                                                   dm::ContentCheck& check);

// The first screen's scene name. The game never loads it by name; it is
// where the application starts, and `--scene title` during development.
inline constexpr const char* kTitleScene = "title";

// With a development battle asked for (`--level`, `--mode`), the first
// screen goes on to that battle instead of the menu.
void SetUpMenuScenes(dm::Engine& engine, const dm::LaunchOptions& options,
                     const std::shared_ptr<const GameContent>& content);

}  // namespace dunmarch
