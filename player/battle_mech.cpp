/*
 * Builds the mech from its template at the origin, at the content's depth, then hands the new
 * object to the camera as its follow target.
 */
#include "player/battle_mech.h"

#include "platform/core/engine.h"
#include "player/mech_template.h"
#include "player/player.h"
#include "player/player_stat.h"
#include "world/camera_controler.h"

namespace dunmarch {

dm::GameObject& AddPlayerMech(dm::Engine& engine, CameraControler& camera,
                              std::shared_ptr<const MechContent> content) {
  dm::GameObject& mech =
      engine.Instantiate(MakeMechTemplate(content), {0.0f, 0.0f, content->depth});
  camera.tfToFollow = &mech;
  return mech;
}

}  // namespace dunmarch
