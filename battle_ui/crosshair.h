#pragma once
// The desktop set's aim: a crosshair follows the mouse while the fight takes
// it, and the system's arrow hides there. In a window (pause, revive, the
// weapon panel, the help), with another control set or once the pad is in
// hand, the crosshair goes and the arrow comes back, as in the menus. It
// waits for the pointer's first move or press, since till then the window
// has not said where the pointer is.
#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace dm {
class ScreenPicture;
}

namespace dunmarch {

class GuiManager;

class Crosshair : public dm::Component {
 public:
  dm::Ref<GuiManager> gui;
  // Its size in pixels on the layout's design screen.
  static constexpr float kDesignPixels = 44.0f;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  bool shown() const;

 private:
  bool Aiming() const;
  void Place();
  void Show(bool shown);

  dm::Ref<dm::ScreenPicture> picture_;
  // The pointer is somewhere once it moved or pressed since the battle began.
  bool pointerSeen_ = false;
  glm::vec2 startPointer_{0.0f};
};

}  // namespace dunmarch
