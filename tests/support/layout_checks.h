#pragma once
// What the layout tests ask of a laid-out screen: whether one rectangle lies
// inside another, a rectangle written for a failure message, and an object
// found by name anywhere under a root (windows wait hidden, so hidden ones count).
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/rect.h"

namespace dunmarch {

bool Inside(const dm::Rect& inner, const dm::Rect& outer);
std::string Shown(const dm::Rect& r);
dm::GameObject* Descendant(dm::GameObject& root, const std::string& name);

}  // namespace dunmarch
