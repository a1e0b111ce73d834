#pragma once
// Puts the player's mech into the battle scene: made from its template on
// the start piece, followed by the camera and known to the battle manager,
// which hands it its links and weapons (GenPlayer, GenPlayerWeapon).
namespace dm {
class Engine;
class GameObject;
}  // namespace dm

namespace dunmarch {

class CameraControler;
class GameManager;

// Null (logged) when the mech's content is broken.
dm::GameObject* AddPlayerMech(dm::Engine& engine, GameManager& manager, CameraControler& camera);

}  // namespace dunmarch
