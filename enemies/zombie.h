#pragma once
// A walker with no attack of its own: it shambles at the mech, turns when
// passed, and dies the base death, paying nothing and counting no kill; it
// falls apart with a sound of its own, since no explosion marks its end.
#include "enemies/enemy.h"

namespace dunmarch {

struct RobotKind;

class Zombie : public Enemy {
 public:
  float meleeRange = 0.0f;  // nothing reads it
  // Shown while it stands; it shambles while it walks.
  std::string myAnimIdleName;

  void DoAction() override;
  void ChangeToAction(int index) override;
  void Die() override;
};

// The kind as catalogue entries name it ("Zombie"): no fields of its
// own, only its set-up, registered by `RegisterRobotKinds`.
RobotKind ZombieKind();

}  // namespace dunmarch
