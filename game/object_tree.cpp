#include "game/object_tree.h"

#include "platform/core/game_object.h"

namespace dunmarch {

void SetActiveWithChildren(dm::GameObject& object, bool active) {
  // Showing a group shows all of it again, also parts that hid themselves.
  if (active) {
    for (dm::GameObject* child : object.children()) SetActiveWithChildren(*child, true);
  }
  object.SetActive(active);
}

}  // namespace dunmarch
