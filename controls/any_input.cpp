/*
 * Folds the frame's pointer movement and other input states into one yes or no.
 */
#include "controls/any_input.h"

#include "platform/core/engine.h"

namespace dunmarch {

bool AnyInput(dm::Engine& engine, glm::vec2& lastPointer) {
  const dm::Input& in = engine.input();
  const glm::vec2 pointer = in.mousePosition();
  const bool moved = glm::length(pointer - lastPointer) > dm::Input::kPointerSlack;
  // Stored even within the slack, so slow drift never adds up to a move.
  lastPointer = pointer;
  return moved || in.touchCount() > 0 || in.GetMouseButtonDown() || in.GetMouseButton() ||
         in.mouseScroll() != 0.0f || !in.pressedThisFrame().empty();
}

}  // namespace dunmarch
