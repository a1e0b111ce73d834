#pragma once
// Puts the player's mech into the battle scene: made from its template on
// the start piece and followed by the camera. The scene hands it to the
// battle manager, which gives it its links and weapons (GenPlayer,
// GenPlayerWeapon).
#include <memory>

#include "player/mech_content.h"

namespace dm {
class Engine;
class GameObject;
}  // namespace dm

namespace dunmarch {

class CameraControler;

// `content` was checked at start-up, so the mech is always whole.
dm::GameObject& AddPlayerMech(dm::Engine& engine, CameraControler& camera,
                              std::shared_ptr<const MechContent> content);

}  // namespace dunmarch
