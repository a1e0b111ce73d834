#pragma once
// The autoplayer's hands on a keyboard and mouse: it says each frame what it
// wants held (walk left or right, fire) and pressed (jump, next weapon) and
// where the pointer should be; this turns that into the input events a
// person's keys and mouse make, for the next frame. Keys are the default
// bindings (A, D, W, E, the left button).
#include <glm/glm.hpp>

namespace dm {
class Engine;
}

namespace dunmarch {

class Gun;

// Whether fire is held this frame to fire as fast as `gun` allows, given
// whether it was held last frame: an automatic weapon or the launcher
// (which locks while held) is held; a one-shot weapon is pressed when it can
// fire and let go for a frame after each press.
bool FireRhythm(const Gun& gun, bool heldLastFrame);

struct DesktopWants {
  int walk = 0;  // -1 left, 1 right, 0 stand
  bool jump = false;
  bool nextWeapon = false;
  bool fire = false;
  bool pointerKnown = false;
  glm::vec2 pointer{0.0f};  // screen pixels, lower-left origin
};

class DesktopHands {
 public:
  void Act(dm::Engine& engine, const DesktopWants& wants);
  // Everything let go (a window is up, the mech is down).
  void LetGo(dm::Engine& engine);
  // In the pause window: everything let go, then a tap of the pause key,
  // which resumes. True in the frame the key goes down.
  bool Resume(dm::Engine& engine);
  bool firing() const { return fire_; }

 private:
  void Key(dm::Engine& engine, const char* key, bool& held, bool want);
  void Tap(dm::Engine& engine, const char* key, bool& held, bool want);

  bool left_ = false;
  bool right_ = false;
  bool jump_ = false;
  bool next_ = false;
  bool fire_ = false;
  bool pause_ = false;
};

}  // namespace dunmarch
