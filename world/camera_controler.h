#pragma once
// Drives the battle camera: follows the mech along x with a look-ahead that
// eases toward the side the player aims at and along y with damping, never
// passes its left and right bounds, shakes by pulsing the orthographic size,
// and tells the background how far it moved each frame. A blow on the mech
// shakes it too, for a moment, dying away.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class BackGroundManager;
class OrthoCameraLink;

class CameraControler : public dm::Component {
 public:
  dm::Ref<BackGroundManager> backGroundManager;
  dm::Ref<dm::Component> myCamera;  // the orthographic camera on this object
  dm::ObjectRef tfToFollow;
  bool followX = true;
  bool followY = true;
  float followOffsetX = 0.0f;
  float followOffsetY = 0.0f;
  float fakePointerX = 0.0f;
  float fakeFollowerX = 0.0f;
  float damping = 5.0f;
  float dampingY = 10.0f;
  float SmoothFollowDis = 1.0f;
  float cameraLeftEnd = 0.0f;
  float cameraRightEnd = 9999.0f;
  bool notFollowingX = false;
  float cameraWidth = 0.0f;
  float normalCameraSize = 5.0f;
  float shakeGrade = 0.0f;
  float maxShakeGrade = 0.3f;
  float shakeDir = 1.0f;
  float shakeDownSpeed = 1.0f;
  float lastCameraX = 0.0f;
  // A blow on the mech: pulses that start at `hitShakeGrade` and die away
  // to nothing over `hitShakeTime` seconds of game time.
  float hitShakeGrade = 0.04f;
  float hitShakeTime = 0.25f;

  void Awake() override;
  void Update() override;

  void SetFakePointerX(const glm::vec3& dir);
  // An explosion's shake: adds up, capped at maxShakeGrade.
  void AddShake(float power);
  // A weapon's shake: raises the grade to `power` if that is more; no cap.
  void RaiseShake(float power);
  // A blow on the mech: a short shake that dies away (a new blow starts it
  // again at full strength).
  void HitShake();

  // The orthographic size now on screen (the camera's, or the last one set
  // when no camera is attached, as in tests).
  float CameraSize() const;

 private:
  void SetCameraSize(float size);
  void FollowTarget(float dt);
  void Shake();
  // The blow's grade this frame (0 once its time is over); counts it down.
  float BlowGrade();

  float size_ = 5.0f;
  float hitShakeLeft_ = 0.0f;  // seconds of the blow's shake still to come
};

}  // namespace dunmarch
