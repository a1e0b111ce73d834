/*
 * Runs the husk's current action: walking lasts while the mech is within the first distance band,
 * standing and turning end on their first step. ChangeToAction fades in the matching clip before
 * the base takes over.
 */
#include "enemies/zombie.h"

#include "enemies/enemy_catalogue.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/core/game_object.h"

namespace dunmarch {

namespace {
// The husk's actions, by the numbers its action table (`aiActionArray`) holds.
constexpr int kWalk = 0;
constexpr int kStand = 1;
constexpr int kTurn = 2;
}  // namespace

void Zombie::ChangeToAction(int index) {
  if (dm::Animation* anims = myAnims.get()) {
    if (index == kWalk) anims->CrossFade(myAnimWalkName, 0.2f);
    if (index == kStand) anims->CrossFade(myAnimIdleName, 0.3f);
  }
  Enemy::ChangeToAction(index);
}

void Zombie::DoAction() {
  switch (curAction) {
    case kWalk:
      CalcDis();
      // An empty distance table counts as out of range, so the walk ends without reading row 0.
      if (aiDisArray.empty() || !IsInDistance(playerDis, aiDisArray[0])) {
        LeaveCurAction();
        return;
      }
      WalkStep();
      return;
    case kStand:
      LeaveCurAction();
      return;
    case kTurn:
      RotateBody();
      LeaveCurAction();
      return;
    default:
      return;
  }
}

void Zombie::Die() {
  // Tested before the sound, so a call on a dead husk stays silent.
  if (!imAlive) return;
  GlobalData::Play2DSound(sounds::kHuskDeath);
  Enemy::Die();
}

RobotKind ZombieKind() {
  // The null reader means no fields of its own. The idle name is taken here because Configure does
  // not copy it.
  return {nullptr, [](dm::GameObject& root, const EnemyEntry& e) -> Enemy& {
            Zombie& z = root.AddComponent<Zombie>();
            if (e.rig != nullptr) z.myAnimIdleName = e.rig->idle;
            return z;
          }};
}

}  // namespace dunmarch
