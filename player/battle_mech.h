#pragma once
// Puts the player's mech into the battle scene: made from its template on
// the start piece, followed by the camera and known to the battle manager;
// once the HUD exists the mech joins the battle with its starting weapon.
namespace dm {
class Engine;
class GameObject;
}  // namespace dm

namespace dunmarch {

class CameraControler;
class GameManager;
class GuiManager;

// Null (logged) when the mech's content is broken.
dm::GameObject* AddPlayerMech(dm::Engine& engine, GameManager& manager, CameraControler& camera);
void JoinBattleScene(dm::GameObject& mech, GameManager& manager, GuiManager* gui,
                     CameraControler& camera);

}  // namespace dunmarch
