// Key names: every key a real press reports can be written back in a script.
#include "platform/input/key_names.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

TEST(KeyNames, EveryKeyAPressReportsReadsBackAsItself) {
  int named = 0;
  for (int code = SDL_SCANCODE_A; code < SDL_NUM_SCANCODES; ++code) {
    // The default layout's key on that scancode (no keyboard is needed).
    const char* scancodeName = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    const SDL_Keycode key = SDL_GetKeyFromName(scancodeName);
    if (key == SDLK_UNKNOWN) continue;
    const std::string name = KeyNameOf(key);
    if (name.empty()) continue;
    ++named;
    EXPECT_EQ(CanonicalKeyName(name), name) << "scancode " << code;
  }
  EXPECT_GT(named, 100);  // the whole keyboard was looked at, not a handful
}

TEST(KeyNames, TypedNamesAreReadInAnyCaseAndUnknownOnesAreEmpty) {
  struct Case {
    const char* typed;
    const char* name;
  };
  for (Case c : {Case{"Escape", "escape"}, Case{"A", "a"}, Case{"  Left  Shift ", "left shift"},
                 Case{"RETURN", "return"}, Case{"Keypad Enter", "keypad enter"}, Case{"esc", ""},
                 Case{"", ""}, Case{"left\tshoe", ""}, Case{"\x1b", ""}}) {
    EXPECT_EQ(CanonicalKeyName(c.typed), c.name) << c.typed;
  }
}

}  // namespace
}  // namespace dm
