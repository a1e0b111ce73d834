/*
 * Drives an enemy that closes in from afar, fires from a middle distance and backs off when the
 * player is near. ChangeToAction prepares an action's wait or animation, DoAction carries it out,
 * and LeaveCurAction ends it. The second half turns catalogue data into such an enemy: ReadCannon
 * checks the fields and packs them into a std::any, and AddCannon unpacks the same type onto a new
 * component.
 */
#include "enemies/canon.h"

#include "enemies/enemy_catalogue.h"
#include "enemies/robot_kind_fields.h"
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

// Rows of the distance table `aiDisArray`, where x is a zone's near edge and y its far edge.
constexpr int kApproachRow = 0;
constexpr int kFireRow = 1;
constexpr int kBackOffRow = 2;
// The largest shift of a zone edge either way. Both edges of the firing zone move, so it can
// narrow by up to 0.2.
constexpr float kJitter = 0.1f;
}  // namespace

// Shifts the two inner borders by a random amount for each cannon. With near edges of 10 for
// approach and 4 for fire, shifts of 0.05 and -0.1 make the firing zone 3.9 to 10.05 and end the
// back-off zone at 3.9. A table of fewer than three rows is left as it is.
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

// Measures the distance afresh, then tests it against the row. On false the current action has
// already been left, so the caller must do nothing more for it; a missing row counts as out of the
// zone.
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
    // Muzzles and pivots pair up by index, and a pair with either part gone is skipped while the
    // other barrels still fire.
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
      // Ends the action after one shot; otherwise the next DoAction would fire again with the wait
      // already over.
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
  // Dying skips the wait and the rolling animation, and removes the cannon only after the base
  // class has taken the change.
  if (index == kDyingAction) {
    Enemy::ChangeToAction(index);
    RemoveSelf();
    return;
  }
  // The wait before the shot shrinks as enemies speed up: a modifier of 2 gives 0.5.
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
  // Restarts the full time, so a second shot while the flare shows prolongs it.
  flareLeft_ = kFlareSeconds;
}

void Canon::Update() {
  Enemy::Update();
  // With no flare running there is nothing to count, so the flare is switched off once, on the
  // frame its time runs out.
  if (flareLeft_ <= 0.0f) return;
  flareLeft_ -= engine().time().deltaTime();
  if (flareLeft_ > 0.0f) return;
  if (dm::GameObject* f = shootFlare.get()) f->SetActive(false);
}

namespace {

// What ReadCannon hands to AddCannon. Parts are still names here, as they can be looked up only
// once there is a root object.
struct CannonFields {
  std::string firePos;
  std::string fireDir;
  bool mulitBullet = false;
  std::vector<std::string> firePoss;
  std::vector<std::string> fireDirs;
  std::string shootFlare;
  int bulletType = 1;
  float bulletSpeed = 2.5f;
  std::string roll;
  std::string fire;
};

std::any ReadCannon(dm::JsonFields& f, const EnemyEntry& e) {
  CannonFields c;
  f.Bool("mulitBullet", c.mulitBullet);
  if (c.mulitBullet) {
    f.Strings("firePoss", c.firePoss, 1);
    f.Strings("fireDirs", c.fireDirs, 1);
    // Canon::Fire stops at the shorter list, so an unmatched entry would never shoot.
    if (c.firePoss.size() != c.fireDirs.size())
      f.Fail("fireDirs", "holds " + std::to_string(c.fireDirs.size()) +
                             " entries but \"firePoss\" holds " +
                             std::to_string(c.firePoss.size()));
    for (const std::string& p : c.firePoss) NeedPart(f, "firePoss", p, e);
    for (const std::string& p : c.fireDirs) NeedPart(f, "fireDirs", p, e);
  } else {
    f.String("firePos", c.firePos);
    f.String("fireDir", c.fireDir);
    NeedPart(f, "firePos", c.firePos, e);
    NeedPart(f, "fireDir", c.fireDir, e);
  }
  if (f.Has("shootFlare")) {
    f.String("shootFlare", c.shootFlare);
    NeedPart(f, "shootFlare", c.shootFlare, e);
  }
  f.Int("bulletType", c.bulletType, 0, 63);
  f.Float("bulletSpeed", c.bulletSpeed, 0.1f, 60.0f);
  MaybeClip(f, "roll", c.roll, e);
  MaybeClip(f, "fire", c.fire, e);
  // The turn needs its row too, though its distances are not tested or shifted in this class.
  NeedRows(f, e, 4, "approach, fire, back off, turn");
  NeedDamage(f, e);
  return c;
}

Enemy& AddCannon(dm::GameObject& root, const EnemyEntry& e) {
  Canon& c = root.AddComponent<Canon>();
  LayerLooks(root, e);
  // The pointer form of any_cast gives null for another type instead of throwing; the cannon then
  // keeps its own defaults.
  const auto* f = std::any_cast<CannonFields>(&e.kindData);
  if (f == nullptr) return c;
  c.firePos = Part(root, f->firePos);
  c.fireDir = Part(root, f->fireDir);
  c.mulitBullet = f->mulitBullet;
  // Each name adds one entry, which keeps both lists in step for the pairing by index.
  for (const std::string& p : f->firePoss) c.firePoss.emplace_back(Part(root, p));
  for (const std::string& p : f->fireDirs) c.fireDirs.emplace_back(Part(root, p));
  c.shootFlare = Part(root, f->shootFlare);
  c.bulletType = f->bulletType;
  c.bulletSpeed = f->bulletSpeed;
  c.rollAnimName = f->roll;
  c.fireAnimName = f->fire;
  Layer(root, f->fire, kJoltLayer);
  return c;
}

}  // namespace

RobotKind CanonKind() {
  return {ReadCannon, AddCannon};
}

}  // namespace dunmarch
