#pragma once
// One piece of the endless ground. Its template carries where it attaches
// to the chain's open end (`preOffset`) and where the next piece attaches
// (`afterOffset`), so pieces of any length and slope join without gaps.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dunmarch {

class GroundElement : public dm::Component {
 public:
  glm::vec3 preOffset{0.0f};
  glm::vec3 afterOffset{0.0f};
  dm::ObjectRef myTF;                 // the piece's object (its own by default)
  dm::Ref<dm::Component> mrRenderer;  // its ground drawing, whose texture tiles
  float myEndPositionX = 0.0f;
  dm::Ref<GroundElement> myNextGroundElement;

  void Awake() override;
  void Start() override;

  // Stretches the piece along x; the texture repeats rather than stretches,
  // in whole repeats so it joins the next piece's.
  virtual void Strench(float scale);
  // x of the exit point: origin x + afterOffset.x.
  void RefreshEndPosition();
};

// The plain ground piece.
class Ground1 : public GroundElement {};

}  // namespace dunmarch
