/*
 * One action map lives in a function-local static, filled with the defaults on first use, replaced
 * or overlaid by Reset and Load, and written out by Save. A second static tracks the wait for a
 * key, apart from the map. The held queries look an action up in the map and split its inputs by
 * their "pad:" prefix.
 */
#include "controls/control_bindings.h"

#include <algorithm>
#include <string>

#include "platform/app/atomic_file.h"
#include "platform/core/log.h"

namespace dunmarch {

namespace {

dm::ActionMap& Storage() {
  static dm::ActionMap map = ControlBindings::Defaults();
  return map;
}

struct KeyWait {
  bool waiting = false;
  // Starts at the largest value, which no real frame number reaches, so frame 0 does not look like
  // the end of a wait.
  uint64_t endedIn = ~uint64_t{0};
};

KeyWait& Wait() {
  static KeyWait wait;
  return wait;
}

bool IsPadInput(const std::string& name) {
  return name.rfind("pad:", 0) == 0;
}

// For the default jump, pad true tests only "pad:a", and pad false tests "w", "space" and "up". An
// unknown action counts as not held.
bool HeldWhere(const dm::Input& input, const char* action, bool pad) {
  const dm::ActionMap::Action* a = ControlBindings::Current().Find(action);
  if (a == nullptr) return false;
  return std::any_of(a->inputs.begin(), a->inputs.end(), [&](const std::string& name) {
    return IsPadInput(name) == pad && input.NamedHeld(name);
  });
}

std::string PathIn(const std::string& folder) {
  return folder + "/" + ControlBindings::kFileName;
}

}  // namespace

// One input may serve several actions: "escape" is both pause and back, and "up" both jumps and
// moves in menus.
dm::ActionMap ControlBindings::Defaults() {
  dm::ActionMap map;
  map.Define(kWalkLeft, {"a", "left", "pad:dpleft"});
  map.Define(kWalkRight, {"d", "right", "pad:dpright"});
  map.Define(kJump, {"w", "space", "up", "pad:a"});
  map.Define(kFire, {"mouse:left", "pad:righttrigger"});
  map.Define(kNextWeapon, {"e", "wheel:down", "pad:rightshoulder"});
  map.Define(kPreviousWeapon, {"q", "wheel:up", "pad:leftshoulder"});
  for (int slot = 0; slot < kWeaponCount; ++slot)
    map.Define(kWeaponSlots[slot], {std::to_string(slot + 1)});
  map.Define(kPause, {"escape", "p", "pad:start"});
  map.Define(kConfirm, {"return", "keypad enter", "pad:a"});
  map.Define(kBack, {"escape", "pad:b"});
  map.Define(kMenuUp, {"up", "pad:dpup"});
  map.Define(kMenuDown, {"down", "pad:dpdown"});
  map.Define(kMenuLeft, {"left", "pad:dpleft"});
  map.Define(kMenuRight, {"right", "pad:dpright"});
  map.Define(kMute, {"m"});
  return map;
}

dm::ActionMap& ControlBindings::Current() {
  return Storage();
}

// Assigns into the existing map, so references obtained from Current() stay valid.
void ControlBindings::Reset() {
  Storage() = Defaults();
  Wait() = KeyWait{};
}

void ControlBindings::WaitForKey(bool waiting, uint64_t frame) {
  KeyWait& wait = Wait();
  // Only the change from waiting to not waiting records a frame; repeating false later leaves it
  // alone.
  if (wait.waiting && !waiting) wait.endedIn = frame;
  wait.waiting = waiting;
}

bool ControlBindings::WaitingForKey(uint64_t frame) {
  // A wait ended in frame 120 still reads true throughout 120 and false from 121.
  return Wait().waiting || Wait().endedIn == frame;
}

std::vector<std::string> ControlBindings::Load(const std::string& folder) {
  // Runs even for an empty folder, so no earlier rebinding or key wait survives a Load.
  Reset();
  if (folder.empty()) return {};
  std::vector<std::string> problems = Storage().LoadFile(PathIn(folder));
  for (const std::string& p : problems) dm::log::Warn("controls: " + p);
  return problems;
}

bool ControlBindings::Save(const std::string& folder, std::string& error) {
  if (folder.empty()) {
    error = "no data folder to keep the controls in";
    return false;
  }
  const std::string text =
      "# Dunmarch controls: an action, then its keys and gamepad buttons (pad:...),\n"
      "# mouse buttons (mouse:left, mouse:right, mouse:middle, mouse:x1, mouse:x2),\n"
      "# wheel:up or wheel:down, separated by commas.\n" +
      Storage().Write();
  return dm::WriteFileAtomically(PathIn(folder), text, error);
}

bool ControlBindings::HeldOnPad(const dm::Input& input, const char* action) {
  return HeldWhere(input, action, true);
}

bool ControlBindings::HeldOffPad(const dm::Input& input, const char* action) {
  return HeldWhere(input, action, false);
}

}  // namespace dunmarch
