#include "platform/input/key_names.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace dm {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Words joined by single spaces, so "left   shift" reads as "left shift".
std::string Words(const std::string& text) {
  std::istringstream in(text);
  std::string word, joined;
  while (in >> word) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

}  // namespace

std::string KeyNameOf(SDL_Keycode key) {
  return Lower(SDL_GetKeyName(key));
}

std::string CanonicalKeyName(const std::string& text) {
  const std::string wanted = Lower(Words(text));
  if (wanted.empty()) return "";
  // A control byte names no key on any keyboard, though SDL would take one.
  if (std::any_of(wanted.begin(), wanted.end(), [](unsigned char c) { return c < 0x20; }))
    return "";
  const SDL_Keycode key = SDL_GetKeyFromName(wanted.c_str());
  if (key == SDLK_UNKNOWN) return "";
  // SDL also reads a few names of its own that the input never reports;
  // only the spelling a key press gives counts.
  const std::string name = KeyNameOf(key);
  return name == wanted ? name : "";
}

}  // namespace dm
