/*
 * Keeps a flying shooter at a chosen height and distance from the mech, and turns its death into a
 * falling wreck. `StartMore` writes the shooting distance into the distance rows, and `DoAction`
 * flies or shoots until `StillIn` finds the mech outside the current row. Height and aim are
 * handled in `Update`, beside the actions, for as long as `imAlive` holds. `Die` hands over to
 * `ChangeToAction` for the wreck, which ends when `curActionDelay` runs out or when
 * `OnCollisionEnter` meets the ground.
 */
#include "enemies/fly_gunner.h"

#include "enemies/enemy_catalogue.h"
#include "enemies/robot_kind_fields.h"
#include "enemies/robot_looks.h"
#include "game/battle_services.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"

namespace dunmarch {

namespace {

// The flying gunner's actions, by the numbers its action table (`aiActionArray`) holds.
constexpr int kForward = 0;
constexpr int kShoot = 1;
constexpr int kBackward = 2;
constexpr int kTurn = 3;

constexpr int kForwardRow = 0;
constexpr int kShootRow = 1;
constexpr int kBackwardRow = 2;
constexpr float kShortestWreck = 2.0f;
constexpr float kLongestWreck = 3.0f;
const glm::vec3 kBurstDepth{0.0f, 0.0f, -0.2f};
}  // namespace

void FlyGunner::StartMore() {
  if (dm::GameObject* flare = shootFlare.get()) flare->SetActive(false);
  dm::Random& random = engine().random();
  turboForce *= GlobalData::enemySpeedModifer;
  // One draw scales both ends, so the band keeps its proportions: 0.5 to 1.0 times 1.2 becomes 0.6
  // to 1.2. The shooting distance gets a draw of its own.
  allowHeight *= random.Range(0.8f, 1.2f);
  shootRange *= random.Range(0.75f, 1.35f);
  if (aiDisArray.size() <= kBackwardRow) return;
  // Makes the three rows meet, which needs the scaled distance from above. With 0.6 to 1.44,
  // flying forward starts at 1.44, shooting covers the span between and flying backward ends at
  // 0.6.
  aiDisArray[kForwardRow].x = shootRange.y;
  aiDisArray[kShootRow] = shootRange;
  aiDisArray[kBackwardRow].y = shootRange.x;
}

void FlyGunner::Update() {
  if (imAlive) {
    KeepHeight();
    PointGun(0);
  }
  Enemy::Update();
  // Runs for a dead gunner too, so a flash lit by its last shot still goes out.
  TickFlare();
}

// Counted down here rather than by a timed routine, so a shot allocates nothing.
void FlyGunner::TickFlare() {
  if (flareLeft_ <= 0.0f) return;
  // With frames of 0.02 seconds, 0.05 goes to 0.03, then 0.01, then below zero, so the third tick
  // hides the flash.
  flareLeft_ -= engine().time().deltaTime();
  if (flareLeft_ > 0.0f) return;
  if (dm::GameObject* f = shootFlare.get()) f->SetActive(false);
}

void FlyGunner::Push(const glm::vec3& dir) {
  if (dm::RigidBody* body = myBody.get())
    body->AddForce(turboForce * engine().time().deltaTime() * dir);
}

void FlyGunner::KeepHeight() {
  dm::GameObject* mech = playerTF.get();
  if (mech == nullptr) return;
  const float h = Body().position().y - mech->transform().position().y;
  if (IsInDistance(h, allowHeight)) return;
  Push(glm::vec3(0.0f, h >= allowHeight.x ? -1.0f : 1.0f, 0.0f));
}

bool FlyGunner::StillIn(int row) {
  CalcDis();
  if (row < static_cast<int>(aiDisArray.size()) && IsInDistance(playerDis, aiDisArray[row]))
    return true;
  LeaveCurAction();
  return false;
}

void FlyGunner::Shoot() {
  BattleServices* m = manager.get();
  // Without a manager, muzzle or pivot the whole shot is dropped, sound and flash included.
  if (m == nullptr || myGunFirePoint.empty() || myGunRoot.empty()) return;
  dm::GameObject* muzzle = myGunFirePoint[0].get();
  dm::GameObject* pivot = myGunRoot[0].get();
  if (muzzle == nullptr || pivot == nullptr) return;
  m->GenEnemyBullet(kShotTemplate, muzzle->transform(), pivot->transform(),
                    rangeDamage.empty() ? 0.0f : rangeDamage[0], kShotSpeed, 0.0f);
  GlobalData::Play2DSound(sounds::kGunnerShot);
  if (dm::GameObject* f = shootFlare.get()) f->SetActive(true);
  flareLeft_ = kFlareSeconds;
}

void FlyGunner::DoAction() {
  const glm::vec3 forward(facingLeft ? -1.0f : 1.0f, 0.0f, 0.0f);
  switch (curAction) {
    case kForward:
      if (StillIn(kForwardRow)) Push(forward);
      return;
    case kShoot:
      // The shot comes before the distance check, so one that is due on the frame the mech leaves
      // the band is still fired. `StillIn` is called only for its side effect of ending the
      // action.
      if (CheckNResetCD(0)) Shoot();
      StillIn(kShootRow);
      return;
    case kBackward:
      if (StillIn(kBackwardRow)) Push(-forward);
      return;
    case kTurn:
      RotateBody();
      LeaveCurAction();
      return;
    case kDyingAction:
      if (CheckNResetCD(1)) {
        if (BattleServices* m = manager.get())
          m->CallExplo(kWreckExplosion, Body().position(), glm::vec3(0.0f));
      }
      if (curActionDelay <= 0.0f) RemoveSelf();
      return;
    default:
      return;
  }
}

void FlyGunner::ChangeToAction(int index) {
  if (index == kShoot && !coolDown.empty() && !coolDownTime.empty()) {
    // The first shot waits a whole interval.
    coolDown[0] = coolDownTime[0] / GlobalData::enemySpeedModifer;
  }
  if (index == kDyingAction) {
    Body().gameObject().setLayer(kDyingLayer);
    if (dm::RigidBody* body = myBody.get()) {
      // The wreck has to fall by itself, since `KeepHeight` stops pushing once `imAlive` is false.
      body->setUseGravity(true);
      body->setDrag(0.0f);
    }
    curActionDelay = engine().random().Range(kShortestWreck, kLongestWreck);
    dm::Animation* anims = myAnims.get();
    if (haveDeathAnim && anims != nullptr) {
      anims->CrossFade(deathAnimName);
    } else {
      // Without a death clip to play, the time drawn above is replaced by 0, and the next dying
      // step in `DoAction` removes the robot.
      curActionDelay = 0.0f;
    }
  }
  Enemy::ChangeToAction(index);
}

void FlyGunner::HitMore() {
  if (imAlive) PlayLook(myAnims, bulletReActionAnimName, 0.0f);
}

void FlyGunner::LeaveCurAction() {
  Enemy::LeaveCurAction();
}

void FlyGunner::Die() {
  if (!imAlive) return;
  // Cleared first, so a second call can't pay again or restart the fall.
  imAlive = false;
  BattleServices* m = manager.get();
  if (m != nullptr) m->OneDown(myMoney, Body().position());
  customBol = true;  // the wreck bursts when it meets the ground
  ChangeToAction(kDyingAction);
  // The fall has already begun here, so a missing manager costs only the shake and the blast.
  if (m == nullptr) return;
  m->MainCameraShake(shakePower);
  m->CallExplo(kAirExplosion, Body().position() + kBurstDepth, glm::vec3(0.0f));
}

void FlyGunner::OnCollisionEnter(const dm::Collision& collision) {
  if (!customBol || collision.gameObject == nullptr || !collision.gameObject->CompareTag("Ground"))
    return;
  // A wreck can touch the ground more than once; clearing the flag at the first contact gives a
  // single burst.
  customBol = false;
  if (BattleServices* m = manager.get()) {
    dm::GameObject* scrap = myScrapPos.get();
    ScrapBurst(scrap != nullptr ? scrap->transform() : Body());
    m->CallExplo(kGroundExplosion, ExploPoint().position(), glm::vec3(0.0f));
    m->MainCameraShake(shakePower);
  }
  RemoveSelf();
}

namespace {

struct GunnerFields {
  glm::vec2 allowHeight{0.5f, 1.0f};
  glm::vec2 shootRange{0.5f, 1.2f};
  float turboForce = 100.0f;
  std::string shootFlare;
};

std::any ReadGunner(dm::JsonFields& f, const EnemyEntry& e) {
  GunnerFields g;
  Band(f, "allowHeight", g.allowHeight, -20.0f, 20.0f);
  Band(f, "shootRange", g.shootRange, 0.0f, kFar);
  f.Float("turboForce", g.turboForce, 0.0f, kStrongest);
  // The flash is optional, but once named it is checked against the rig.
  if (f.Has("shootFlare")) {
    f.String("shootFlare", g.shootFlare);
    NeedPart(f, "shootFlare", g.shootFlare, e);
  }
  NeedRows(f, e, 4, "fly forward, shoot, fly backward, turn");
  NeedTimers(f, e, 2, "the shot interval and the wreck's blasts");
  NeedDamage(f, e);
  if (e.guns.empty()) f.FailHere("guns needs entry 0 (the gun it aims and fires)");
  return g;
}

Enemy& AddGunner(dm::GameObject& root, const EnemyEntry& e) {
  FlyGunner& g = root.AddComponent<FlyGunner>();
  LayerLooks(root, e);
  const auto* f = std::any_cast<GunnerFields>(&e.kindData);
  if (f == nullptr) return g;
  g.allowHeight = f->allowHeight;
  g.shootRange = f->shootRange;
  g.turboForce = f->turboForce;
  g.shootFlare = Part(root, f->shootFlare);
  return g;
}

}  // namespace

RobotKind FlyGunnerKind() {
  return {ReadGunner, AddGunner};
}

}  // namespace dunmarch
