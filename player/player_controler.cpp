#include "player/player_controler.h"

#include <algorithm>
#include <cmath>

#include "battle_ui/gui_manager.h"
#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "player/jump_checker.h"
#include "player/player.h"
#include "weapons/gun.h"
#include "world/camera_controler.h"
#include "world/slider.h"

namespace dunmarch {

namespace {

constexpr float kMaxAimDegrees = 89.0f;

// The angle in degrees between two directions, 0 when either is zero.
float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
  const float la = glm::length(a);
  const float lb = glm::length(b);
  if (la <= 0.0f || lb <= 0.0f) return 0.0f;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

bool IsZero(const glm::vec3& v) {
  return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

}  // namespace

float PlayerControler::AngleDegrees(const glm::vec3& a, const glm::vec3& b) {
  return AngleBetween(a, b);
}

void PlayerControler::Awake() {
  moveSpeedNormal = moveSpeed;
  Slider::playerControler = this;
}

void PlayerControler::Update() {
  const float dt = engine().time().deltaTime();
  CountDownSlowDown(dt);
  curPlayerMovingSpeed = 0.0f;
  GuiManager* gui = guiManager.get();
  if (gui == nullptr || player.get() == nullptr) return;
  if (gui->controlButSetType == 1) {
    UpdateControlSet1(*gui, dt);
  } else {
    UpdateControlSet0(*gui, dt);
  }
}

void PlayerControler::CountDownSlowDown(float dt) {
  if (moveSpeedCapTime <= 0.0f) return;
  moveSpeedCapTime -= dt;
  if (moveSpeedCapTime > 0.0f) return;
  moveSpeedCap = 0.0f;
  moveSpeed = moveSpeedNormal;
}

void PlayerControler::UpdateControlSet0(GuiManager& gui, float dt) {
  const bool left = gui.leftBut > 0;
  const bool right = gui.rightBut > 0;
  if (left != right) {
    Walk(left, dt);
  } else {
    player->IsWalking(false);  // both held or neither: stand
  }
  HoldInsideCamera(true);
  // A slow-down above 1 stops walking; it must not turn the jump downward.
  if (gui.jumpBut == 1) Jump(jumpPower * (1.0f - std::min(moveSpeedCap, 1.0f)));
  if (CameraControler* camera = cameraControler.get()) camera->SetFakePointerX(gui.shootDir);
  if (IsZero(gui.shootDir)) {
    ConfirmPlayerDirWithoutHoldGun();
    return;
  }
  if (FindAEnemy() != nullptr) {
    ShootAEnemy();
  } else {
    ShootAir();
  }
}

void PlayerControler::UpdateControlSet1(GuiManager& gui, float dt) {
  const glm::vec3 dir = gui.shootDir;
  if (!IsZero(dir)) {
    if (CameraControler* camera = cameraControler.get()) camera->SetFakePointerX(dir);
    if (dir.x < 0.0f) {
      player->IsWalking(true);
      curPlayerMovingSpeed = 1.0f;
      curPlayerFacingLeft = true;
      // Only the left camera edge holds the mech back in this set.
      dm::GameObject* mech = playerTF.get();
      if (mech != nullptr &&
          (!CameraHoldsMech() || mech->transform().position().x > CameraX() - CameraWidth()))
        Walk(true, dt);
    } else if (dir.x > 0.0f) {
      Walk(false, dt);
    }
    if (FindAEnemy() != nullptr) {
      AimAEnemy();
    } else {
      AimAir();
    }
  } else {
    player->IsWalking(false);
  }
  HoldInsideCamera(false);
  if (gui.retard_fireBut != 0) FireActiveGun();
  if (gui.retard_jumpBut == 1) Jump(jumpPower);
  if (gui.retard_changeWeaponBut == 1) NextWeapon();
}

void PlayerControler::LateUpdate() {
  const GuiManager* gui = guiManager.get();
  if (gui == nullptr || player.get() == nullptr) return;
  // Blows landed during the robots' update would carry the body out in the
  // next physics step, before the hold puts it back.
  StopSpeedOutOfCamera(gui->controlButSetType != 1);
}

// Putting the mech's x back at a camera edge used to leave its speed: every
// blow's push was kept, so each physics step the body jumped past the edge
// into whatever stood there, and ground friction took long to wear it off.
// The speed out through a held edge now goes with the position. In control
// set 1 only the left edge holds the mech, blows included.
void PlayerControler::HoldInsideCamera(bool rightEdgeHolds) {
  if (!CameraHoldsMech()) return;
  dm::GameObject* mech = playerTF.get();
  if (mech == nullptr) return;
  glm::vec3 p = mech->transform().position();
  p.x = std::max(p.x, CameraX() - CameraWidth());
  if (rightEdgeHolds) p.x = std::min(p.x, CameraX() + CameraWidth());
  mech->transform().setPosition(p);
  StopSpeedOutOfCamera(rightEdgeHolds);
}

// Limits the speed toward a held edge to what one physics step can cover
// before reaching it: none at the edge, the full speed well inside.
void PlayerControler::StopSpeedOutOfCamera(bool rightEdgeHolds) {
  if (!CameraHoldsMech()) return;
  const dm::GameObject* mech = playerTF.get();
  dm::RigidBody* body = playerBody.get();
  if (mech == nullptr || body == nullptr) return;
  const float x = mech->transform().position().x;
  const float step = dm::Time::kFixedStep;
  glm::vec3 v = body->velocity();
  float held = std::max(v.x, std::min(CameraX() - CameraWidth() - x, 0.0f) / step);
  if (rightEdgeHolds) held = std::min(held, std::max(CameraX() + CameraWidth() - x, 0.0f) / step);
  if (held == v.x) return;
  v.x = held;
  body->setVelocity(v);
}

void PlayerControler::Walk(bool left, float dt) {
  glm::vec3 step = moveSpeed * dt;
  if (needUseSpcMoveDir) step = glm::length(moveSpeed) * spcMoveDir * dt;
  if (dm::GameObject* mech = playerTF.get()) {
    const glm::vec3 p = mech->transform().position();
    mech->transform().setPosition(left ? p - step : p + step);
  }
  curPlayerMovingSpeed = 1.0f;
  curPlayerFacingLeft = left;
  player->IsWalking(true);
}

void PlayerControler::Jump(float power) {
  JumpChecker* checker = jumpChecker.get();
  if (checker == nullptr || !checker->JumpOnce()) return;
  dm::RigidBody* body = playerBody.get();
  if (body == nullptr) return;
  body->setVelocity({0.0f, power, 0.0f});  // horizontal speed is cancelled
  // The rise shows in the frame of the press, not at the next physics step.
  engine().RequestPhysicsStep();
}

bool PlayerControler::CameraHoldsMech() const {
  const CameraControler* camera = cameraControler.get();
  return camera != nullptr && camera->notFollowingX;
}

float PlayerControler::CameraX() const {
  const CameraControler* camera = cameraControler.get();
  return camera != nullptr ? camera->transform().position().x : 0.0f;
}

float PlayerControler::CameraWidth() const {
  const CameraControler* camera = cameraControler.get();
  return camera != nullptr ? camera->cameraWidth : 0.0f;
}

Gun* PlayerControler::ActiveGun() const {
  if (curGun < 0 || curGun >= static_cast<int>(gunSpt.size())) return nullptr;
  return gunSpt[static_cast<size_t>(curGun)].get();
}

void PlayerControler::FireActiveGun() {
  if (Gun* gun = ActiveGun()) gun->FireGun();
}

glm::vec3 PlayerControler::AnchorPosition() const {
  if (const dm::GameObject* anchor = gunAnchorTF.get()) return anchor->transform().position();
  if (const dm::GameObject* mech = playerTF.get()) return mech->transform().position();
  return transform().position();
}

void PlayerControler::NextWeapon() {
  Player* p = player.get();
  p->DontUseCurGun();
  curGun = p->curGunIndex + 1;
  if (curGun >= static_cast<int>(p->gunGO.size())) curGun = 0;
  p->UseThisGun(curGun);
}

void PlayerControler::CapMoveSpeed(float amount, float time) {
  if (amount < moveSpeedCap) return;  // a stronger slow-down is in force
  moveSpeedCap = amount;
  moveSpeedCapTime = time;
  moveSpeed = moveSpeedNormal * (1.0f - std::min(amount, 1.0f));
}

namespace {
// The middle of a robot's body, where the lock-on measures and aims to: a
// robot's origin is at its feet, below the shoulder that fires.
glm::vec3 BodyCentre(const dm::Collider& body) {
  return body.bounds().center();
}
// The game is played in the screen plane; depth only orders the layers.
glm::vec3 Flat(const glm::vec3& v) {
  return {v.x, v.y, 0.0f};
}
}  // namespace

dm::GameObject* PlayerControler::FindAEnemy() {
  const Gun* gun = ActiveGun();
  const float radius = gun != nullptr ? std::min(gun->maxDis, findRange) : findRange;
  const glm::vec3 anchor = AnchorPosition();
  findEnemys.clear();
  engine().Get<dm::PhysicsWorld>().OverlapCircle(anchor, radius, enemyMask, nearby_);
  for (dm::Collider* c : nearby_) findEnemys.emplace_back(c);
  lockedEnemy = nullptr;
  lockedBody_ = nullptr;
  choseEnemyAngle = maxAss;
  const glm::vec3 aim = guiManager ? guiManager->shootDir : glm::vec3(0.0f);
  for (const dm::Ref<dm::Collider>& ref : findEnemys) {
    dm::Collider* c = ref.get();
    if (c == nullptr) continue;
    const float angle = AngleBetween(Flat(aim), Flat(BodyCentre(*c) - anchor));
    // Strictly closer in angle: the first found wins ties, and maxAss itself never locks.
    if (angle < choseEnemyAngle) {
      lockedEnemy = &c->gameObject();
      lockedBody_ = c;
      choseEnemyAngle = angle;
    }
  }
  return lockedEnemy.get();
}

void PlayerControler::AimAEnemy() {
  if (const dm::Collider* body = lockedBody_.get())
    player->AimAnimRate = DirToFloat(BodyCentre(*body) - AnchorPosition());
  ConfirmPlayerDir();
}

void PlayerControler::AimAir() {
  const glm::vec3 aim = guiManager ? guiManager->shootDir : glm::vec3(0.0f);
  player->AimAnimRate = DirToFloat(aim);
  ConfirmPlayerDir();
}

void PlayerControler::ShootAEnemy() {
  AimAEnemy();
  FireActiveGun();
}

void PlayerControler::ShootAir() {
  AimAir();
  FireActiveGun();
}

float PlayerControler::DirToFloat(const glm::vec3& dir) {
  const glm::vec3 flat(dir.x, dir.y, 0.0f);
  float a = 0.0f;
  // Aiming decides facing; walking away from the aim plays the walk backwards.
  if (dir.x >= 0.0f) {
    a = AngleBetween(flat, {1.0f, 0.0f, 0.0f});
    if (curPlayerFacingLeft) {
      curPlayerFacingLeft = false;
      curPlayerMovingSpeed = -curPlayerMovingSpeed;
    }
  } else {
    a = AngleBetween(flat, {-1.0f, 0.0f, 0.0f});
    if (!curPlayerFacingLeft) {
      curPlayerFacingLeft = true;
      curPlayerMovingSpeed = -curPlayerMovingSpeed;
    }
  }
  a = std::min(a, kMaxAimDegrees);
  if (dir.y < 0.0f) a = -a;
  return a / 180.0f + 0.5f;
}

void PlayerControler::ConfirmPlayerDir() {
  ConfirmPlayerDirWithoutHoldGun();
  player->HoldWeapon();
}

void PlayerControler::ConfirmPlayerDirWithoutHoldGun() {
  Player* p = player.get();
  if (curPlayerFacingLeft != GlobalData::playerFacingLeft) p->TurnAround();
  p->ChangeWalkingSpeed(curPlayerMovingSpeed);
}

}  // namespace dunmarch
