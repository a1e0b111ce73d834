#pragma once
// Development only: a marker that walks right at a steady pace along the
// ground's top edge, so the endless ground, the camera and the background
// can be watched before the player's mech exists.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class GroundManager;

class WalkingStandIn : public dm::Component {
 public:
  float speed = 3.0f;
  dm::Ref<GroundManager> ground;

  void Update() override;
};

}  // namespace dunmarch
