/*
 * Counts a cool-down in `Update`, while `Attack` restarts it and either calls `Shoot` directly or
 * plays the default animation.
 */
#include "enemies/enemy_weapon.h"

#include "platform/animation/animation.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace dunmarch {

dm::Ref<BattleServices> EnemyWeapon::manager;
dm::ObjectRef EnemyWeapon::playerTF;

void EnemyWeapon::Update() {
  if (curAttack > 0.0f) curAttack -= engine().time().deltaTime();
}

void EnemyWeapon::Attack() {
  // A refused aim leaves `curAttack` alone, so the next call may try again.
  if (curAttack > 0.0f || !Aim()) return;
  curAttack = attackRate;
  if (!haveAnimation) {
    Shoot();
    return;
  }
  dm::Animation* anim = gameObject().GetComponent<dm::Animation>();
  if (anim != nullptr && !anim->defaultState().empty()) anim->Play(anim->defaultState());
}

}  // namespace dunmarch
