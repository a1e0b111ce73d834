/*
 * Awake places the camera at its target and records the resting size and starting x, then Update
 * eases the position, pulses the size and hands the resulting x movement to the background. Shakes
 * are only requested through AddShake, RaiseShake and HitShake; the next Update turns the stored
 * grades into a size. Position and size stay independent, so a shake never disturbs the follow or
 * the background's scrolling.
 */
#include "world/camera_controler.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "world/back_ground_manager.h"
#include "world/ortho_camera_link.h"

namespace dunmarch {

namespace {
// Clamping t makes a long frame land on the target instead of overshooting: at damping 5, a 0.3 s
// frame gives 1.5, used as 1.
float Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

float CameraControler::CameraSize() const {
  if (const auto* camera = dynamic_cast<const OrthoCameraLink*>(myCamera.get()))
    return camera->OrthographicSize();
  return size_;
}

void CameraControler::SetCameraSize(float size) {
  size_ = size;
  if (auto* camera = dynamic_cast<OrthoCameraLink*>(myCamera.get()))
    camera->SetOrthographicSize(size);
}

void CameraControler::Awake() {
  normalCameraSize = CameraSize();
  cameraWidth = 1.3f * normalCameraSize;
  dm::Transform& tf = transform();
  glm::vec3 pos = tf.position();
  if (dm::GameObject* target = tfToFollow.get()) {
    pos.x = target->transform().position().x + followOffsetX;
    tf.setPosition(pos);
    // The start view is the left bound until ground behind it is removed.
    cameraLeftEnd = pos.x;
  }
  // The lead is an offset from the mech; it starts at the follow offset.
  fakeFollowerX = followOffsetX;
  // Starting from the placed x keeps the jump made here out of the first frame's background
  // movement.
  lastCameraX = pos.x;
}

void CameraControler::SetFakePointerX(const glm::vec3& dir) {
  const float len = glm::length(dir);
  // Only the direction counts, not its length: (3, 4, 0) with a distance of 1 gives 0.6. A zero
  // vector would divide by zero, so it means no lead.
  fakePointerX = len > 0.0f ? SmoothFollowDis * dir.x / len : 0.0f;
}

void CameraControler::AddShake(float power) {
  shakeGrade = std::min(shakeGrade + power, maxShakeGrade);
}

void CameraControler::RaiseShake(float power) {
  if (power > shakeGrade) shakeGrade = power;
}

void CameraControler::HitShake() {
  hitShakeLeft_ = hitShakeTime;
}

void CameraControler::FollowTarget(float dt) {
  dm::GameObject* target = tfToFollow.get();
  if (target == nullptr) return;
  dm::Transform& tf = transform();
  const glm::vec3 targetPos = target->transform().position();
  glm::vec3 pos = tf.position();
  if (followX) {
    fakeFollowerX = Lerp(fakeFollowerX, fakePointerX, dt * damping);
    const float x = targetPos.x + fakeFollowerX;
    // Out of bounds, x keeps its last value rather than snapping to the bound, while the lead goes
    // on easing.
    if (x < cameraLeftEnd || x > cameraRightEnd) {
      notFollowingX = true;
    } else {
      pos.x = x;
    }
  }
  if (followY) pos.y = Lerp(pos.y, targetPos.y + followOffsetY, dt * dampingY);
  tf.setPosition(pos);
}

void CameraControler::Shake() {
  const float timeScale = engine().time().timeScale();
  // Returning before BlowGrade also holds the blow's countdown until time runs at normal speed
  // again.
  if (timeScale != 1.0f) {
    SetCameraSize(normalCameraSize);
    return;
  }
  // A blow's shake pulses alongside the others without adding to them, so
  // it neither lengthens an explosion's shake nor is cut short by it.
  const float blow = BlowGrade();
  if (shakeGrade > 0.0f || blow > 0.0f) {
    // The sign flips each frame: size 5 at grade 0.04 shows 5.2, then 4.8.
    SetCameraSize(normalCameraSize * (1.0f + std::max(shakeGrade, blow) * shakeDir));
    shakeDir = -shakeDir;
    if (shakeGrade > 0.0f) shakeGrade -= shakeDownSpeed * timeScale;
    return;
  }
  // The last decrement can leave the grade negative, which would swallow part of the next
  // AddShake.
  shakeGrade = 0.0f;
  shakeDir = 1.0f;
  SetCameraSize(normalCameraSize);
}

float CameraControler::BlowGrade() {
  if (hitShakeLeft_ <= 0.0f || hitShakeTime <= 0.0f) return 0.0f;
  // The pulses shrink in step with the time left.
  const float grade = hitShakeGrade * hitShakeLeft_ / hitShakeTime;
  hitShakeLeft_ -= engine().time().deltaTime();
  return grade;
}

void CameraControler::Update() {
  FollowTarget(engine().time().deltaTime());
  Shake();
  const float x = transform().position().x;
  const float moved = x - lastCameraX;
  if (BackGroundManager* background = backGroundManager.get()) {
    background->bGRolling(moved);
    background->smallBuildingRollong(moved);
  }
  lastCameraX = x;
}

}  // namespace dunmarch
