#pragma once
// The template that builds the player's mech from its content: the rig of
// pictures with an animation player on the legs, the torso and the arm, the
// physics body with the foot sensor, one weapon object per slot under the
// arm, and the Player and PlayerControler wired to all of it. The battle
// manager hands the mech its links when the battle starts (GenPlayer).
#include <memory>

#include "platform/core/template.h"
#include "player/mech_content.h"

namespace dunmarch {

class CameraControler;
class BattleServices;
class GuiManager;
class Player;
class PlayerStat;

dm::Template MakeMechTemplate(std::shared_ptr<const MechContent> content);

// The battle's links handed to the mech, and its health and shield filled
// from the saved levels (the manager's GenPlayer). The mech must have woken:
// its records fill their value tables then.
void LinkMechToBattle(Player& player, BattleServices* manager, PlayerStat* stat, GuiManager* gui,
                      CameraControler* camera);
// The weapon slots given to the controller and `startSlot` put in the mech's
// hand (the manager's GenPlayerWeapon).
void ArmMech(Player& player, int startSlot);
// Both, for a mech used without a battle manager's start-up.
void JoinBattle(Player& player, BattleServices* manager, PlayerStat* stat, GuiManager* gui,
                CameraControler* camera, int startSlot);

}  // namespace dunmarch
