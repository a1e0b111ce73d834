/*
 * Draws the aiming picture at the mouse and trades it with the system's arrow. Awake creates the
 * picture hidden; from then on LateUpdate asks Aiming whether the mouse has the fight, passes the
 * answer to Show, and lets Place centre the picture while it is visible.
 */
#include "battle_ui/crosshair.h"

#include "battle_ui/gui_manager.h"
#include "game/common.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/render/textures.h"
#include "platform/ui/screen_picture.h"

namespace dunmarch {

namespace {
// In front of the HUD, behind nothing the fight shows.
constexpr float kDepth = -80.0f;
}  // namespace

void Crosshair::Awake() {
  transform().setPosition(glm::vec3(0.0f, 0.0f, kDepth));
  picture_ = &gameObject().AddComponent<dm::ScreenPicture>(
      engine().Get<dm::Textures>().Get("ui/crosshair.png"), dm::Rect{});
  startPointer_ = engine().input().mousePosition();
  Show(false);
}

bool Crosshair::Aiming() const {
  const GuiManager* g = gui.get();
  if (g == nullptr || g->controlButSetType != GuiManager::kDesktopControls) return false;
  if (GuiManager::controlphase != Common::FIGHT_STATS || g->HelpUp()) return false;
  return !engine().input().padLastUsed();
}

void Crosshair::LateUpdate() {
  const dm::Input& in = engine().input();
  // Stays true once set, so bringing the mouse back to its starting point does not hide the
  // crosshair.
  if (in.mousePosition() != startPointer_ || in.GetMouseButton()) pointerSeen_ = true;
  const bool aiming = Aiming() && pointerSeen_;
  Show(aiming);
  if (aiming) Place();
}

// Takes the design size from the pause button, so the crosshair scales with the HUD. At a scale of
// 2 the side is 88 pixels, and a pointer at (500, 300) puts the inset's corner at (456, 256).
void Crosshair::Place() {
  dm::ScreenPicture* p = picture_.get();
  const GuiManager* g = gui.get();
  if (p == nullptr || g == nullptr) return;
  const dm::ScreenPicture* pause = g->pauseButGUI.get();
  const glm::vec2 design = pause != nullptr ? pause->designScreen() : glm::vec2(0.0f);
  const float side = kDesignPixels * dm::LayoutScale(engine().app().screenSize(), design);
  const glm::vec2 at = engine().input().mousePosition();
  p->setPixelInset(dm::Rect{at.x - side * 0.5f, at.y - side * 0.5f, side, side});
}

void Crosshair::Show(bool shown) {
  if (dm::ScreenPicture* p = picture_.get()) p->setEnabled(shown);
  engine().app().ShowSystemPointer(!shown);
}

void Crosshair::OnDisable() {
  // The arrow is back for whatever comes next (the menus).
  engine().app().ShowSystemPointer(true);
}

bool Crosshair::shown() const {
  const dm::ScreenPicture* p = picture_.get();
  return p != nullptr && p->enabled();
}

}  // namespace dunmarch
