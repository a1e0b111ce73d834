#include "enemies/canon.h"

#include "enemies/robot_looks.h"
#include "game/battle_services.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/core/engine.h"

namespace dunmarch {

namespace {

// The cannon's actions, by the numbers its action table (`aiActionArray`) holds.
constexpr int kApproach = 0;
constexpr int kFire = 1;
constexpr int kBackOff = 2;
constexpr int kTurn = 3;

constexpr int kApproachRow = 0;
constexpr int kFireRow = 1;
constexpr int kBackOffRow = 2;
constexpr float kJitter = 0.1f;
}  // namespace

void Canon::StartMore() {
  if (dm::GameObject* flare = shootFlare.get()) flare->SetActive(false);
  if (aiDisArray.size() <= kBackOffRow) return;
  dm::Random& random = engine().random();
  const float u1 = random.Range(-kJitter, kJitter);
  const float u2 = random.Range(-kJitter, kJitter);
  // The zones stay back to back: far approach, middle fire, near back-off.
  aiDisArray[kApproachRow].x += u1;
  aiDisArray[kFireRow].y = aiDisArray[kApproachRow].x;
  aiDisArray[kFireRow].x += u2;
  aiDisArray[kBackOffRow].y = aiDisArray[kFireRow].x;
}

bool Canon::StillIn(int row) {
  CalcDis();
  if (row < static_cast<int>(aiDisArray.size()) && IsInDistance(playerDis, aiDisArray[row]))
    return true;
  LeaveCurAction();
  return false;
}

void Canon::Fire() {
  BattleServices* m = manager.get();
  if (m == nullptr) return;
  const float damage = rangeDamage.empty() ? 0.0f : rangeDamage[0];
  if (mulitBullet) {
    for (size_t k = 0; k < firePoss.size() && k < fireDirs.size(); ++k) {
      dm::GameObject* muzzle = firePoss[k].get();
      dm::GameObject* pivot = fireDirs[k].get();
      if (muzzle == nullptr || pivot == nullptr) continue;
      m->GenEnemyBullet(bulletType, muzzle->transform(), pivot->transform(), damage, bulletSpeed,
                        0.0f);
    }
    return;
  }
  dm::GameObject* muzzle = firePos.get();
  dm::GameObject* pivot = fireDir.get();
  if (muzzle == nullptr || pivot == nullptr) return;
  m->GenEnemyBullet(bulletType, muzzle->transform(), pivot->transform(), damage, bulletSpeed, 0.0f);
}

void Canon::DoAction() {
  switch (curAction) {
    case kApproach:
      if (StillIn(kApproachRow)) WalkStep();
      return;
    case kFire:
      // Leaving the firing zone during the wait does not cancel the shot.
      if (curActionDelay >= 0.0f) return;
      Fire();
      GlobalData::Play2DSound(sounds::kCannonThump);
      PlayLook(myAnims, fireAnimName, 0.0f);
      ShowShootFlare();
      LeaveCurAction();
      return;
    case kBackOff:
      if (StillIn(kBackOffRow)) WalkStep(true);
      return;
    case kTurn:
      RotateBody();
      LeaveCurAction();
      return;
    default:
      return;
  }
}

void Canon::ChangeToAction(int index) {
  if (index == kDyingAction) {
    Enemy::ChangeToAction(index);
    RemoveSelf();
    return;
  }
  if (index == kFire) curActionDelay = 1.0f / GlobalData::enemySpeedModifer;
  if (index == kApproach || index == kBackOff) PlayLook(myAnims, rollAnimName);
  Enemy::ChangeToAction(index);
}

void Canon::LeaveCurAction() {
  Enemy::LeaveCurAction();
}

void Canon::HitMore() {
  if (imAlive) PlayLook(myAnims, bulletReActionAnimName, 0.0f);
}

void Canon::Die() {
  WalkerDeath();
}

void Canon::ShowShootFlare() {
  if (dm::GameObject* f = shootFlare.get()) f->SetActive(true);
  flareLeft_ = kFlareSeconds;
}

void Canon::Update() {
  Enemy::Update();
  if (flareLeft_ <= 0.0f) return;
  flareLeft_ -= engine().time().deltaTime();
  if (flareLeft_ > 0.0f) return;
  if (dm::GameObject* f = shootFlare.get()) f->SetActive(false);
}

}  // namespace dunmarch
