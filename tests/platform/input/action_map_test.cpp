// Bindings of actions to keys, pad buttons and the mouse, and the settings
// file they are kept in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input/action_map.h"
#include "tests/support/host_limits.h"

namespace dm {
namespace {

namespace fs = std::filesystem;
using K = InputEvent::Kind;

// Checks a map from action names to input names, both against live input and through the text form
// it is saved in. The helper builds the same three actions, jump, fire and next, for every test,
// so a list that differs from it shows what a read changed. Read takes text and returns one
// message per problem, up to a limit, leaving an action alone when its line is bad. LoadFile puts
// checks on the file in front of that, and Write gives text that Read takes back.
ActionMap TwoActions() {
  ActionMap map;
  map.Define("jump", {"w", "space", "pad:a"});
  map.Define("fire", {"mouse:left", "pad:righttrigger"});
  map.Define("next", {"e", "wheel:down"});
  return map;
}

TEST(ActionMap, AnyBoundInputPressesOrHoldsTheAction) {
  const ActionMap map = TwoActions();
  Input in;
  InputEvent e;
  e.kind = K::kKeyDown;
  e.key = "space";
  in.Push(e);
  e.kind = K::kMouseWheel;
  e.position.y = -1.0f;
  in.Push(e);
  in.BeginFrame();
  EXPECT_TRUE(map.Down(in, "jump"));
  EXPECT_TRUE(map.Down(in, "next")) << "the wheel turned toward the player";
  EXPECT_FALSE(map.Held(in, "fire"));
  EXPECT_FALSE(map.Down(in, "no such action"));
  e.kind = K::kMouseDown;
  // The event is reused, and its key still says "space". For a mouse press the key names the
  // button, and empty means the primary one, so the old name has to go.
  e.key.clear();  // the primary button
  in.Push(e);
  in.BeginFrame();
  EXPECT_FALSE(map.Down(in, "jump"));
  // No key-up was pushed for space, so the press is over but the hold goes on.
  EXPECT_TRUE(map.Held(in, "jump"));
  EXPECT_FALSE(map.Down(in, "next")) << "a wheel turn lasts its frame";
  EXPECT_TRUE(map.Down(in, "fire"));
  EXPECT_TRUE(map.Held(in, "fire"));
}

TEST(ActionMap, ASettingsFileReplacesTheActionsItNamesAndReportsEachBadEntry) {
  ActionMap map = TwoActions();
  const std::vector<std::string> problems = map.Read(
      "# my keys\n"
      "jump = up, pad:b   # a comment\n"
      "fire=\n"
      "next = e, mouse:thumb\n"
      "dance = x\n"
      "just words\n"
      "fire = Return\n"
      "fire = a, b, c, d, e, f, g\n"
      "fire = return, return, pad:x\n",
      "controls.txt");
  EXPECT_EQ(map.Find("jump")->inputs, (std::vector<std::string>{"up", "pad:b"}));
  // "e" on that line was good, yet the list did not shrink to it: a line is taken whole or not at
  // all.
  EXPECT_EQ(map.Find("next")->inputs, (std::vector<std::string>{"e", "wheel:down"}))
      << "a bad entry keeps the action's keys";
  EXPECT_EQ(map.Find("fire")->inputs, (std::vector<std::string>{"return", "pad:x"}))
      << "a key written twice counts once";
  const std::vector<std::string> expected = {
      "controls.txt:3: \"fire\" has no key; the action keeps its keys",
      "controls.txt:4: \"next\": unknown key or button \"mouse:thumb\"; the action keeps its keys",
      "controls.txt:5: unknown action \"dance\"; kept the others",
      "controls.txt:6: expected \"action = keys\", got \"just words\"",
      "controls.txt:8: \"fire\" has more than 6 keys; the action keeps its keys"};
  EXPECT_EQ(problems, expected);
}

// As replays do, the file takes names in any case, and a byte-order mark an
// editor put first is no part of the first line.
TEST(ActionMap, NamesInAnyCaseAndAByteOrderMarkAreRead) {
  ActionMap map = TwoActions();
  // A hex escape runs on over every hex digit after it. "jump" can follow \xBF directly because j
  // is not one; an action starting with a to f would need the string split there.
  const std::vector<std::string> problems =
      map.Read("\xEF\xBB\xBFjump = Space, PAD:A, Left Shift\nfire = MOUSE:LEFT\n", "c.txt");
  // The message is built only when the check fails, so problems[0] is not touched on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems[0];
  EXPECT_EQ(map.Find("jump")->inputs, (std::vector<std::string>{"space", "pad:a", "left shift"}));
  EXPECT_EQ(map.Find("fire")->inputs, std::vector<std::string>{"mouse:left"});
}

// Thousands of bad lines name the first ten and count the others.
TEST(ActionMap, AFileOfManyBadLinesNamesTheFirstTenAndCountsTheRest) {
  // About 450 KB of text, far over LoadFile's limit: the size check belongs to the file, and Read
  // takes whatever text it is handed.
  std::string text;
  for (int i = 0; i < 32000; ++i) text += "nonsense " + std::to_string(i) + "\n";
  ActionMap map = TwoActions();
  const std::vector<std::string> problems = map.Read(text, "c.txt");
  ASSERT_EQ(problems.size(), 11u);
  EXPECT_EQ(problems[0], "c.txt:1: expected \"action = keys\", got \"nonsense 0\"");
  EXPECT_EQ(problems[9], "c.txt:10: expected \"action = keys\", got \"nonsense 9\"");
  EXPECT_EQ(problems[10], "c.txt: 31990 more lines the game can't read; they keep their keys");
}

TEST(ActionMap, WhatIsWrittenReadsBackTheSame) {
  ActionMap map = TwoActions();
  map.SetInputs("jump", {"keypad enter", "pad:dpup"});
  ActionMap again = TwoActions();
  // Gives jump a third value, neither the default nor the written one, so a line that Read passed
  // over would show. "keypad enter" also proves that a name with a space survives.
  again.SetInputs("jump", {"x"});
  EXPECT_TRUE(again.Read(map.Write(), "w").empty()) << map.Write();
  EXPECT_EQ(again.Find("jump")->inputs, map.Find("jump")->inputs);
  EXPECT_EQ(again.Find("fire")->inputs, map.Find("fire")->inputs);
}

TEST(ActionMap, TheFileIsReadOnlyWhenItIsAPlainFileOfSensibleSize) {
  const fs::path dir = fs::temp_directory_path() / ("action-map-" + std::to_string(getpid()));
  // A failed ASSERT returns before the removal at the end, so leftovers under the same process id
  // are cleared first.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "controls.txt";
  ActionMap map = TwoActions();
  EXPECT_TRUE(map.LoadFile(file.string()).empty()) << "no file: the defaults, quietly";
  std::ofstream(file) << "jump = j\n";
  EXPECT_TRUE(map.LoadFile(file.string()).empty());
  EXPECT_EQ(map.Find("jump")->inputs, std::vector<std::string>{"j"});

  struct Case {
    const char* what;
    const char* expected;
  };
  const fs::path big = dir / "big.txt";
  // One byte over the limit and all comment, so nothing but the size can be reported.
  std::ofstream(big) << std::string(ActionMap::kMaxFileBytes + 1, '#');
  // The link leads to a good file with "jump = j". If it were followed, jump would differ from the
  // defaults below.
  fs::create_symlink(file, dir / "link.txt");
  fs::create_directories(dir / "folder.txt");
  std::vector<Case> cases = {Case{"big.txt", "is larger than 64 KiB"},
                             Case{"link.txt", "is a link, and links are not followed"},
                             Case{"folder.txt", "is a folder"}};
  if (test::kCanMakePipes) {
    // Nothing writes to this pipe, so a loader that simply opened it for reading would wait here.
    ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    cases.push_back(Case{"pipe.txt", "is not a plain file"});
  }
  const ActionMap defaults = TwoActions();
  for (Case c : cases) {
    ActionMap other = TwoActions();
    const std::vector<std::string> problems = other.LoadFile((dir / c.what).string());
    ASSERT_EQ(problems.size(), 1u) << c.what;
    EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    EXPECT_EQ(other.Find("jump")->inputs, defaults.Find("jump")->inputs) << c.what;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dm
