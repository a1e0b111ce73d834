/*
 * Picks a shared material by the global texture type, once, on waking.
 */
#include "presentation/texture_changer.h"

#include "game/global_data.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

namespace dunmarch {

void TextureChanger::Awake() {
  const int t = GlobalData::textureType;
  dm::MeshRenderer* r = gameObject().GetComponent<dm::MeshRenderer>();
  // With an empty mats every index fails, and the object keeps its material.
  if (r == nullptr || t < 0 || t >= static_cast<int>(mats.size())) return;
  r->setSharedMaterial(mats[static_cast<size_t>(t)]);
}

}  // namespace dunmarch
