#pragma once
// The player's mech: health and shield, damage intake with knock-back and a
// colour flash, the revive request, the three animation layers of the body
// (legs, torso aim, arm), facing and walking, the push away from robots it
// touches, pick-ups, and which weapon slot is in hand. It reads no input:
// the controller walks and aims it, the foot sensor reports the ground.
//
// The body is three parts with an animation player each. The legs are the
// only part mirrored when the mech turns; the torso and the arm hang below
// the legs' hip, so they turn with them and aim through their states, whose
// time fraction f points the weapon (f - 0.5) x 180 degrees above level.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/animation.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace dm {
class MeshRenderer;
class RigidBody;
struct Collision;
}  // namespace dm

namespace dunmarch {

class BattleServices;
class Gun;
class PlayerControler;
class PlayerStat;
class StandardWeaponData;

class Player : public dm::Component {
 public:
  static constexpr int kMaxUpgradeLevel = 9;

  // Links and configuration.
  dm::Ref<PlayerControler> playerControler;
  dm::Ref<BattleServices> manager;
  dm::Ref<PlayerStat> playerStat;
  dm::Ref<StandardWeaponData> myStandardData;
  dm::ObjectRef myTF;
  dm::Ref<dm::RigidBody> myRB;
  dm::ObjectRef myLegPart;
  dm::ObjectRef myBodyPart;
  dm::ObjectRef myArmPart;
  std::string myLegAnimIdleName;
  std::string myLegAnimWalkName;
  std::string myLegAnimJumpName;
  std::string myLegAnimDeadName;
  std::string myBodyAnimAimingName;
  std::vector<std::string> myArmAnimAimingName;
  std::vector<glm::vec2> myArmAnimAimingVauleZone;
  std::vector<std::string> myArmAnimSpcName;
  std::vector<int> myArmAnimSpcLayer;
  dm::Ref<dm::MeshRenderer> myArmRendererFront;
  dm::Ref<dm::MeshRenderer> myArmRendererBack;
  std::vector<glm::vec2> myArmMatOffsetWithGun;
  std::vector<dm::ObjectRef> gunGO;
  std::vector<dm::Ref<Gun>> gunSpt;
  std::vector<dm::Ref<dm::MeshRenderer>> myRenderer;
  glm::vec4 normalColor{0.5f, 0.5f, 0.5f, 0.5f};
  glm::vec4 shieldInjuryColor{0.5f, 0.5f, 0.5f, 0.5f};
  glm::vec4 healthInjuryColor{0.5f, 0.5f, 0.5f, 0.5f};

  // State.
  bool facingLeft = true;
  bool isGod = false;
  bool isWalking = false;
  bool isJumping = false;
  bool isDead = false;
  bool isholding = false;
  float AimAnimRate = 0.5f;
  int curGunIndex = 0;
  int HPlevel = 0;
  int shieldLecel = 0;
  float maxHP = 100.0f;
  float HP = 100.0f;
  float maxShield = 100.0f;
  float shield = 100.0f;
  float shieldRecDelay = 0.0f;
  float MaxshieldRecDelay = 0.33f;
  float shieldRecSpeed = 20.0f;
  float curWalkingSpeed = 1.0f;
  dm::Ref<dm::Animation> myLegAnims;
  dm::Ref<dm::Animation> myArmAnims;
  dm::AnimationStateRef myLegAnimIdle;
  dm::AnimationStateRef myLegAnimWalk;
  dm::AnimationStateRef myLegAnimJump;
  dm::AnimationStateRef myLegAnimDead;
  dm::AnimationStateRef myBodyAnimAiming;
  std::vector<dm::AnimationStateRef> myArmAnimAiming;
  std::vector<dm::AnimationStateRef> myArmAnimSpc;

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const dm::Collision& collision) override;
  void OnCollisionStay(const dm::Collision& collision) override;

  void PlayerInti();
  void UnderAttack(float damage, const glm::vec3& dir, float power);
  void CapMoveSpeed(float amount, float time);
  void AskRevive();
  void PlayerDied();
  dm::Routine ChangeColor(glm::vec4 _color, float durtime);
  void KickBtEnemy(const dm::Collision& collision);
  void DontUseCurGun();
  void UseThisGun(int index);
  void HoldWeapon();
  void BlendArmAnim(int animIndex);
  // Ends every recoil and reload motion at once: a shot leaves along the
  // aim, never along a motion left over from the shot before.
  void StopArmMotions();
  void TurnAround();
  void ChangeWalkingSpeed(float speed);
  void IsWalking(bool walking);
  void IJump(bool jump);
  void EatBonus(int type);

 private:
  void CacheAnimations();
  void RecoverShield(float dt);
  void RelaxAim(float dt);
  void PoseJump();
  void PoseAim();
  void SetTint(const glm::vec4& color);
  void RefreshBars();
  void SetGunActive(int slot, bool active);
  bool ValidSlot(int slot) const;
  Gun* ActiveGun() const;
};

}  // namespace dunmarch
