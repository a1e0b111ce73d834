// Back on the main menu asks whether to quit, in the player's language, on
// the menu as the game builds it: no is the default, back again or no
// stays, yes quits; back elsewhere (the credits) keeps doing what it did.
// Yes ends the run as closing the window does, with the last save.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/saved_keys.h"
#include "platform/store/kv_store.h"
#include "screens/menu_manager.h"
#include "tests/screens/real_screens.h"

namespace dunmarch {
namespace {

using testing::RealScreens;

TEST(QuitQuestion, BackOnTheMainMenuAsksAndOnlyYesQuits) {
  // Frame 0 asks; the question takes presses once it has been up a moment.
  const struct {
    const char* name;
    std::string answer;  // from frame 20 on
    bool stillAsked;     // yes leaves it up while the game closes
    bool quits;
  } kCases[] = {
      {"back again", "20 key escape\n", false, false},
      {"enter takes the default, no", "20 key return\n", false, false},
      {"left to yes, then enter", "20 key left\n22 key return\n", true, true},
      {"the pad's a takes no", "20 pad a\n", false, false},
      {"the pad's b again", "20 pad b\n", false, false},
      {"click yes", "20 mouse-down {yes}\n21 mouse-up {yes}\n", true, true},
      {"click no", "20 mouse-down {no}\n21 mouse-up {no}\n", false, false},
      {"click beside them", "20 mouse-down 20 20\n21 mouse-up 20 20\n", true, false},
      {"yes pressed, dragged off", "20 mouse-down {yes}\n21 mouse-move 20 20\n22 mouse-up 20 20\n",
       true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    RealScreens s(std::string("quit-question-") + std::to_string(&c - kCases));
    s.Open("menu");
    MenuManager* m = s.Manager<MenuManager>();
    ASSERT_NE(m, nullptr);
    s.Play("0 pad-connect\n2 key escape\n", 4);
    ASSERT_TRUE(m->QuitAsked()) << "back asks";
    EXPECT_EQ(m->padFocus(), s.Picture("butQuitNo")) << "no is highlighted";
    EXPECT_FALSE(s.engine().quitRequested());
    std::string script = c.answer;
    for (const auto& [mark, id] : {std::pair{"{yes}", "butQuitYes"}, {"{no}", "butQuitNo"}})
      for (size_t at; (at = script.find(mark)) != std::string::npos;)
        script.replace(at, std::string(mark).size(), s.At(id));
    s.Play(script, 26);
    EXPECT_EQ(m->QuitAsked(), c.stillAsked);
    EXPECT_EQ(s.engine().quitRequested(), c.quits);
  }
}

TEST(QuitQuestion, AsksInThePlayersLanguage) {
  const struct {
    int lang;
    const char* question;
    const char* yes;
    const char* no;
  } kCases[] = {{0, "Quit Dunmarch?", "YES", "NO"}, {1, "退出丹马奇？", "是", "否"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lang);
    RealScreens s("quit-question-lang-" + std::to_string(c.lang), c.lang);
    s.Open("menu");
    s.Play("0 key escape\n", 2);
    ASSERT_TRUE(s.Manager<MenuManager>()->QuitAsked());
    EXPECT_EQ(s.Text("quitQuestion")->text(), c.question);
    EXPECT_EQ(s.Text("quitYesLabel")->text(), c.yes);
    EXPECT_EQ(s.Text("quitNoLabel")->text(), c.no);
  }
}

TEST(QuitQuestion, BackOverTheCreditsOnlyClosesThem) {
  RealScreens s("quit-question-credits");
  s.Open("menu");
  MenuManager* m = s.Manager<MenuManager>();
  s.Play("20 mouse-down " + s.At("butCredit") + "\n21 mouse-up " + s.At("butCredit") + "\n", 23);
  ASSERT_TRUE(m->creditOn);
  s.Play("20 key escape\n", 22);
  EXPECT_FALSE(m->creditOn);
  EXPECT_FALSE(m->QuitAsked()) << "the credits were on top";
}

// The whole game, run as a player would: the sound switched off on the
// options screen (kept as that screen goes), back to the menu, back again
// and yes. The run stops there, long before its frame limit, and the store
// on disk has the setting.
TEST(QuitQuestion, YesEndsTheRunWithTheLastSave) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("dm-quit-yes-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    auto store = dm::KeyValueStore::Open((dir / "progress.db").string());
    store->SetFloat("FirstVision", 1.0f);
    store->SetInt(SavedKeys::kEnableSound, 1);
    ASSERT_TRUE(store->Save());
  }
  // The first arrow highlights the first button, the sound switch.
  const fs::path script = dir / "quit.txt";
  std::ofstream(script) << "30 key down\n40 key return\n60 key escape\n90 key escape\n"
                           "120 key left\n130 key return\n";
  const std::string command = std::string(DM_GAME_BINARY) +
                              " --headless --scene option --frames 100000 --data-dir " +
                              dir.string() + " --replay " + script.string() + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  auto reopened = dm::KeyValueStore::Open((dir / "progress.db").string());
  EXPECT_EQ(reopened->GetInt(SavedKeys::kEnableSound, -1), 0);
  std::ifstream log(dir / "dunmarch.log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("131 frames"), std::string::npos) << text.str();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dunmarch
