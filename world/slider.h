#pragma once
// Slopes. Walking a slope under gravity would slide bodies back down or
// bounce them off its joints, so while the mech or a walking robot touches a
// slope surface (`Slider`) its gravity is off and its walking follows the
// slope's direction; leaving the surface gives both back. Flying robots
// (useGravity false) pass untouched.
//
// `SliderSet` is a ground piece with a slope between two flat parts. Its
// stretch lengthens only the slope and moves the flat parts out to its new
// ends, so the piece stays joined to its neighbours.
#include <functional>

#include <glm/glm.hpp>

#include "platform/core/ref.h"
#include "world/ground_element.h"

namespace dm {
class RigidBody;
struct Collision;
}  // namespace dm

namespace dunmarch {

class Enemy;
class PlayerControler;

class Slider : public dm::Component {
 public:
  dm::ObjectRef myTF;  // the surface; its right axis points up the slope
  // Set by the player controller when it starts.
  static dm::Ref<PlayerControler> playerControler;
  static dm::Ref<dm::RigidBody> tempRB;
  static dm::Ref<Enemy> tempEnemy;

  void Awake() override;
  void OnCollisionEnter(const dm::Collision& collision) override;
  void OnCollisionExit(const dm::Collision& collision) override;

  static void ClearShared();

 private:
  glm::vec3 SlopeDirection() const;
};

class SliderSet : public GroundElement {
 public:
  dm::ObjectRef downPart;
  dm::ObjectRef upPart;
  dm::ObjectRef sliderPart;
  dm::Ref<dm::Component> sliderRenderer;  // the slope's drawing, whose texture tiles
  float sliderHalfLength = 0.0f;
  // Redraws what spans the whole piece (its soil) once the parts moved.
  std::function<void(SliderSet&)> reshape;

  void Strench(float scale) override;
};

}  // namespace dunmarch
