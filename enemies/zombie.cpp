#include "enemies/zombie.h"

#include "game/global_data.h"
#include "game/sound_names.h"

namespace dunmarch {

void Zombie::ChangeToAction(int index) {
  if (dm::Animation* anims = myAnims.get()) {
    if (index == 0) anims->CrossFade(myAnimWalkName, 0.2f);
    if (index == 1) anims->CrossFade(myAnimIdleName, 0.3f);
  }
  Enemy::ChangeToAction(index);
}

void Zombie::DoAction() {
  switch (curAction) {
    case 0:
      CalcDis();
      if (aiDisArray.empty() || !IsInDistance(playerDis, aiDisArray[0])) {
        LeaveCurAction();
        return;
      }
      WalkStep();
      return;
    case 1:
      LeaveCurAction();
      return;
    case 2:
      RotateBody();
      LeaveCurAction();
      return;
    default:
      return;
  }
}

void Zombie::Die() {
  if (!imAlive) return;
  GlobalData::Play2DSound(sounds::kHuskDeath);
  Enemy::Die();
}

}  // namespace dunmarch
