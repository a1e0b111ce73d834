/*
 * Runs a heavy walker whose attacks last as long as their animation clips. `ChangeToAction` picks
 * the clip and fills `curActionDelay`, and `DoAction` acts on it until `LeaveCurAction` marks the
 * robot free. An attack switches on the trigger group of `meleeType` and leaving switches the same
 * group off, so that index must not change in between.
 */
#include "enemies/melee_big.h"

#include "enemies/enemy_catalogue.h"
#include "game/battle_services.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace dunmarch {

namespace {
constexpr int kWalk = 0;
constexpr int kAttack = 1;
constexpr int kTurn = 2;
}  // namespace

void Melee_Big::PlayWalk(float fade) {
  dm::Animation* anims = myAnims.get();
  if (anims == nullptr) return;
  anims->CrossFade(myAnimWalkName, fade);
  if (dm::AnimationState* walk = anims->GetState(myAnimWalkName))
    walk->speed = GlobalData::enemySpeedModifer;
}

void Melee_Big::ChangeToAction(int index) {
  dm::Animation* anims = myAnims.get();
  switch (index) {
    case kWalk:
      PlayWalk(kWalkFade);
      bulletReAction = 0.0f;
      break;
    case kAttack: {
      const int attacks = static_cast<int>(myAnimMeleeAttack.size());
      meleeType = attacks > 0 ? engine().random().Range(0, attacks) : 0;
      dm::AnimationState* state = attacks > 0 ? myAnimMeleeAttack[meleeType].get() : nullptr;
      curActionDelay = state != nullptr ? state->length() : 0.0f;
      if (state != nullptr && anims != nullptr) {
        // Rewinds the clip, so drawing the same attack again plays it from the start.
        state->time = 0.0f;
        anims->CrossFade(state->name());
      }
      EnableMeleeTrigerGroup(meleeType, true);
      GlobalData::Play2DSound(sounds::kHammerSmash);
      break;
    }
    case kDyingAction:
      gameObject().setLayer(kDyingLayer);
      if (haveDeathAnim && anims != nullptr && anims->GetState(deathAnimName) != nullptr) {
        // The wait outlasts the clip: a death of 2 seconds gives 3 to 3.6 seconds before the last
        // blast.
        curActionDelay =
            anims->GetState(deathAnimName)->length() * engine().random().Range(1.5f, 1.8f);
        anims->CrossFade(deathAnimName);
      } else {
        curActionDelay = 0.0f;
      }
      break;
    default:
      break;
  }
  curAction = index;
  haveCurAction = true;
}

void Melee_Big::Walk() {
  CalcDis();
  if (aiDisArray.empty() || !IsInDistance(playerDis, aiDisArray[0])) {
    LeaveCurAction();
    return;
  }
  WalkStep();
  // Zero or less means no flinch is running. The walk clip comes back only on the frame the timer
  // runs out, not on every step.
  if (bulletReAction <= 0.0f) return;
  bulletReAction -= engine().time().deltaTime();
  if (bulletReAction <= 0.0f) PlayWalk(dm::Animation::kDefaultFadeLength);
}

void Melee_Big::DoAction() {
  switch (curAction) {
    case kWalk:
      Walk();
      return;
    case kAttack:
      // A missing clip leaves the delay at 0, which doesn't end the attack yet; it has to drop
      // below zero.
      if (curActionDelay < 0.0f) LeaveCurAction();
      return;
    case kTurn:
      RotateBody();
      LeaveCurAction();
      return;
    case kDyingAction:
      if (curActionDelay > 0.0f) return;
      if (BattleServices* m = manager.get()) {
        m->CallExplo(1, ExploPoint().position(), glm::vec3(0.0f));
        ScrapBurst(ExploPoint());
        m->MainCameraShake(shakePower);
      }
      RemoveSelf();
      return;
    default:
      return;
  }
}

void Melee_Big::LeaveCurAction() {
  if (curAction == kAttack) EnableMeleeTrigerGroup(meleeType, false);
  haveCurAction = false;
}

void Melee_Big::HitMore() {
  if (curAction != kWalk) return;
  // Under steady fire the clip starts once and later hits only refill the timer, so the pose holds
  // instead of restarting.
  if (bulletReAction <= 0.0f) {
    if (dm::Animation* anims = myAnims.get()) anims->CrossFade(bulletReActionAnimName, 0.03f);
  }
  bulletReAction = kFlinchSeconds;
}

void Melee_Big::Die() {
  WalkerDeath();
}

RobotKind MeleeBigKind() {
  // The return type is spelled out because a deduced one would be a copy of the component, not a
  // reference.
  return {nullptr, [](dm::GameObject& root, const EnemyEntry&) -> Enemy& {
            return root.AddComponent<Melee_Big>();
          }};
}

}  // namespace dunmarch
