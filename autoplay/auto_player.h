#pragma once
// A player the game drives itself: it sits behind the battle HUD and writes
// the same control states a finger on control set 0 would (walk buttons,
// jump button, the fire pad's direction), so the mech's controller, lock-on
// and weapons treat it exactly as a person. In the advance mode it walks
// toward the goal; in the others it holds its ground and steps back from
// walkers. It jumps over gaps, walls and robots in its way, aims at the
// nearest robot (the controller's soft lock-on does the rest), picks the
// owned weapon that suits the range and takes the revive when offered.
//
// It is not perfect on purpose: it notices the field only every
// `reactionDelay` seconds and aims off by up to `aimError` degrees. Every
// random choice comes from its own stream seeded with `seed`, so the same
// seed on the same battle plays the same way.
//
// Two profiles. The touch profile writes control set 0's states. The
// desktop profile plays control set 2 as a person at a desktop: it presses
// keys (A, D, W, E) and points and clicks the mouse, through the input
// events a real keyboard and mouse make; it sees only the robots on screen
// and walks into a walker's reach rather than hopping over it (it jumps
// only over gaps and walls, or when stuck).
//
// It must join the input band after the battle HUD (make it after the
// scene is built): the HUD clears the controls each frame and this writes
// them before the controller reads them.
#include <cstdint>

#include <glm/glm.hpp>

#include "autoplay/desktop_hands.h"
#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_types.h"

namespace dunmarch {

class Enemy;
class GameManager;
class GuiManager;
class Gun;
class Player;

struct AutoPlayerSkill {
  float reactionDelay = 0.25f;  // seconds between looks at the field
  float aimError = 8.0f;        // the widest miss of the aim, in degrees
  int revives = -1;             // revives taken before giving up; -1 every one

  // 0 (clumsy) to 1 (sharp); out-of-range values are held to the ends.
  static AutoPlayerSkill FromLevel(float level);
};

class AutoPlayer : public dm::Component {
 public:
  dm::Ref<GuiManager> guiManager;
  dm::Ref<GameManager> manager;
  dm::Ref<Player> player;
  AutoPlayerSkill skill;
  uint64_t seed = 1;
  dm::LayerMask groundMask = 1u;  // what the mech stands on
  bool desktop = false;           // the desktop profile

  // What it has done, for reports.
  int revivesTaken = 0;
  int weaponSwitches = 0;
  int pausesResumed = 0;  // desktop: pauses it found itself in and left

  void Awake() override;
  void Start() override;
  void Update() override;

  // The button state a finger makes from what it did last frame and whether
  // it wants the button now: 1 lands, 2 holds, 3 lifts, 0 nothing.
  static int NextButtonState(int previous, bool wanted);

 private:
  void Fight(GuiManager& gui, Player& mech);
  void FightOnDesktop(Player& mech, int direction, bool jump);
  bool OnScreen(const glm::vec3& at) const;
  Gun* HeldGun(Player& mech) const;
  void Look(Player& mech);
  Enemy* NearestRobot(const glm::vec3& from, float& distance) const;
  void ChooseWeapon(Player& mech, float distance);
  bool WantsJump(Player& mech, int direction);
  bool GroundAhead(const glm::vec3& feet, float ahead) const;
  bool WallAhead(const glm::vec3& feet, int direction) const;
  int MoveDirection(const glm::vec3& at);
  glm::vec3 AimDirection(Player& mech, Gun* gun);
  // From the muzzle to the aimed point (the robot's body, off by the aim
  // error); zero when nothing is aimed at or it is out of the gun's reach.
  glm::vec3 AimVector(Player& mech, Gun* gun, glm::vec3& from);
  void AnswerReviveWindow(GuiManager& gui);
  void Release(GuiManager& gui);

  dm::Random random_;
  float nextLook_ = 0.0f;
  dm::ObjectRef target_;
  float targetDistance_ = 0.0f;
  float aimOffset_ = 0.0f;  // degrees, drawn at each look
  float homeX_ = 0.0f;
  int left_ = 0;
  int right_ = 0;
  int jump_ = 0;
  float jumpWait_ = 0.0f;  // no new jump before this runs out
  float stuckX_ = 0.0f;
  float stuckTime_ = 0.0f;
  bool started_ = false;
  int wantedSlot_ = -1;  // desktop: the weapon it steps toward
  DesktopHands hands_;
  mutable std::vector<dm::GameObject*> robots_;  // kept: a look allocates nothing
};

}  // namespace dunmarch

namespace dm {
class Engine;
}

namespace dunmarch {

// Puts an autoplayer on the battle now running in `engine` (its manager,
// HUD and mech found by name), on an object of its own made after the HUD.
// Null when the scene is not a battle.
// `desktop`: the desktop profile (the battle should be on control set 2).
AutoPlayer* AttachAutoPlayer(dm::Engine& engine, const AutoPlayerSkill& skill, uint64_t seed,
                             bool desktop = false);

}  // namespace dunmarch
