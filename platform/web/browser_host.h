#pragma once
// Runs the game inside a browser page. The browser owns the loop: each
// animation frame runs one game frame, and main() returns at once. The page
// (web/page.js) has mounted the saved-progress folder, kept in IndexedDB,
// before main runs; every save the store commits is written through to
// IndexedDB, and so is everything when the page is hidden or closed.
#include "platform/app/runtime.h"

namespace dm {

// Where the page mounts the folder it keeps in IndexedDB.
inline constexpr const char* kBrowserSaveFolder = "/save/dunmarch";

int RunGameInBrowser(int argc, char** argv, const GameSetup& setup);

}  // namespace dm
