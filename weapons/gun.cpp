#include "weapons/gun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "enemies/enemy.h"
#include "game/battle_services.h"
#include "game/effects_turn.h"
#include "game/global_data.h"
#include "game/saved_keys.h"
#include "game/sound_names.h"
#include "platform/animation/animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/kv_store.h"
#include "player/player.h"
#include "weapons/missile.h"
#include "weapons/player_bullet.h"

namespace dunmarch {

namespace {

// An empty automatic weapon clicks at most this often, not at its fire rate.
constexpr float kDryClickSeconds = 0.25f;

// Up to seven significant digits without trailing zeros: 30 shows as "30", 7.4 as "7.4".
std::string Shown(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
  return text;
}

}  // namespace

dm::Ref<BattleServices> Gun::manager;
dm::Ref<Player> Gun::player;
dm::LayerMask Gun::playerGunMask = 0;
dm::ObjectRef Gun::playerWeaponAnchor;

// Static members outlive any single weapon, so they need this explicit reset. Until they are set
// again, weapons skip the camera shake, ammunition display and arm posing that depend on them.
void Gun::ClearShared() {
  manager = nullptr;
  player = nullptr;
  playerGunMask = 0;
  playerWeaponAnchor = nullptr;
  // The weapons' projectiles share the same battle.
  PlayerBullet::manager = nullptr;
  Missile::ClearShared();
}

int Gun::Index() const {
  const StandardWeaponData* data = myStandardData.get();
  return data != nullptr ? data->index : 0;
}

namespace {
// Room for every body a shot meets in a crowd, so a warm battle's shots allocate nothing.
constexpr size_t kHitRoom = 32;
}  // namespace

Gun::Gun() {
  hits.reserve(kHitRoom);
  barrelHits_.reserve(kHitRoom);
  barrelRay_.reserve(kHitRoom);
  barrelFound_.reserve(kHitRoom);
}

void Gun::Start() {
  GunStart();
}

void Gun::OnEnable() {
  // A weapon switched to can fire at once.
  needFire = false;
  nextShoot = 0.0f;
  GunEnable();
}

// The cooldown drops before GunUpdate, so a request made there already counts this frame's time.
// The one-shot block drops after it.
void Gun::Update() {
  nextShoot -= engine().time().deltaTime();
  GunUpdate();
  if (singleShot) shotBlock -= 1;
}

void Gun::Shake() {
  if (BattleServices* m = manager.get()) m->MainCameraWeaponShake(shakePower);
}

// Safe to call on every frame the control is held: nextShoot paces the shots. It restarts from the
// full shootSpeed, so time overshot is not made up and a slow frame gives one shot, not several. A
// one-shot weapon also needs shotBlock at zero: each request sets it to 2 and Update takes off 1,
// so a held control never gets there, while two updates without a request free it.
void Gun::FireGun() {
  if (singleShot) {
    if (shotBlock <= 0 && nextShoot <= 0.0f) {
      needFire = true;
      nextShoot = shootSpeed;
      if (ammo > 0.0f || ammo == kUnlimited) Shake();
    }
  } else if (nextShoot <= 0.0f) {
    needFire = true;
    nextShoot = shootSpeed;
    if (ammo > 0.0f) Shake();  // no shake with the unlimited marker
  }
  // Every request holds a one-shot weapon back until the control is left alone.
  shotBlock = 2;
}

// Runs after every Update, so the shot uses this frame's arm pose.
void Gun::LateUpdate() {
  if (!needFire) return;
  needFire = false;
  PoseArm();
  if (!needammo || ammo == kUnlimited) {
    FireLogic();
    PlayShotSound();
    return;
  }
  if (ammo <= 0.0f) {
    RefuseEmpty();
    return;
  }
  // A count made fractional by pick-ups never goes below empty.
  ammo = std::max(ammo - 1.0f, 0.0f);
  FireLogic();
  PlayShotSound();
  if (BattleServices* m = manager.get()) m->ChangeBulletText(ammo, maxAmmo);
}

void Gun::RefuseEmpty() {
  if (BattleServices* m = manager.get()) m->ChangeBulletText(0.0f, maxAmmo);
  const float now = engine().time().time();
  if (lastDryClick_ >= 0.0f && now - lastDryClick_ < kDryClickSeconds) return;
  lastDryClick_ = now;
  GlobalData::Play2DSound(sounds::kClick);
}

void Gun::PlayShotSound() {
  if (!GlobalData::enableSound) return;
  dm::AudioSource* source = myAudio.get();
  if (source == nullptr || !source->clip) return;
  source->PlayOneShot(source->clip);
}

float Gun::RollDamage() {
  // The range is a multiplier: damage 20 with bounds 0.9 and 1.1 gives about 18 to 22.
  return damage * engine().random().Range(mindamage, maxdamage);
}

bool Gun::RollCritical() {
  return engine().random().Value() <= cirtRate;
}

glm::vec3 Gun::BarrelDirection(const dm::ObjectRef& aimTF) const {
  const dm::GameObject* muzzle = firePosTF.get();
  if (muzzle == nullptr) return transform().forward();
  const glm::vec3 end = muzzle->transform().position();
  // Without an aim reference the weapon's own origin, at the shoulder, is one.
  const dm::GameObject* aim = aimTF.get();
  glm::vec3 d = end - (aim != nullptr ? aim->transform().position() : transform().position());
  d.z = 0.0f;
  // Normalizing a near-zero vector would give unusable numbers, so a muzzle on top of the aim
  // point uses its own forward instead. Otherwise the result is flat and of length 1: an offset of
  // (3, 4, 1) becomes (0.6, 0.8, 0).
  if (glm::dot(d, d) > 1e-12f) return glm::normalize(d);
  return muzzle->transform().forward();
}

void Gun::PoseArm() {
  Player* mech = player.get();
  if (mech == nullptr) return;
  // A recoil or pump still playing from the last shot (a cooldown shorter
  // than its motion) would turn this one off the aim.
  mech->StopArmMotions();
  // The torso first: the arm hangs from it.
  if (dm::GameObject* body = mech->myBodyPart.get()) {
    if (dm::Animation* torso = body->GetComponent<dm::Animation>()) torso->Sample();
  }
  if (dm::Animation* arm = mech->myArmAnims.get()) arm->Sample();
}

void Gun::BlendArm(int animIndex) {
  if (Player* mech = player.get()) mech->BlendArmAnim(animIndex);
}

void Gun::Shell(int type) {
  BattleServices* m = manager.get();
  const dm::GameObject* at = shellPosTF.get();
  const dm::GameObject* toward = shellDirTF.get();
  if (m == nullptr || at == nullptr || toward == nullptr) return;
  const glm::vec3 from = at->transform().position();
  m->CallGunShell(from, from - toward->transform().position(), type);
}

bool Gun::HitRobot(dm::Collider& collider, float damage, const glm::vec3& powerdir) {
  // A robot's collider may sit on a part below the body that carries the robot.
  dm::RigidBody* body = collider.attachedRigidbody();
  dm::GameObject& owner = body != nullptr ? body->gameObject() : collider.gameObject();
  if (!owner.CompareTag("Enemy")) return false;
  Enemy* robot = owner.GetComponent<Enemy>();
  if (robot == nullptr) return false;
  robot->TakeHit(damage, powerdir);
  return true;
}

// The damage parameter hides the weapon's own damage member; callers pass the final figure. A
// robot's shot explodes whatever the damage, and anything else hit takes none.
Gun::HitResult Gun::HitTarget(dm::Collider& collider, float damage, const glm::vec3& powerdir) {
  if (HitRobot(collider, damage, powerdir)) return HitResult::kRobot;
  dm::GameObject& part = collider.gameObject();
  if (part.CompareTag("CannonBall")) {
    EnemyBulletBase* shot = part.GetComponentInParent<EnemyBulletBase>();
    if (shot == nullptr) return HitResult::kNothing;
    shot->Explo();
    return HitResult::kRobotShot;
  }
  return HitResult::kNothing;
}

namespace {
// A point query: the radius only keeps Box2D's overlap test well defined.
constexpr float kPointRadius = 0.01f;

// What a shot can hurt: a robot (its body may carry the collider on a part)
// or a robot shot that player weapons burst.
bool IsTarget(const dm::Collider& collider) {
  const dm::RigidBody* body = collider.attachedRigidbody();
  const dm::GameObject& owner = body != nullptr ? body->gameObject() : collider.gameObject();
  return owner.CompareTag("Enemy") || collider.gameObject().CompareTag("CannonBall");
}

bool Holds(const std::vector<dm::RaycastHit>& hits, const dm::Collider* collider) {
  for (const dm::RaycastHit& h : hits) {
    if (h.collider == collider) return true;
  }
  return false;
}
}  // namespace

void Gun::KeepBarrelHit(dm::Collider& collider, const glm::vec3& point) {
  if (!IsTarget(collider) || Holds(barrelHits_, &collider)) return;
  dm::RaycastHit hit;
  hit.collider = &collider;
  hit.rigidbody = collider.attachedRigidbody();
  hit.point = point;
  hit.distance = 0.0f;
  barrelHits_.push_back(hit);
}

const std::vector<dm::RaycastHit>& Gun::BarrelHits() {
  barrelHits_.clear();
  const dm::GameObject* muzzle = firePosTF.get();
  if (muzzle == nullptr) return barrelHits_;
  const dm::PhysicsWorld& world = engine().Get<dm::PhysicsWorld>();
  const glm::vec3 pivot = transform().position();
  const glm::vec3 end = muzzle->transform().position();
  world.OverlapCircle(pivot, kPointRadius, playerGunMask, barrelFound_);
  for (dm::Collider* c : barrelFound_) KeepBarrelHit(*c, pivot);
  const glm::vec3 along = end - pivot;
  const float length = glm::length(glm::vec2(along));
  if (length > 0.0f) {
    world.RaycastAll(pivot, along, length, playerGunMask, barrelRay_);
    for (const dm::RaycastHit& h : barrelRay_) KeepBarrelHit(*h.collider, h.point);
  }
  world.OverlapCircle(end, kPointRadius, playerGunMask, barrelFound_);
  for (dm::Collider* c : barrelFound_) KeepBarrelHit(*c, end);
  return barrelHits_;
}

void Gun::RayPass(const glm::vec3& dir, bool piercing, int sparks,
                  const std::function<Blow(const dm::RaycastHit&)>& hurt) {
  hits.clear();
  gunLineLength = maxDis;
  const dm::GameObject* muzzle = firePosTF.get();
  if (muzzle == nullptr) return;
  // What the barrel lies in is met first, at the muzzle.
  for (const dm::RaycastHit& h : BarrelHits()) {
    hits.push_back(h);
    if (!piercing) break;
  }
  const dm::PhysicsWorld& world = engine().Get<dm::PhysicsWorld>();
  const glm::vec3 from = muzzle->transform().position();
  if (piercing) {
    world.RaycastAll(from, dir, maxDis, playerGunMask, barrelRay_);
    for (const dm::RaycastHit& h : barrelRay_) {
      if (!Holds(hits, h.collider)) hits.push_back(h);
    }
  } else if (hits.empty()) {
    if (auto nearest = world.Raycast(from, dir, maxDis, playerGunMask)) hits.push_back(*nearest);
  }
  BattleServices* m = manager.get();
  for (const dm::RaycastHit& hit : hits) {
    gunLineLength = hit.distance;
    if (m != nullptr) m->CallGunHit(hit.point, dir, sparks);
    const Blow blow = hurt(hit);
    HitTarget(*hit.collider, blow.damage, blow.push);
  }
}

void Gun::Flash(int type, const glm::vec3& barrel) {
  BattleServices* m = manager.get();
  dm::GameObject* flare = flarePosTF.get();
  if (m == nullptr || flare == nullptr) return;
  const glm::vec3 drawn =
      GlobalData::playerFacingLeft ? barrel : glm::vec3(-barrel.x, barrel.y, barrel.z);
  flare->transform().setRotation(FacingRotation(drawn));
  m->CallGunFire(type, flare->transform());
}

void Gun::EatBullet() {
  // Adding to the marker would turn unlimited fire into an ordinary count: with maxAmmo 30, -1
  // would become 5.
  if (ammo == kUnlimited) return;
  // A fifth of the full load, capped: with maxAmmo 30, 7 becomes 13 and 28 becomes 30. With
  // maxAmmo 12 it adds 2.4, which is how counts become fractional.
  ammo = std::min(ammo + 0.2f * maxAmmo, maxAmmo);
  RefleshBulletCount();
}

void Gun::RefleshBulletCount() {
  dm::log::Debug("RefleshBulletCount");
  dm::log::Debug("ammo:" + Shown(ammo));
  dm::log::Debug("maxAmmo:" + Shown(maxAmmo));
  if (BattleServices* m = manager.get()) m->ChangeBulletText(ammo, maxAmmo);
}

void Gun::LoadGunData() {
  dm::KeyValueStore& store = engine().store();
  const int n = Index();
  const StandardWeaponData* data = myStandardData.get();
  have = store.GetInt(SavedKeys::Indexed(SavedKeys::kGunHave, n), 0);
  maxAmmo = data != nullptr ? static_cast<float>(std::max(data->maxAmmo, 0)) : 0.0f;
  // A damaged store must not hand a weapon more than it holds, nor a debt.
  ammo = static_cast<float>(SavedKeys::GunAmmo(store, n, static_cast<int32_t>(maxAmmo)));
  // Levels run 0 to 9, and no further than the record's tables reach.
  const auto level = [&](const char* prefix, const std::vector<float>* table) {
    const std::string key = SavedKeys::Indexed(prefix, n);
    const int storedLevel = store.GetInt(key, 0);
    int top = kMaxLevel;
    // A five-entry table allows levels 0 to 4, so a stored 7 is used as 4; an empty table allows
    // only 0. The stored value itself is not rewritten.
    if (table != nullptr) top = std::min(top, std::max(static_cast<int>(table->size()) - 1, 0));
    const int used = std::clamp(storedLevel, 0, top);
    if (used != storedLevel)
      dm::log::Warn("store: \"" + key + "\" = " + std::to_string(storedLevel) + " is outside 0.." +
                    std::to_string(top) + "; using " + std::to_string(used));
    return used;
  };
  level1 = level(SavedKeys::kGunUpgrade1Level, data != nullptr ? &data->newFirstProp : nullptr);
  level2 = level(SavedKeys::kGunUpgrade2Level, data != nullptr ? &data->newSecondProp : nullptr);
  // Must follow both level reads, since it looks up the tables with level1 and level2.
  UseGunData();
}

void Gun::UseGunData() {
  const StandardWeaponData* data = myStandardData.get();
  if (data != nullptr) {
    const auto at = [](const std::vector<float>& table, int l) {
      // Callers check for an empty table first: the clamp would otherwise have an upper bound of
      // -1, below its lower one.
      return table[static_cast<size_t>(std::clamp(l, 0, static_cast<int>(table.size()) - 1))];
    };
    if (!data->newFirstProp.empty()) damage = at(data->newFirstProp, level1);
    if (!data->newSecondProp.empty()) {
      const float v = at(data->newSecondProp, level2);
      // The second table holds a different property for each weapon, and extendPropType says which
      // member receives it. The members not chosen keep their values.
      switch (extendPropType) {
        case kShootSpeed:
          shootSpeed = v;
          break;
        case kCirtRate:
          cirtRate = v;
          break;
        case kRadius:
          radius = v;
          break;
        case kPower:
          power = v;
          break;
        default:
          break;
      }
    }
  }
  // Every shot spends a round: only the unlimited marker fires for free.
  needammo = true;
}

void Gun::SaveAmmo() {
  // Truncated toward zero; the unlimited marker stays -1.
  int count = static_cast<int>(std::trunc(ammo));
  // A count of 7.9 is stored as 7. The marker skips the clamp, which would turn it into 0, an
  // empty weapon.
  if (ammo != kUnlimited) count = std::clamp(count, 0, static_cast<int>(maxAmmo));
  engine().store().SetInt(SavedKeys::Indexed(SavedKeys::kGunAmmo, Index()), count);
}

void Gun::OnDestroy() {
  SaveAmmo();
}

}  // namespace dunmarch
