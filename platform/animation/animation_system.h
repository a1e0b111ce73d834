#pragma once
// Advances every enabled Animation once per frame and applies its pose. It
// runs after the frame's LateUpdates and removals, before drawing, so what
// the game set during the frame (a state's time, a cross-fade) shows in the
// frame it was set. Time is the frame's game time: at time scale 0 every
// animation stands still.
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/system.h"

namespace dm {

class Animation;
class Engine;

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Engine& engine) : engine_(engine) {}

  void Register(Animation& animation);
  void Unregister(Animation& animation);
  size_t count() const { return animations_.size(); }

  void EndFrame() override;

 private:
  Engine& engine_;
  std::vector<Handle> animations_;
};

}  // namespace dm
