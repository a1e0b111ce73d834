#pragma once
// Whether the player did anything this frame: what ends the demo battle and
// what keeps the main menu from starting it.
#include <glm/glm.hpp>

namespace dm {
class Engine;
}

namespace dunmarch {

// A touch, click, wheel, key or pad button, or the pointer moved more than a
// few pixels since `lastPointer` (which it then updates).
bool AnyInput(dm::Engine& engine, glm::vec2& lastPointer);

}  // namespace dunmarch
