#pragma once
// The guide's example robot kind (docs/architecture.md, "Adding a kind"),
// written as the guide says, so the walk-through is done on every build: a
// ground robot that walks at the mech, with one field of its own.
#include "enemies/enemy.h"

namespace dunmarch {

struct RobotKind;

class Walker : public Enemy {
 public:
  float stride = 1.0f;  // its own field
  int steps = 0;        // frames it has walked

  void DoAction() override;
};

// The kind as catalogue entries name it ("Walker").
RobotKind WalkerKind();

}  // namespace dunmarch
