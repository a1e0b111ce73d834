#include "autoplay/desktop_hands.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "weapons/gun.h"
#include "weapons/missile_launcher.h"

namespace dunmarch {

bool FireRhythm(const Gun& gun, bool heldLastFrame) {
  if (!gun.singleShot || dynamic_cast<const MissileLauncher*>(&gun) != nullptr) return true;
  if (heldLastFrame) return false;
  // The press lands in the next frame: ready by then, and the press of the
  // shot before let go long enough.
  const float frame = 1.0f / 60.0f;
  return gun.nextShoot <= frame && gun.shotBlock <= 1;
}

namespace {
using Kind = dm::InputEvent::Kind;

void Push(dm::Engine& engine, Kind kind, const char* key, glm::vec2 at = glm::vec2(0.0f)) {
  dm::InputEvent e;
  e.kind = kind;
  e.position = at;
  if (key != nullptr) e.key = key;
  engine.input().Push(e);
}
}  // namespace

void DesktopHands::Key(dm::Engine& engine, const char* key, bool& held, bool want) {
  if (want == held) return;
  Push(engine, want ? Kind::kKeyDown : Kind::kKeyUp, key);
  held = want;
}

void DesktopHands::Tap(dm::Engine& engine, const char* key, bool& held, bool want) {
  // A tap is down one frame and up the next; a new one needs a frame up.
  if (held) {
    Key(engine, key, held, false);
    return;
  }
  Key(engine, key, held, want);
}

void DesktopHands::Act(dm::Engine& engine, const DesktopWants& wants) {
  Key(engine, "a", left_, wants.walk < 0);
  Key(engine, "d", right_, wants.walk > 0);
  Tap(engine, "w", jump_, wants.jump);
  Tap(engine, "e", next_, wants.nextWeapon);
  if (wants.pointerKnown) Push(engine, Kind::kMouseMove, nullptr, wants.pointer);
  if (wants.fire != fire_) {
    Push(engine, wants.fire ? Kind::kMouseDown : Kind::kMouseUp, nullptr,
         wants.pointerKnown ? wants.pointer : engine.input().mousePosition());
    fire_ = wants.fire;
  }
  Key(engine, "escape", pause_, false);
}

void DesktopHands::LetGo(dm::Engine& engine) {
  Act(engine, DesktopWants{});
}

bool DesktopHands::Resume(dm::Engine& engine) {
  const bool wasHeld = pause_;
  Act(engine, DesktopWants{});  // lets the pause key go as well
  if (wasHeld) return false;
  Key(engine, "escape", pause_, true);
  return true;
}

}  // namespace dunmarch
