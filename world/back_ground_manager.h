#pragma once
// Gives the battle depth: scrolls the textures of the background layers in
// proportion to the camera's movement, and moves background buildings,
// scattered at random depths at start, at speeds that grow with their
// nearness, wrapping each to the other side of its zone when it leaves it.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace dunmarch {

class BackGroundManager : public dm::Component {
 public:
  std::vector<dm::Ref<dm::Component>> bGRenderer;  // one per layer
  std::vector<dm::Ref<dm::Component>> bGMat;       // each layer's own material
  std::vector<float> bGRollingSpeed;
  std::vector<float> bGOffset;  // texture offset x per layer, within [-1, 1]

  std::vector<dm::Template> smallBuildingTemplate;
  std::vector<int> smallBuildingNeedCrate;
  dm::ObjectRef smallBuildingRoot;
  glm::vec3 smallBuildingGenZone{10.0f, 0.0f, 0.5f};
  float smallBuildingRollingSpeedNormal = 0.5f;
  std::vector<dm::ObjectRef> smallBuildingInstance;
  std::vector<float> smallBuildingRollingSpeed;

  void Awake() override;

  void bGRolling(float cameraMovex);
  void smallBuildingRollong(float cameraMovex);
  void creatAllSmallBuilding();
};

}  // namespace dunmarch
