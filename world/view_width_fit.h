#pragma once
// Fits the battle to the window's shape. The layout's distances are made
// for a 16:9 window; a wider one shows more to each side, a taller one less.
// Each frame, from the camera's visible half-width:
// - the spawner's column stays outside the view (robots never appear on screen),
// - ground is added before its end comes into view and removed only once it
//   lies out of view behind, with the camera's left bound kept where no void shows,
// - the background layers stretch to cover the whole width (their textures
//   repeat rather than stretch),
// - a window narrower than the least view ahead (a tall one) zooms out, so
//   the player still sees `leastHalfWidth` units to each side of the camera.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dm {
class MeshRenderer;
}

namespace dunmarch {

class CameraControler;
class EnemySpawner;
class GroundManager;

class ViewWidthFit : public dm::Component {
 public:
  static constexpr float kOutside = 1.5f;  // units beyond the view's edge

  dm::Ref<CameraControler> camera;
  dm::Ref<GroundManager> ground;
  dm::Ref<EnemySpawner> spawner;
  struct Layer {
    dm::ObjectRef object;
    dm::Ref<dm::MeshRenderer> renderer;
    glm::vec2 size{0.0f};  // as laid out
    float tilingX = 1.0f;  // its texture's repeats across that size
  };
  std::vector<Layer> layers;
  float leastHalfWidth = 7.0f;

  // The layout's own values, the least each may be.
  float baseCameraSize = 5.5f;
  float baseSpawnDistance = 11.5f;
  float basePerCreatDis = 26.0f;
  float baseDeletval1 = 18.0f;
  float baseDeletval2 = 12.0f;

  void Update() override;

  // The camera's size for a window of `aspect` (width / height).
  float CameraSizeFor(float aspect) const;
  float HalfWidthFor(float aspect) const { return CameraSizeFor(aspect) * aspect; }

 private:
  void Fit(float aspect);
  float fittedAspect_ = 0.0f;
};

}  // namespace dunmarch
