#pragma once
// The base of every robot. Each frame a robot without a running action picks
// the first row of its action table whose distance zone holds the mech
// (`SelectAction`); the kind then runs that action (`DoAction`) until it
// leaves it (`LeaveCurAction`). The base also keeps the shared parts of a
// fight: walking and turning, melee hit windows, gun aiming by animation
// time, cool-downs, the hit routine weapons start (`HitByGun`), the walker
// death with its reward, and silent removal of robots left far behind.
//
// Kinds override the hooks `StartMore`, `CheckAction`, `DoAction`,
// `ChangeToAction`, `HitMore`, `Die` and `LeaveCurAction`. Action 99 is dying.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/animation.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace dm {
class Collider;
class MeshRenderer;
class RigidBody;
class Transform;
}  // namespace dm

namespace dunmarch {

class BattleServices;
class Player;

class Enemy : public dm::Component {
 public:
  static constexpr int kDyingAction = 99;
  static constexpr int kDyingLayer = 16;
  static constexpr int kNoTrigger = -1;
  // A hit flashes the robot white for this long.
  static constexpr float kFlashSeconds = 0.1f;

  // Shared by every robot, set when the battle starts.
  static dm::ObjectRef playerTF;
  static dm::Ref<Player> player;
  static dm::Ref<BattleServices> manager;
  // The frame whose hits were last heard: all the hits of one frame (a ray
  // through a row of robots, a blast) sound as one.
  static uint64_t hitSoundFrame;

  dm::ObjectRef myTF;
  dm::Ref<dm::RigidBody> myBody;
  dm::ObjectRef myAnim;  // nothing reads it
  float HPMax = 100.0f;
  float HP = 100.0f;
  float genHeight = 0.0f;
  float genHeightOffset = 0.0f;
  bool useGravity = true;
  dm::ObjectRef myScrapPos;
  float shakePower = 0.2f;
  bool imAlive = true;
  std::vector<dm::ObjectRef> myExploPos;
  int myMoney = 50;
  float moveSpeed = 0.25f;
  bool needUseSpcMoveDir = false;
  glm::vec3 spcMoveDir{1.0f, 0.0f, 0.0f};
  std::vector<dm::Ref<dm::Collider>> myMeleeAttackTrigger;
  // Per melee attack, up to three indices into myMeleeAttackTrigger; -1 is none.
  std::vector<glm::ivec3> meleeTriggerGroup;
  // Per melee attack: x = seconds until the window opens, y = seconds it stays open.
  std::vector<glm::vec2> meleeTriggerDelay;
  int meleeUseful = 0;
  std::vector<float> meleeDamage;
  float meleePower = 3.0f;
  std::vector<dm::ObjectRef> myGunFirePoint;
  std::vector<dm::ObjectRef> myGunRoot;
  std::vector<float> rangeDamage;
  std::vector<float> coolDown;
  std::vector<float> coolDownTime;
  bool needCapMove = false;
  glm::vec2 capPower{0.0f};  // x = slow-down fraction, y = seconds
  bool facingLeft = true;
  float playerDis = 0.0f;
  bool haveCurAction = false;
  int curAction = 0;
  std::vector<glm::vec2> aiDisArray;
  std::vector<int> aiActionArray;
  float selfDestroyDis = 8.0f;
  float curActionDelay = 0.0f;
  dm::Ref<dm::Animation> myAnims;
  std::string myAnimWalkName;
  std::vector<dm::AnimationStateRef> myAnimMeleeAttack;
  std::vector<std::string> myAnimMeleeAttackName;
  int meleeType = 0;
  bool haveContinueAiming = false;  // nothing reads it
  std::vector<dm::AnimationStateRef> myAnimAiming;
  std::vector<std::string> myAnimAimingName;
  std::vector<float> myAnimAimingLength;
  bool haveDeathAnim = false;
  std::string deathAnimName;
  std::string bulletReActionAnimName;
  std::vector<dm::Ref<dm::MeshRenderer>> renderArray;
  bool haveDamageSpark = false;
  int damageLevel = 0;
  float damageSparkTime = 2.0f;
  float damageSparkTimeCur = 2.0f;
  std::vector<dm::ObjectRef> damagePos;
  std::vector<dm::ObjectRef> damageDir;
  int damagePosCur = 0;
  std::vector<dm::ObjectRef> exploPos;  // nothing reads it
  // The scrap burst: per row, x = scrap kind, y = pieces.
  std::vector<glm::vec2> exploType;
  std::vector<bool> exploUseVelocity;  // nothing reads it
  std::vector<glm::vec2> scrapType;    // nothing reads it
  bool customBol = false;

  // The creation step: the level's modifiers, animation states, cool-downs.
  void Start() override;
  void Update() override;

  virtual void StartMore() {}
  void SelectAction();
  void CalcDis();
  // Row `row` of the action table may be chosen now.
  virtual bool CheckAction(int row);
  virtual void DoAction() {}
  virtual void ChangeToAction(int index);
  virtual void LeaveCurAction();
  static bool IsInDistance(float dis, const glm::vec2& zone);
  void RotateBody();
  // Switches an attack's volumes on and opens its one-hit window after the
  // wind-up, or switches them off and closes the window.
  void EnableMeleeTrigerGroup(int index, bool enable);
  void MeleeHitPlayer(int index);
  void MeleeHitPlayer();
  // The routine every damaging weapon starts on the robot itself (see
  // `TakeHit`), so it ends its flash even when the weapon is gone.
  dm::Routine HitByGun(float damage, glm::vec3 powerdir);
  virtual void HitMore() {}
  // The base death (the zombie's): scrap, shake, removal; no kill, no money.
  virtual void Die();
  void CheckSelfDestroy();
  void ReadyGun(int gunindex);
  void ReadyGun(int gunindex, float gundir);
  void PointGun(int gunindex);
  bool CheckCD(int k) const;
  void ResetCD(int k);
  bool CheckNResetCD(int k);
  // 0 = mech straight above the pivot, 0.5 = level, 1 = straight below.
  float CalGunRotateRate(const glm::vec3& gunrootpos) const;
  void CalDamageSpark();

  // Starts HitByGun on this robot.
  void TakeHit(float damage, const glm::vec3& powerdir);
  // The death of the walkers and the cannon: ignored once dead; one kill and
  // the robot's money, the scrap burst, shake, explosion 0, then action 99.
  void WalkerDeath();
  // For each row of exploType: that many pieces of that scrap kind at `at`.
  void ScrapBurst(const dm::Transform& at);
  // One step along the facing (backward = against it), at moveSpeed.
  void WalkStep(bool backward = false);
  void RemoveSelf();
  dm::Transform& Body() const;
  // Where the explosions and scrap bursts of the kinds start.
  dm::Transform& ExploPoint() const;

  // Back to no battle (tests run many engines in one process).
  static void ClearShared();

 private:
  dm::Routine MeleeWindow(int index);
  // Every hit is heard, once per frame however many robots it reaches.
  void SoundHit();
  void SetFlash(const glm::vec4& color);
  void EmitDamageSpark();

  dm::RoutineHandle meleeWindow_;
};

}  // namespace dunmarch
