#pragma once
// Lays the battlefield as a chain of ground pieces: adds one ahead of the
// camera whenever the chain's open end comes within `perCreatDis` of it, and
// removes the oldest once it lies far enough behind, moving the camera's
// left bound forward so the void behind is never shown. In a battle the
// pieces are drawn at random from flat and rough lists, a run of flat pieces
// growing ever less likely; otherwise a fixed sequence is laid.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "world/ground_element.h"

namespace dunmarch {

class CameraControler;

class GroundManager : public dm::Component {
 public:
  dm::Ref<CameraControler> cameraControler;
  dm::ObjectRef cameraTF;
  float perCreatDis = 20.0f;
  dm::ObjectRef myTF;  // parent of every created piece (this object by default)
  std::vector<dm::Template> groundTemplate;
  std::vector<int> newGroundArray;
  std::vector<float> newGroundScaleArray;
  int curGroundIndex = 0;
  std::vector<int> randomFlatGroundArray;
  std::vector<int> randomShitGroundArray;
  float genFlatGroundRate = 1.0f;
  float flatRate = 0.5f;
  dm::Ref<GroundElement> startGround;
  glm::vec3 nextPoint{0.0f};
  dm::Ref<GroundElement> lastGround;
  dm::Ref<GroundElement> newGround;
  float cameraDeletval1 = 10.0f;
  float cameraDeletval2 = 2.0f;

  void Awake() override;
  void Update() override;

  void CreatAGround();
  void CreatARandomGround();

  // Pieces now in the chain, oldest first (for tests and tools).
  int PieceCount() const;

 private:
  GroundElement* Append(int k, float stretch);
  void RemoveOldest(float cameraX);
};

}  // namespace dunmarch
