#pragma once
// How long one weapon takes to destroy one robot: a battle built as the
// game builds it, its spawners off, one robot of a type placed ahead of the
// mech, and the weapon held on the robot's body with the mouse (the desktop
// control set) frame by frame until the robot dies or the time runs out.
// The mech stands where the battle put it and cannot fall, so a walker's
// blows move it but never end the test. Used by the balance report's
// time-to-kill table.
#include <cstdint>
#include <memory>

#include "autoplay/desktop_hands.h"
#include "platform/core/ref.h"

namespace dm {
class Engine;
}  // namespace dm

namespace dunmarch {

struct GameContent;
class Enemy;
class Gun;
class Player;

struct KillClockSetup {
  int level = 0;       // the level row whose modifiers make the robot
  int record = 1;      // the weapon's record number (1 to 7)
  int upgrade = 0;     // both of its upgrade lines at this level
  int robotType = 0;   // enemy type number
  float ahead = 2.0f;  // where the robot is placed, ahead of the mech's feet
  float limitSeconds = 20.0f;
  uint64_t seed = 1;
};

struct KillClockResult {
  bool built = false;    // the battle and the robot were made
  bool killed = false;   // the robot died within the limit
  float seconds = 0.0f;  // from the robot's placing to its death (or the limit)
  float rounds = 0.0f;   // rounds the weapon spent
};

// The record number of the weapon `gun` is (0 when it has none).
int RecordOf(const Gun& gun);

// The test's battle, frame by frame.
class KillClock {
 public:
  // Gives `engine` (a fresh one) the app, store and battle, and places the
  // robot. False when any of it cannot be made.
  bool Build(dm::Engine& engine, std::shared_ptr<const GameContent> content,
             const KillClockSetup& setup);
  // One frame with the weapon held on the robot; false once it is dead.
  bool Step();
  // Seconds since the robot was placed.
  float Seconds() const;

  Enemy* robot() const;
  Gun* gun() const;
  Player* mech() const;

 private:
  dm::Engine* engine_ = nullptr;
  dm::ObjectRef robot_;
  dm::Ref<Gun> gun_;
  dm::Ref<Player> mech_;
  float placed_ = 0.0f;
  DesktopHands hands_;
};

// Plays the whole test in `engine` (a fresh engine). The robot's time starts
// on the frame it is placed.
KillClockResult TimeToKill(dm::Engine& engine, std::shared_ptr<const GameContent> content,
                           const KillClockSetup& setup);

}  // namespace dunmarch
