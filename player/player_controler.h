#pragma once
// Turns the battle controls into the mech's walking, jumps, aim and fire
// requests once per frame. It walks the mech by moving its transform, asks
// the foot sensor for jumps, and softly locks on: among the robots within
// weapon range it takes the one closest in angle to the stick (not the
// nearest), measured to the middle of its body in the screen plane, and
// aims there instead of the raw direction. It decides facing
// and the walk playback direction, passes the aim to the mech and the fire
// request to the weapon in hand, and applies the slow-downs robots inflict.
//
// Control set 0: walk buttons, a jump button, a fire pad that aims and fires.
// Control set 1: one pad that walks by its horizontal sign and aims, plus
// fire, jump and next-weapon buttons.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_types.h"

namespace dm {
class Collider;
class RigidBody;
}  // namespace dm

namespace dunmarch {

class CameraControler;
class Gun;
class GuiManager;
class JumpChecker;
class Player;

class PlayerControler : public dm::Component {
 public:
  dm::Ref<GuiManager> guiManager;
  dm::Ref<CameraControler> cameraControler;
  glm::vec3 moveSpeed{3.0f, 0.0f, 0.0f};
  glm::vec3 moveSpeedNormal{3.0f, 0.0f, 0.0f};
  float moveSpeedCap = 0.0f;
  float moveSpeedCapTime = 0.0f;
  bool needUseSpcMoveDir = false;
  glm::vec3 spcMoveDir{1.0f, 0.0f, 0.0f};
  float curPlayerMovingSpeed = 0.0f;
  bool curPlayerFacingLeft = false;
  dm::ObjectRef playerTF;
  dm::Ref<Player> player;
  float jumpPower = 8.0f;
  dm::Ref<JumpChecker> jumpChecker;
  dm::LayerMask enemyMask = 0;
  float findRange = 10.0f;
  float maxAss = 30.0f;
  std::vector<dm::Ref<dm::Collider>> findEnemys;
  dm::ObjectRef lockedEnemy;
  float choseEnemyAngle = 0.0f;
  dm::ObjectRef gunAnchorTF;
  dm::Ref<dm::RigidBody> playerBody;
  std::vector<dm::ObjectRef> gunGO;
  std::vector<dm::Ref<Gun>> gunSpt;
  int curGun = 0;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  void CapMoveSpeed(float amount, float time);
  dm::GameObject* FindAEnemy();
  void AimAEnemy();
  void AimAir();
  void ShootAEnemy();
  void ShootAir();
  void ConfirmPlayerDir();
  void ConfirmPlayerDirWithoutHoldGun();
  float DirToFloat(const glm::vec3& dir);

  // The angle in degrees between two directions (0 when either is zero), as
  // the lock-on measures it.
  static float AngleDegrees(const glm::vec3& a, const glm::vec3& b);

  // Where aim is measured from: the weapon anchor, the arm's pivot that the
  // barrel turns about, so a direction from here points the barrel itself
  // (the mouse measures the pointer from it too).
  glm::vec3 AnchorPosition() const;

 private:
  void CountDownSlowDown(float dt);
  void UpdateControlSet0(GuiManager& gui, float dt);
  void UpdateControlSet1(GuiManager& gui, float dt);
  void Walk(bool left, float dt);
  void Jump(float power);
  void HoldInsideCamera(bool rightEdgeHolds);
  void StopSpeedOutOfCamera(bool rightEdgeHolds);
  bool CameraHoldsMech() const;
  float CameraX() const;
  float CameraWidth() const;
  void FireActiveGun();
  Gun* ActiveGun() const;
  void NextWeapon();

  std::vector<dm::Collider*> nearby_;  // the lock-on's query, kept from frame to frame
  dm::Ref<dm::Collider> lockedBody_;   // the body of lockedEnemy the aim goes to
};

}  // namespace dunmarch
