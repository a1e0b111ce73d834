/*
 * Keeps a list of named actions with the inputs that trigger each, and converts it to and from
 * text lines of the form "action = key, key". Define builds the list and must run before Read,
 * which only rebinds actions it finds there. Down and Held look an action up and ask Input about
 * each of its names. LoadFile passes a file's text to Read, and both report trouble as returned
 * messages while the affected bindings stay as they were.
 */
#include "platform/input/action_map.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <string_view>

#include "platform/core/bounded_file.h"
#include "platform/core/log.h"
#include "platform/input/key_names.h"

namespace dm {

namespace {

// '\r' counts as blank because getline removes only '\n', so a line ending in "\r\n" reads the
// same as one ending in "\n".
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Built by appending: GCC's optimiser warns falsely on "\"" + a temporary.
std::string Quoted(const std::string& text) {
  std::string quoted(1, '"');
  quoted += log::Printable(text);
  quoted += '"';
  return quoted;
}

// Only the lower-case spelling the input uses ("return", not "Return").
bool IsKeyName(const std::string& name) {
  return !name.empty() && CanonicalKeyName(name) == name;
}

// An input as the file may spell it, in any case ("Space", "PAD:A",
// "Left Shift"), as replays take them; "" when it names nothing.
std::string CanonicalInput(const std::string& typed) {
  std::string lower = typed;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // A colon marks a mouse, wheel or pad name, which is matched in lower case; a key name goes on
  // as typed, since CanonicalKeyName settles its spelling.
  if (lower.find(':') != std::string::npos)
    return ActionMap::IsInputName(lower) ? lower : std::string();
  return CanonicalKeyName(typed);
}

// A file of thousands of bad lines names the first of them and counts the rest.
constexpr size_t kProblemsNamed = 10;

}  // namespace

bool ActionMap::IsInputName(const std::string& name) {
  if (name == "wheel:up" || name == "wheel:down") return true;
  if (name.rfind("mouse:", 0) == 0) return Input::IsMouseButtonName(name.substr(6));
  if (name.rfind("pad:", 0) == 0) return Input::IsPadButtonName(name.substr(4));
  if (name.find(':') != std::string::npos) return false;
  return IsKeyName(name);
}

// Defining an action again replaces its inputs but keeps its place in the list, and so its place
// in what Write puts out.
void ActionMap::Define(const std::string& action, std::vector<std::string> inputs) {
  if (Action* a = FindMutable(action)) {
    a->inputs = std::move(inputs);
    return;
  }
  actions_.push_back(Action{action, std::move(inputs)});
}

// The pointer goes into actions_, so it holds only until Define adds another action.
const ActionMap::Action* ActionMap::Find(const std::string& action) const {
  for (const Action& a : actions_) {
    if (a.name == action) return &a;
  }
  return nullptr;
}

ActionMap::Action* ActionMap::FindMutable(const std::string& action) {
  return const_cast<Action*>(static_cast<const ActionMap*>(this)->Find(action));
}

// The names are stored as given, without the checks Read makes; an unknown action is refused, not
// added.
bool ActionMap::SetInputs(const std::string& action, std::vector<std::string> inputs) {
  Action* a = FindMutable(action);
  if (a == nullptr) return false;
  a->inputs = std::move(inputs);
  return true;
}

bool ActionMap::Down(const Input& input, const std::string& action) const {
  const Action* a = Find(action);
  if (a == nullptr) return false;
  return std::any_of(a->inputs.begin(), a->inputs.end(),
                     [&](const std::string& name) { return input.NamedDown(name); });
}

bool ActionMap::Held(const Input& input, const std::string& action) const {
  const Action* a = Find(action);
  if (a == nullptr) return false;
  return std::any_of(a->inputs.begin(), a->inputs.end(),
                     [&](const std::string& name) { return input.NamedHeld(name); });
}

// Each line is taken whole or not at all, and a later good line for the same action replaces an
// earlier one.
std::vector<std::string> ActionMap::Read(const std::string& text, const std::string& shownName) {
  std::vector<std::string> problems;
  // A byte-order mark some editors put first is no part of the first line.
  const std::string_view bom = "\xEF\xBB\xBF";
  std::istringstream lines(text.rfind(bom, 0) == 0 ? text.substr(bom.size()) : text);
  std::string line;
  int lineNo = 0;
  size_t unnamed = 0;
  const std::string where = log::Printable(shownName);
  auto problem = [&](const std::string& what) {
    // Twelve bad lines give ten messages and one closing line that counts the other 2.
    if (problems.size() == kProblemsNamed) {
      ++unnamed;
      return;
    }
    problems.push_back(where + ":" + std::to_string(lineNo) + ": " + what);
  };
  while (std::getline(lines, line)) {
    ++lineNo;
    // Without a '#', find returns npos and substr keeps the whole line.
    const std::string content = Trimmed(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    const size_t equals = content.find('=');
    if (equals == std::string::npos) {
      problem("expected \"action = keys\", got " + Quoted(content));
      continue;
    }
    const std::string name = Trimmed(content.substr(0, equals));
    Action* action = FindMutable(name);
    if (action == nullptr) {
      problem("unknown action " + Quoted(name) + "; kept the others");
      continue;
    }
    std::vector<std::string> inputs;
    // An empty item, as in "a,,b", spoils the line, but a single trailing comma does not, since
    // getline yields nothing after it.
    std::istringstream list(content.substr(equals + 1));
    std::string item;
    bool bad = false;
    while (std::getline(list, item, ',')) {
      const std::string typed = Trimmed(item);
      item = CanonicalInput(typed);
      if (item.empty() || !IsInputName(item)) {
        // The message shows the player's own spelling, not the emptied result.
        item = typed;
        problem(Quoted(name) + ": unknown key or button " + Quoted(item) +
                "; the action keeps its keys");
        bad = true;
        // Stopping at the first bad item keeps it to one problem per line, so the closing count is
        // truly of lines.
        break;
      }
      // Compared after spelling is settled, so "Space, space" binds one input and counts once
      // toward the limit.
      if (std::find(inputs.begin(), inputs.end(), item) == inputs.end()) inputs.push_back(item);
    }
    if (bad) continue;
    if (inputs.empty()) {
      problem(Quoted(name) + " has no key; the action keeps its keys");
      continue;
    }
    if (inputs.size() > kMaxInputsPerAction) {
      problem(Quoted(name) + " has more than " + std::to_string(kMaxInputsPerAction) +
              " keys; the action keeps its keys");
      continue;
    }
    action->inputs = std::move(inputs);
  }
  if (unnamed > 0) {
    problems.push_back(where + ": " + std::to_string(unnamed) + " more line" +
                       (unnamed == 1 ? "" : "s") + " the game can't read; they keep their keys");
  }
  return problems;
}

// Gives lines such as "jump = space, wheel:up", in the order the actions were defined.
std::string ActionMap::Write() const {
  std::string out;
  for (const Action& a : actions_) {
    out += a.name + " =";
    for (size_t i = 0; i < a.inputs.size(); ++i) out += (i == 0 ? " " : ", ") + a.inputs[i];
    out += '\n';
  }
  return out;
}

std::vector<std::string> ActionMap::LoadFile(const std::string& path) {
  // No link is followed and a pipe planted under the name can't hang the game.
  BoundedFile file = ReadBoundedFile(path, kMaxFileBytes, "a controls file", Links::kRefuse);
  // A missing file is no problem to report: the bindings already defined stand.
  if (file.result == BoundedFile::Result::kMissing) return {};
  if (!file.ok()) return {log::Printable(path) + ": " + file.why + "; using the default controls"};
  return Read(file.text, path);
}

}  // namespace dm
