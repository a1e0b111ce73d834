#pragma once
// What a player sees wrong on a laid-out screen, measured on the pictures
// and texts the game really shows (enabled, not faded out, not behind a
// window's shade):
// - a text or icon drawn over a framed picture (a panel, a counter, a
//   button) keeps inside the box within its border (content/art/frames.json);
// - a text drawn over any other picture lies inside it or clear of it;
// - no two texts touch;
// - a picture drawn over shown texts or pictures hides them: its art is
//   opaque there, so nothing behind shows through as a ghost.
// Each fault comes back as one line naming what and where.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace dm {
class GameObject;
}

namespace dunmarch {

std::vector<std::string> LooksFaults(const std::vector<dm::GameObject*>& roots, glm::ivec2 screen);

}  // namespace dunmarch
