#pragma once
// Key names as the input reads them: SDL's name of the key in lower case
// ("escape", "left shift", "keypad enter", "a", "f12"). Typed names (a replay
// file, a test) may use any case; they are checked against the keys SDL knows.
#include <SDL.h>

#include <string>

namespace dm {

// The name the input uses for `key`.
std::string KeyNameOf(SDL_Keycode key);
// The input's name for the key `text` names in any case and spacing
// ("Escape", "Left  Shift"); empty when no key has that name.
std::string CanonicalKeyName(const std::string& text);

}  // namespace dm
