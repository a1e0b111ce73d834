#pragma once
// A turret's weapon: an attack rhythm (`attackRate` seconds between
// attacks) and the choice between shooting at once and playing the object's
// own animation, whose keys do the shooting. Kinds override `Aim` and
// `Shoot`. Nothing in the battle calls `Attack` by itself: a turret attacks
// when its animation or another scene piece asks it to.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class BattleServices;

class EnemyWeapon : public dm::Component {
 public:
  // Set when the battle starts.
  static dm::Ref<BattleServices> manager;
  static dm::ObjectRef playerTF;

  dm::ObjectRef myTF;
  bool isMeleeWeapon = false;  // read by nothing
  bool haveAnimation = false;
  float attackRate = 1.0f;
  float curAttack = 0.0f;
  std::vector<dm::ObjectRef> firePos;
  int curfirePos = 0;  // read by nothing

  void Update() override;

  virtual void Attack();
  virtual void PlayAnim() {}
  virtual bool Aim() { return true; }
  virtual void Shoot() {}
  virtual void Melee() {}
};

}  // namespace dunmarch
