/*
 * Applies the current scenery variant to one object as it wakes, then removes this component,
 * since the choice is made once.
 */
#include "presentation/change_texture.h"

#include "game/global_data.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace dunmarch {

void ChangeTexture::Awake() {
  const int t = GlobalData::levelTextureType;
  if (t < 0 || t >= kVariants) {
    // An index such as 3 stops here, before the array lookups, leaving the authored picture.
    dm::log::Warn("ChangeTexture: no scenery variant " + std::to_string(t));
    return;
  }
  if (!have[static_cast<size_t>(t)]) {
    gameObject().SetActive(false);
    return;
  }
  if (dm::MeshRenderer* r = myRenderer.get())
    r->material().mainTexture = myTexture[static_cast<size_t>(t)];
  engine().Destroy(*this);
}

}  // namespace dunmarch
