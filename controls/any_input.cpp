#include "controls/any_input.h"

#include "platform/core/engine.h"

namespace dunmarch {

namespace {
// The pointer may drift this far (pixels) without counting as input.
constexpr float kPointerSlack = 4.0f;
}  // namespace

bool AnyInput(dm::Engine& engine, glm::vec2& lastPointer) {
  const dm::Input& in = engine.input();
  const glm::vec2 pointer = in.mousePosition();
  const bool moved = glm::length(pointer - lastPointer) > kPointerSlack;
  lastPointer = pointer;
  return moved || in.touchCount() > 0 || in.GetMouseButtonDown() || in.GetMouseButton() ||
         in.mouseScroll() != 0.0f || !in.pressedThisFrame().empty();
}

}  // namespace dunmarch
