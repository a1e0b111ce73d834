/*
 * Runs a robot's frame: cool-downs fall, a robot too far from the mech is removed, then the
 * running action continues or a new one is chosen by signed distance, and damage sparks follow.
 * Start must come first, since it scales health, speed and cool-downs and builds the tables that
 * aiming reads. Hits enter through TakeHit, whose routine lowers HP, calls Die and ends the flash.
 * The mech, the battle services and the last hit frame are static, so all robots share them.
 */
#include "enemies/enemy.h"

#include <cmath>

#include "game/battle_services.h"
#include "game/global_data.h"
#include "game/sound_names.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "player/player.h"

namespace dunmarch {

dm::ObjectRef Enemy::playerTF;
dm::Ref<Player> Enemy::player;
dm::Ref<BattleServices> Enemy::manager;
uint64_t Enemy::hitSoundFrame = 0;

namespace {
const glm::vec4 kFlashWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kFlashGrey{0.5f, 0.5f, 0.5f, 1.0f};

template <typename T>
bool InRange(const std::vector<T>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size());
}
}  // namespace

void Enemy::ClearShared() {
  playerTF = nullptr;
  player = nullptr;
  manager = nullptr;
  hitSoundFrame = 0;
}

dm::Transform& Enemy::Body() const {
  dm::GameObject* o = myTF.get();
  return o != nullptr ? o->transform() : transform();
}

dm::Transform& Enemy::ExploPoint() const {
  dm::GameObject* o = myExploPos.empty() ? nullptr : myExploPos[0].get();
  return o != nullptr ? o->transform() : Body();
}

void Enemy::Start() {
  HPMax *= GlobalData::enemyHPModifer;
  HP = HPMax;
  moveSpeed *= GlobalData::enemySpeedModifer;
  dm::Animation* anims = myAnims.get();
  if (anims != nullptr && !myAnimMeleeAttackName.empty()) {
    myAnimMeleeAttack.clear();
    for (const std::string& name : myAnimMeleeAttackName)
      myAnimMeleeAttack.push_back(anims->StateRef(name));
  }
  if (anims != nullptr && !myAnimAimingName.empty()) {
    myAnimAiming.clear();
    myAnimAimingLength.assign(myAnimAimingName.size(), 0.0f);
    for (size_t k = 0; k < myAnimAimingName.size(); ++k) {
      dm::AnimationStateRef state = anims->StateRef(myAnimAimingName[k]);
      // A missing clip still takes its slot, with length 0, so gun indices stay aligned across the
      // name, state and length tables.
      myAnimAiming.push_back(state);
      if (!state) continue;
      // The pose is chosen by setting the time, never by playing; each gun
      // sweeps on a layer of its own above the walk.
      state->speed = 0.0f;
      state->layer = 1 + static_cast<int>(k);
      myAnimAimingLength[k] = state->length();
      anims->Play(myAnimAimingName[k]);
    }
  }
  // A higher speed modifier shortens the waits: at 2, a 3 second cool-down becomes 1.5. StartMore
  // runs last so that kinds see the scaled values.
  for (float& t : coolDownTime) t /= GlobalData::enemySpeedModifer;
  StartMore();
}

void Enemy::Update() {
  const float dt = engine().time().deltaTime();
  curActionDelay -= dt;
  for (float& cd : coolDown) cd -= dt;
  CheckSelfDestroy();
  if (haveCurAction) {
    DoAction();
  } else {
    SelectAction();
  }
  if (!haveDamageSpark || damageLevel < 1) return;
  damageSparkTimeCur -= dt;
  if (damageSparkTimeCur >= 0.0f) return;
  // More damage means more frequent sparks: with damageSparkTime 2, level 1 waits 2 seconds and
  // level 4 waits 0.5.
  damageSparkTimeCur = damageSparkTime / static_cast<float>(damageLevel);
  EmitDamageSpark();
}

// Takes the first damageLevel spark points in turn, so level 2 gives 0, 1, 0, 1. A missing point
// still uses up its turn.
void Enemy::EmitDamageSpark() {
  BattleServices* m = manager.get();
  if (damagePosCur >= damageLevel) damagePosCur = 0;
  if (m != nullptr && InRange(damagePos, damagePosCur) && InRange(damageDir, damagePosCur)) {
    dm::GameObject* at = damagePos[damagePosCur].get();
    dm::GameObject* behind = damageDir[damagePosCur].get();
    if (at != nullptr && behind != nullptr) {
      const glm::vec3 p = at->transform().position();
      m->CallDamageSpark(p, p - behind->transform().position());
    }
  }
  damagePosCur += 1;
  if (damagePosCur >= damageLevel) damagePosCur = 0;
}

// Zones include both ends, so on a shared boundary the earlier row wins. When no row fits, no
// action starts and Update tries again next frame.
void Enemy::SelectAction() {
  CalcDis();
  const size_t rows = std::min(aiDisArray.size(), aiActionArray.size());
  for (size_t k = 0; k < rows; ++k) {
    if (IsInDistance(playerDis, aiDisArray[k]) && CheckAction(static_cast<int>(k))) {
      ChangeToAction(aiActionArray[k]);
      return;
    }
  }
}

// Distance along the facing, negative when the mech is behind: facing left at x = 5, a mech at 2
// gives 3 and one at 7 gives -2. Without a mech the last value stays.
void Enemy::CalcDis() {
  dm::GameObject* mech = playerTF.get();
  if (mech == nullptr) return;
  const float own = Body().position().x;
  const float them = mech->transform().position().x;
  playerDis = facingLeft ? own - them : them - own;
}

bool Enemy::CheckAction(int /*row*/) {
  return true;
}

void Enemy::ChangeToAction(int index) {
  haveCurAction = true;
  curAction = index;
}

void Enemy::LeaveCurAction() {
  haveCurAction = false;
}

bool Enemy::IsInDistance(float dis, const glm::vec2& zone) {
  return zone.x <= dis && dis <= zone.y;
}

void Enemy::WalkStep(bool backward) {
  dm::Transform& t = Body();
  const float dt = engine().time().deltaTime();
  // Forward is -x facing left.
  const float sign = (facingLeft ? -1.0f : 1.0f) * (backward ? -1.0f : 1.0f);
  glm::vec3 p = t.position();
  if (needUseSpcMoveDir) {
    p += sign * spcMoveDir * moveSpeed * dt;
  } else {
    p.x += sign * moveSpeed * dt;
  }
  t.setPosition(p);
}

// The flag and the mirrored scale must change together: CalcDis and WalkStep go by the flag, while
// the picture follows the scale.
void Enemy::RotateBody() {
  facingLeft = !facingLeft;
  dm::Transform& t = Body();
  glm::vec3 s = t.localScale();
  s.x = -s.x;
  t.setLocalScale(s);
}

void Enemy::EnableMeleeTrigerGroup(int index, bool enable) {
  // A window still waiting from an earlier attack must not open later.
  StopRoutine(meleeWindow_);
  meleeWindow_ = dm::RoutineHandle();
  if (InRange(meleeTriggerGroup, index)) {
    const glm::ivec3 group = meleeTriggerGroup[index];
    for (int k = 0; k < 3; ++k) {
      if (group[k] == kNoTrigger || !InRange(myMeleeAttackTrigger, group[k])) continue;
      if (dm::Collider* volume = myMeleeAttackTrigger[group[k]].get()) volume->setEnabled(enable);
    }
  }
  if (!enable) {
    meleeUseful = 0;
    return;
  }
  if (!imAlive || !InRange(meleeTriggerDelay, index)) return;
  meleeWindow_ = StartRoutine(MeleeWindow(index));
}

// With a delay of (0.3, 0.2) the window is open from 0.3 to 0.5 seconds after the start. The
// counter of 1 allows one hit and is cleared at the end even if unused.
dm::Routine Enemy::MeleeWindow(int index) {
  const glm::vec2 delay = meleeTriggerDelay[index];
  co_await dm::WaitSeconds{delay.x};
  meleeUseful = 1;
  co_await dm::WaitSeconds{delay.y};
  meleeUseful = 0;
}

void Enemy::MeleeHitPlayer() {
  MeleeHitPlayer(meleeType);
}

// Spends the window's hit before looking up the mech, so touching it twice hurts it once. An index
// without a damage entry deals 0 but still passes on meleePower.
void Enemy::MeleeHitPlayer(int index) {
  if (!imAlive || meleeUseful <= 0) return;
  meleeUseful -= 1;
  Player* mech = player.get();
  if (mech == nullptr) return;
  const float damage = InRange(meleeDamage, index) ? meleeDamage[index] : 0.0f;
  mech->UnderAttack(damage, glm::vec3(facingLeft ? -1.0f : 1.0f, 0.0f, 0.0f), meleePower);
  if (needCapMove) mech->CapMoveSpeed(capPower.x, capPower.y);
}

void Enemy::TakeHit(float damage, const glm::vec3& powerdir) {
  StartRoutine(HitByGun(damage, powerdir));
}

// The push is taken by value because the routine can outlive the argument that TakeHit was given.
dm::Routine Enemy::HitByGun(float damage, glm::vec3 powerdir) {
  SoundHit();
  HP -= damage;
  // Later hits on a dead robot reach this line again; Die and WalkerDeath ignore them through
  // imAlive.
  if (HP <= 0.0f) Die();
  if (haveDamageSpark) CalDamageSpark();
  // The push acts as an impulse: (4, 0, 0) on a mass of 2 adds 2 to the x velocity. The mass test
  // avoids a division by zero.
  if (dm::RigidBody* body = myBody.get(); body != nullptr && body->mass() > 0.0f)
    body->setVelocity(body->velocity() + powerdir / body->mass());
  HitMore();
  if (!imAlive || renderArray.empty()) co_return;
  SetFlash(kFlashWhite);
  co_await dm::WaitSeconds{kFlashSeconds};
  SetFlash(kFlashGrey);
}

void Enemy::SoundHit() {
  const uint64_t frame = engine().time().frameCount() + 1;  // never the reset value
  if (frame == hitSoundFrame) return;
  hitSoundFrame = frame;
  GlobalData::Play2DSound(sounds::kRobotHit);
}

void Enemy::SetFlash(const glm::vec4& color) {
  for (const dm::Ref<dm::MeshRenderer>& r : renderArray) {
    if (dm::MeshRenderer* renderer = r.get()) renderer->material().color = color;
  }
}

void Enemy::Die() {
  // Two shots in one frame both reach zero; only the first one counts.
  if (!imAlive) return;
  imAlive = false;
  BattleServices* m = manager.get();
  if (m != nullptr) {
    dm::GameObject* scrap = myScrapPos.get();
    m->CallScrap(0, scrap != nullptr ? scrap->transform() : Body(), 4);
    m->MainCameraShake(shakePower);
  }
  RemoveSelf();
}

// Leaves the object in place and hands over to the dying action, which starts even without battle
// services. The alive flag falls first, so the reward is paid once.
void Enemy::WalkerDeath() {
  if (!imAlive) return;
  imAlive = false;
  if (BattleServices* m = manager.get()) {
    m->OneDown(myMoney, Body().position());
    ScrapBurst(ExploPoint());
    m->MainCameraShake(shakePower);
    m->CallExplo(0, ExploPoint().position(), glm::vec3(0.0f));
  }
  ChangeToAction(kDyingAction);
}

void Enemy::ScrapBurst(const dm::Transform& at) {
  BattleServices* m = manager.get();
  if (m == nullptr) return;
  for (const glm::vec2& row : exploType) {
    m->CallScrap(static_cast<int>(row.x), at, static_cast<int>(row.y));
  }
}

// Uses the straight-line distance rather than playerDis, so it works the same on both sides of the
// mech.
void Enemy::CheckSelfDestroy() {
  dm::GameObject* mech = playerTF.get();
  if (mech == nullptr) return;
  if (glm::distance(Body().position(), mech->transform().position()) > selfDestroyDis) RemoveSelf();
}

void Enemy::RemoveSelf() {
  dm::GameObject* o = myTF.get();
  engine().Destroy(o != nullptr ? *o : gameObject());
}

void Enemy::ReadyGun(int gunindex) {
  ReadyGun(gunindex, 0.5f);
}

// The direction is a fraction of the sweep clip: 0.5 of a 2 second clip sets the time to 1. Start
// gave the state speed 0, so the pose holds there.
void Enemy::ReadyGun(int gunindex, float gundir) {
  if (!InRange(myAnimAiming, gunindex) || !InRange(myAnimAimingLength, gunindex)) return;
  dm::AnimationState* state = myAnimAiming[gunindex].get();
  dm::Animation* anims = myAnims.get();
  if (state == nullptr || anims == nullptr) return;
  state->time = myAnimAimingLength[gunindex] * gundir;
  anims->CrossFade(state->name());
}

// Only sets the time; the state must already be playing, from Start or ReadyGun.
void Enemy::PointGun(int gunindex) {
  if (!InRange(myAnimAiming, gunindex) || !InRange(myAnimAimingLength, gunindex) ||
      !InRange(myGunRoot, gunindex))
    return;
  dm::AnimationState* state = myAnimAiming[gunindex].get();
  dm::GameObject* root = myGunRoot[gunindex].get();
  if (state == nullptr || root == nullptr) return;
  state->time = CalGunRotateRate(root->transform().position()) * myAnimAimingLength[gunindex];
}

// A slot that does not exist is never ready.
bool Enemy::CheckCD(int k) const {
  return InRange(coolDown, k) && coolDown[k] <= 0.0f;
}

void Enemy::ResetCD(int k) {
  if (InRange(coolDown, k) && InRange(coolDownTime, k)) coolDown[k] = coolDownTime[k];
}

bool Enemy::CheckNResetCD(int k) {
  if (!CheckCD(k)) return false;
  ResetCD(k);
  return true;
}

float Enemy::CalGunRotateRate(const glm::vec3& gunrootpos) const {
  dm::GameObject* mech = playerTF.get();
  if (mech == nullptr) return 0.5f;
  glm::vec3 v = mech->transform().position() - gunrootpos;
  v.z = 0.0f;
  const float len = glm::length(v);
  // The mech exactly on the pivot has no direction: hold the gun level.
  if (len <= 0.0f) return 0.5f;
  // The angle from straight up, divided by pi, so a mech 45 degrees above level gives 0.25. Left
  // and right give the same value. The clamp keeps a rounding error from pushing acos out of its
  // domain, which would give NaN.
  const float cosAngle = glm::clamp(v.y / len, -1.0f, 1.0f);
  return std::acos(cosAngle) / static_cast<float>(M_PI);
}

void Enemy::CalDamageSpark() {
  const int n = static_cast<int>(damagePos.size());
  if (HP > 0.0f) {
    // Rounded up, so the first damage already sparks: with 3 points and 100 health, 90 left gives
    // 1, 60 gives 2 and 20 gives 3.
    damageLevel = static_cast<int>(std::ceil((1.0f - HP / HPMax) * static_cast<float>(n)));
  } else {
    damageLevel = n;
  }
}

}  // namespace dunmarch
