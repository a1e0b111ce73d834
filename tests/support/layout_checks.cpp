/*
 * Stateless helpers for layout tests: geometry, failure text and a depth-first search that checks
 * a child before its own children.
 */
#include "tests/support/layout_checks.h"

#include <sstream>

namespace dunmarch {

bool Inside(const dm::Rect& inner, const dm::Rect& outer) {
  // Shared edges count as inside, so a rectangle lies inside itself.
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

std::string Shown(const dm::Rect& r) {
  std::ostringstream out;
  out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
  return out.str();
}

dm::GameObject* Descendant(dm::GameObject& root, const std::string& name) {
  // The root's own name is not compared.
  for (dm::GameObject* child : root.children()) {
    if (child->name() == name) return child;
    if (dm::GameObject* found = Descendant(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace dunmarch
