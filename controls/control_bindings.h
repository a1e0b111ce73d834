#pragma once
// The player's keys and gamepad buttons for each action of the game, kept
// for the run and stored in "controls.txt" in the data folder. Read once at
// start; every bad entry is logged and that action keeps its default.
// The gamepad's sticks are not bound: the left one walks (and steers the
// move pad's set), the right one aims.
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "game/weapon_count.h"
#include "platform/input/action_map.h"

namespace dunmarch {

struct ControlBindings {
  static constexpr const char* kFileName = "controls.txt";

  static constexpr const char* kWalkLeft = "walk-left";
  static constexpr const char* kWalkRight = "walk-right";
  static constexpr const char* kJump = "jump";
  static constexpr const char* kFire = "fire";
  static constexpr const char* kNextWeapon = "next-weapon";
  static constexpr const char* kPreviousWeapon = "previous-weapon";
  // One action per weapon, the keys 1 up.
  static constexpr const char* kWeaponSlots[] = {"weapon-1", "weapon-2", "weapon-3", "weapon-4",
                                                 "weapon-5", "weapon-6", "weapon-7"};
  static constexpr const char* kPause = "pause";
  static constexpr const char* kConfirm = "confirm";
  static constexpr const char* kBack = "back";
  static constexpr const char* kMenuUp = "menu-up";
  static constexpr const char* kMenuDown = "menu-down";
  static constexpr const char* kMenuLeft = "menu-left";
  static constexpr const char* kMenuRight = "menu-right";
  static constexpr const char* kMute = "mute";

  // The bindings of the run (the defaults until Load or a rebinding).
  static dm::ActionMap& Current();
  static dm::ActionMap Defaults();
  // Back to the defaults (a new run, a test).
  static void Reset();

  // Reads `folder`/controls.txt over the defaults; returns the problems,
  // which are also logged. An empty folder reads nothing.
  static std::vector<std::string> Load(const std::string& folder);
  static bool Save(const std::string& folder, std::string& error);

  // While the keys page waits for a key, the key pressed is the page's and
  // acts nowhere else (M binds without muting). The wait counts through the
  // whole frame it ends in, whichever part of the frame reads it first.
  static void WaitForKey(bool waiting, uint64_t frame);
  static bool WaitingForKey(uint64_t frame);

  // Held through one of its gamepad inputs, or through one of its others.
  static bool HeldOnPad(const dm::Input& input, const char* action);
  static bool HeldOffPad(const dm::Input& input, const char* action);
};

// One weapon key per weapon: a weapon added to kWeaponCount needs its key here.
static_assert(std::size(ControlBindings::kWeaponSlots) == kWeaponCount);

}  // namespace dunmarch
