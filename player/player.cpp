/*
 * Keeps the mech's health, shield, aim and motion as plain values that outside calls change and
 * Update eases back or turns into a pose. A blow enters through UnderAttack, drains the shield or
 * the health, and at zero health starts the manager's revive routine; PlayerInti refills both. The
 * controller writes AimAnimRate, HoldWeapon limits and shows it, and Update lets it drift back to
 * level once the holds stop. Awake comes first, since the pose methods use the animation states it
 * looks up. A weapon change takes two calls, DontUseCurGun and then UseThisGun.
 */
#include "player/player.h"

#include <algorithm>

#include "game/battle_services.h"
#include "game/global_data.h"
#include "game/saved_keys.h"
#include "game/sound_names.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/kv_store.h"
#include "player/player_controler.h"
#include "player/player_stat.h"
#include "weapons/gun.h"
#include "world/camera_controler.h"

namespace dunmarch {

namespace {

constexpr float kFlashSeconds = 0.1f;
constexpr float kAimRelaxRate = 10.0f;
constexpr float kJumpFadeSeconds = 0.2f;
constexpr float kKickSpeed = 3.0f;
constexpr float kKickSpeedLimit = 2.0f;
constexpr float kHealthBonus = 0.3f;

dm::Animation* AnimationOn(const dm::ObjectRef& part) {
  dm::GameObject* o = part.get();
  return o != nullptr ? o->GetComponent<dm::Animation>() : nullptr;
}

void SetTimeByRate(const dm::AnimationStateRef& state, float rate) {
  if (dm::AnimationState* s = state.get()) s->time = rate * s->length();
}

// A stored level, limited to the tables' 10 entries.
int StoredLevel(const dm::KeyValueStore& store, const std::string& key) {
  return std::clamp(store.GetInt(key, 0), 0, Player::kMaxUpgradeLevel);
}

// A table shorter than the level gives its last entry: level 9 in a table of 5 reads index 4. The
// level must not be negative, which StoredLevel ensures.
float TableEntry(const std::vector<float>& table, int level, float fallback) {
  if (table.empty()) return fallback;
  return table[static_cast<size_t>(std::min(level, static_cast<int>(table.size()) - 1))];
}

}  // namespace

void Player::Awake() {
  for (const dm::Ref<Gun>& gun : gunSpt) {
    if (Gun* g = gun.get()) g->LoadGunData();
  }
  CacheAnimations();
  AimAnimRate = 0.5f;
  // The controller compares its own facing with this shared copy, so it has to match the mech
  // before the first aim.
  GlobalData::playerFacingLeft = facingLeft;
  MaxshieldRecDelay = 0.33f;
}

void Player::CacheAnimations() {
  dm::Animation* legs = AnimationOn(myLegPart);
  dm::Animation* body = AnimationOn(myBodyPart);
  dm::Animation* arm = AnimationOn(myArmPart);
  myLegAnims = legs;
  myArmAnims = arm;
  if (legs != nullptr) {
    myLegAnimIdle = legs->StateRef(myLegAnimIdleName);
    myLegAnimWalk = legs->StateRef(myLegAnimWalkName);
    myLegAnimJump = legs->StateRef(myLegAnimJumpName);
    myLegAnimDead = legs->StateRef(myLegAnimDeadName);
  }
  if (body != nullptr) myBodyAnimAiming = body->StateRef(myBodyAnimAimingName);
  myArmAnimAiming.clear();
  myArmAnimSpc.clear();
  if (arm == nullptr) return;
  for (const std::string& name : myArmAnimAimingName)
    myArmAnimAiming.push_back(arm->StateRef(name));
  for (size_t i = 0; i < myArmAnimSpcName.size(); ++i) {
    // A state that isn't found is still pushed below, so an index means the same motion in
    // myArmAnimSpc and in the name list.
    dm::AnimationStateRef state = arm->StateRef(myArmAnimSpcName[i]);
    if (dm::AnimationState* s = state.get()) {
      s->layer = i < myArmAnimSpcLayer.size() ? myArmAnimSpcLayer[i] : 1;
      // Additive motions are laid over the aiming pose, so the arm can recoil without losing its
      // aim.
      s->blendMode = dm::AnimBlendMode::kAdditive;
    }
    myArmAnimSpc.push_back(state);
  }
  // The aiming states never play forward: they are placed by time.
  if (dm::AnimationState* s = myBodyAnimAiming.get()) s->speed = 0.0f;
  for (const dm::AnimationStateRef& state : myArmAnimAiming) {
    if (dm::AnimationState* s = state.get()) s->speed = 0.0f;
  }
}

void Player::Update() {
  const float dt = engine().time().deltaTime();
  RecoverShield(dt);
  RelaxAim(dt);
  PoseJump();
}

void Player::RecoverShield(float dt) {
  // The update that uses up the delay adds nothing; refilling begins with the next one. At 20 a
  // second, an update of 0.05 s then adds 1 point.
  if (shieldRecDelay > 0.0f) {
    shieldRecDelay -= dt;
    return;
  }
  shield = std::min(shield + shieldRecSpeed * dt, maxShield);
  RefreshBars();
}

void Player::RelaxAim(float dt) {
  // A hold since the last update keeps the pose the controller set.
  if (isholding) {
    isholding = false;
    return;
  }
  // Each update covers a share of the way to level: with dt 0.02 the share is 0.2, so 0.9 becomes
  // 0.82. The clamp makes a frame of 0.1 s or longer land exactly on 0.5 instead of swinging past
  // it.
  AimAnimRate += (0.5f - AimAnimRate) * std::clamp(dt * kAimRelaxRate, 0.0f, 1.0f);
  PoseAim();
}

void Player::PoseAim() {
  SetTimeByRate(myBodyAnimAiming, AimAnimRate);
  if (curGunIndex >= 0 && curGunIndex < static_cast<int>(myArmAnimAiming.size()))
    SetTimeByRate(myArmAnimAiming[static_cast<size_t>(curGunIndex)], AimAnimRate);
}

void Player::PoseJump() {
  if (!isJumping) return;
  // The clip's time follows the vertical speed: 8 upward gives 0.1, the top of the jump 0.5, and 8
  // downward 0.9. Beyond 9.6 either way the pose stays at its limit.
  const dm::RigidBody* body = myRB.get();
  const float vy = body != nullptr ? body->velocity().y : 0.0f;
  // Rising fast shows the start of the clip, falling fast its end.
  SetTimeByRate(myLegAnimJump, std::clamp(vy / -20.0f + 0.5f, 0.02f, 0.98f));
}

void Player::OnCollisionEnter(const dm::Collision& collision) {
  KickBtEnemy(collision);
}
void Player::OnCollisionStay(const dm::Collision& collision) {
  KickBtEnemy(collision);
}

void Player::PlayerInti() {
  const dm::KeyValueStore& store = engine().store();
  // The mech's own record's keys, built once rather than at every revive.
  static const std::string kHealthKey = SavedKeys::Indexed(SavedKeys::kGunUpgrade1Level, 0);
  static const std::string kShieldKey = SavedKeys::Indexed(SavedKeys::kGunUpgrade2Level, 0);
  HPlevel = StoredLevel(store, kHealthKey);
  shieldLecel = StoredLevel(store, kShieldKey);
  // Without data, or with an empty table, the current maxima stay in force.
  if (const StandardWeaponData* data = myStandardData.get()) {
    maxHP = TableEntry(data->newFirstProp, HPlevel, maxHP);
    maxShield = TableEntry(data->newSecondProp, shieldLecel, maxShield);
  }
  HP = maxHP;
  shield = maxShield;
  shieldRecDelay = 0.0f;
  RefreshBars();
}

void Player::UnderAttack(float damage, const glm::vec3& dir, float power) {
  if (isGod) return;
  // Set before the damage is worked out, so even a blow that takes nothing holds back the refill.
  shieldRecDelay = MaxshieldRecDelay;
  dm::RigidBody* body = myRB.get();
  // Normalising a zero direction would poison the velocity with NaN.
  if (body != nullptr && power != 0.0f && glm::dot(dir, dir) > 0.0f)
    body->setVelocity(body->velocity() + glm::normalize(dir) * power);
  // The sound below is chosen before the shield is reduced, so the blow that breaks the shield
  // still sounds like a shield hit.
  const float taken = damage * GlobalData::enemyAttackModifer;
  // Every blow is felt: a sound (the shield's or the hull's) and a short shake.
  GlobalData::Play2DSound(shield > 0.0f ? sounds::kShieldHit : sounds::kMechHurt);
  if (BattleServices* m = manager.get()) m->MainCameraHitShake();
  if (shield > 0.0f) {
    // Damage beyond the shield is lost.
    shield = std::max(shield - taken, 0.0f);
    StartRoutine(ChangeColor(shieldInjuryColor, kFlashSeconds));
  } else {
    // Health may end below 0 here; the health bar does its own flooring.
    HP -= taken;
    StartRoutine(ChangeColor(healthInjuryColor, kFlashSeconds));
    if (HP <= 0.0f) {
      // Set before the request, so that further blows return at the top and can't start a second
      // revive routine.
      isGod = true;
      AskRevive();
    }
  }
  RefreshBars();
}

void Player::CapMoveSpeed(float amount, float time) {
  if (PlayerControler* c = playerControler.get()) c->CapMoveSpeed(amount, time);
}

void Player::AskRevive() {
  if (BattleServices* m = manager.get()) StartRoutine(m->ReviveLogic());
}

void Player::PlayerDied() {
  // From here on, a newly started ChangeColor ends at once without tinting.
  setEnabled(false);
  if (dm::Animation* legs = myLegAnims.get()) legs->CrossFade(myLegAnimDeadName);
  // IsWalking and IJump return early once this is set, so neither can fade the death clip out.
  isDead = true;
  if (BattleServices* m = manager.get()) m->LoseLogic();
}

// The colour is taken by value because the routine outlives the call that started it. A duration
// of 0 makes the colour the new normal one, which flashes still waiting will restore too.
dm::Routine Player::ChangeColor(glm::vec4 _color, float durtime) {
  if (!enabled()) co_return;
  SetTint(_color);
  if (durtime == 0.0f) {
    normalColor = _color;
    co_return;
  }
  co_await dm::WaitSeconds{durtime};
  // Overlapping flashes are not coordinated: the last to finish restores the tint.
  SetTint(normalColor);
}

void Player::SetTint(const glm::vec4& color) {
  for (const dm::Ref<dm::MeshRenderer>& r : myRenderer) {
    if (dm::MeshRenderer* m = r.get()) m->material().color = color;
  }
}

// Runs on first contact and again while contact lasts, so the push repeats. From rest, a robot on
// the left gives a speed of 3 to the right, cut to 2.
void Player::KickBtEnemy(const dm::Collision& collision) {
  dm::GameObject* other = collision.gameObject;
  // The tag is looked for on the object that owns the body, as the collider touched may sit on a
  // child of it.
  if (collision.rigidbody != nullptr) other = &collision.rigidbody->gameObject();
  if (other == nullptr || !other->CompareTag("Enemy")) return;
  dm::RigidBody* body = myRB.get();
  if (body == nullptr) return;
  const glm::vec3 me = transform().position();
  const glm::vec3 robot = other->transform().position();
  glm::vec2 d(me.x - robot.x, me.y - robot.y);
  // With both at the same point there is no direction to push in; d stays zero and only the speed
  // limit applies.
  if (glm::dot(d, d) > 0.0f) d = glm::normalize(d);
  glm::vec3 v = body->velocity() + glm::vec3(d * kKickSpeed, 0.0f);
  // The limit covers the whole velocity: touching a robot also brakes a fall.
  if (glm::length(v) > kKickSpeedLimit) v = glm::normalize(v) * kKickSpeedLimit;
  body->setVelocity(v);
}

bool Player::ValidSlot(int slot) const {
  return slot >= 0 && slot < static_cast<int>(gunGO.size());
}

void Player::SetGunActive(int slot, bool active) {
  if (!ValidSlot(slot)) return;
  if (dm::GameObject* o = gunGO[static_cast<size_t>(slot)].get()) o->SetActive(active);
}

Gun* Player::ActiveGun() const {
  if (curGunIndex < 0 || curGunIndex >= static_cast<int>(gunSpt.size())) return nullptr;
  return gunSpt[static_cast<size_t>(curGunIndex)].get();
}

// Hides both the controller's slot and the mech's, as the two indexes can differ. It must run
// before UseThisGun overwrites them.
void Player::DontUseCurGun() {
  if (const PlayerControler* c = playerControler.get()) SetGunActive(c->curGun, false);
  SetGunActive(curGunIndex, false);
}

// Shows the new weapon but doesn't hide the old one. An invalid slot changes nothing.
void Player::UseThisGun(int index) {
  if (!ValidSlot(index)) return;
  curGunIndex = index;
  if (PlayerControler* c = playerControler.get()) c->curGun = index;
  SetGunActive(index, true);
  const size_t slot = static_cast<size_t>(index);
  dm::Animation* arm = myArmAnims.get();
  if (arm != nullptr && slot < myArmAnimAimingName.size()) {
    arm->Play(myArmAnimAimingName[slot]);
    // Aiming states have speed 0, so the time is set by hand to make the new arm point where the
    // old one did.
    if (slot < myArmAnimAiming.size()) SetTimeByRate(myArmAnimAiming[slot], AimAnimRate);
    arm->Sample();  // the new pose shows in this frame
  }
  if (slot < myArmMatOffsetWithGun.size()) {
    for (const dm::Ref<dm::MeshRenderer>& r : {myArmRendererFront, myArmRendererBack}) {
      if (dm::MeshRenderer* m = r.get())
        m->material().mainTextureOffset = myArmMatOffsetWithGun[slot];
    }
  }
  if (Gun* gun = ActiveGun()) gun->RefleshBulletCount();
}

// Call it after writing AimAnimRate, and again for each frame of aiming, because one update uses
// up the hold. With a zone of 0.3 to 0.8, an aim of 0.9 becomes 0.8, or 54 degrees above level. A
// slot without a zone is not limited.
void Player::HoldWeapon() {
  const PlayerControler* c = playerControler.get();
  const int slot = c != nullptr ? c->curGun : curGunIndex;
  if (slot >= 0 && slot < static_cast<int>(myArmAnimAimingVauleZone.size())) {
    const glm::vec2 zone = myArmAnimAimingVauleZone[static_cast<size_t>(slot)];
    if (AimAnimRate < zone.x) {
      AimAnimRate = zone.x;
    } else if (AimAnimRate > zone.y) {
      AimAnimRate = zone.y;
    }
  }
  PoseAim();
  isholding = true;
}

void Player::BlendArmAnim(int animIndex) {
  dm::Animation* arm = myArmAnims.get();
  if (arm == nullptr || animIndex < 0 || animIndex >= static_cast<int>(myArmAnimSpcName.size()))
    return;
  const std::string& name = myArmAnimSpcName[static_cast<size_t>(animIndex)];
  // Stopping first restarts the motion at full weight.
  arm->Stop(name);
  arm->Blend(name, 1.0f, 0.0f);
}

void Player::StopArmMotions() {
  dm::Animation* arm = myArmAnims.get();
  if (arm == nullptr) return;
  for (const std::string& name : myArmAnimSpcName) arm->Stop(name);
}

void Player::TurnAround() {
  if (dm::GameObject* legs = myLegPart.get()) {
    glm::vec3 s = legs->transform().localScale();
    s.x = -s.x;
    legs->transform().setLocalScale(s);
  }
  facingLeft = !facingLeft;
  // If this copy lagged behind, the controller would see a mismatch on every aim and flip the mech
  // again each time.
  GlobalData::playerFacingLeft = facingLeft;
}

// The controller passes 1, 0 or -1; a negative speed plays the walk backwards.
void Player::ChangeWalkingSpeed(float speed) {
  if (speed == curWalkingSpeed) return;
  if (dm::AnimationState* walk = myLegAnimWalk.get()) walk->speed = speed;
  curWalkingSpeed = speed;
}

void Player::IsWalking(bool walking) {
  if (isDead) return;
  dm::Animation* legs = myLegAnims.get();
  // The controller calls this every frame, so a fade starts only on a change. In the air just the
  // flag is stored, and IJump reads it on landing to pick walk or idle.
  if (!isJumping && walking != isWalking && legs != nullptr)
    legs->CrossFade(walking ? myLegAnimWalkName : myLegAnimIdleName);
  isWalking = walking;
}

void Player::IJump(bool jump) {
  if (isDead) return;
  dm::Animation* legs = myLegAnims.get();
  if (legs != nullptr) {
    if (!isJumping && jump) {
      legs->CrossFade(myLegAnimJumpName, kJumpFadeSeconds);
    } else if (isJumping && !jump) {
      legs->CrossFade(isWalking ? myLegAnimWalkName : myLegAnimIdleName);
    }
  }
  // Stored last, because the tests above need the old value to tell take-off from landing.
  isJumping = jump;
}

void Player::EatBonus(int type) {
  switch (type) {
    case 0:
    case 1:
      if (BattleServices* m = manager.get()) m->PlayerEatMoney(type);
      return;
    case 2:
      if (Gun* gun = ActiveGun()) gun->EatBullet();
      return;
    case 3:
      // At zero health the revive has already been requested, so a pick-up must not bring health
      // back. Otherwise 50 of 100 becomes 80, and 80 stops at 100.
      if (HP <= 0.0f) return;
      HP = std::min(HP + kHealthBonus * maxHP, maxHP);
      RefreshBars();
      return;
    case 4:
      shield = maxShield;
      RefreshBars();
      return;
    default:
      return;
  }
}

// The bars read the values from the mech itself, so call this after changing them.
void Player::RefreshBars() {
  if (PlayerStat* stat = playerStat.get()) stat->ReNewGUI();
}

}  // namespace dunmarch
