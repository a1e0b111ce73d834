#pragma once
// Showing and hiding a group of objects, as the battle's windows and the
// menu screens do.

namespace dm {
class GameObject;
}

namespace dunmarch {

// Shows or hides an object; showing also switches on every descendant.
void SetActiveWithChildren(dm::GameObject& object, bool active);

}  // namespace dunmarch
