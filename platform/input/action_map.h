#pragma once
// Which keys, gamepad buttons and mouse inputs stand for each of a game's
// actions, so the player can bind them. An input is named as `Input` reads
// it: a key ("a", "space", "left"), a pad button ("pad:a", "pad:dpleft",
// "pad:righttrigger"), the primary mouse button ("mouse:left") or a turn of
// the wheel ("wheel:up", "wheel:down"). An action may have several inputs.
//
// The settings file has one action a line, `name = input, input, ...`, and
// `#` comments. A bad line (an unknown action, an unknown input, too many
// inputs) is reported and leaves that action as it was; the rest still count.
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace dm {

class ActionMap {
 public:
  static constexpr size_t kMaxInputsPerAction = 6;

  struct Action {
    std::string name;
    std::vector<std::string> inputs;
  };

  // Adds an action with its default inputs (or replaces its inputs).
  void Define(const std::string& action, std::vector<std::string> inputs);
  const std::vector<Action>& actions() const { return actions_; }
  const Action* Find(const std::string& action) const;
  // Replaces an action's inputs; false when the action is not defined.
  bool SetInputs(const std::string& action, std::vector<std::string> inputs);

  // An input of the action went down this frame / is held now.
  bool Down(const Input& input, const std::string& action) const;
  bool Held(const Input& input, const std::string& action) const;

  // Reads a settings file's text over the defined actions; returns one
  // message per bad entry, each naming `shownName` and the line.
  std::vector<std::string> Read(const std::string& text, const std::string& shownName);
  std::string Write() const;
  // The settings file at `path`: a missing one is no problem (the defaults
  // stay); one that is not a plain file, is a link or is larger than
  // kMaxFileBytes is one problem and changes nothing.
  std::vector<std::string> LoadFile(const std::string& path);
  static constexpr size_t kMaxFileBytes = 64 * 1024;

  static bool IsInputName(const std::string& name);

 private:
  Action* FindMutable(const std::string& action);
  std::vector<Action> actions_;
};

}  // namespace dm
