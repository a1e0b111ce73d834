#pragma once
// Spins its object about z at a speed drawn once, from -1800 to 1800
// degrees per second, starting at a random angle; each spinner differs and
// keeps its spin for life.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class Rotater : public dm::Component {
 public:
  dm::ObjectRef myTF;
  float rotateSpeed = 0.0f;  // degrees per second

  void Awake() override;
  void Update() override;
};

}  // namespace dunmarch
