// The keys page lists the number keys with the weapon each one takes, in
// the order the shop's strip shows the weapons, in the player's language.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "controls/control_bindings.h"
#include "platform/audio/audio_system.h"
#include "screens/option_manager.h"
#include "tests/screens/real_screens.h"

namespace dunmarch {
namespace {

using testing::RealScreens;

TEST(KeysPage, ListsEachNumberKeyWithTheWeaponItTakes) {
  const struct {
    int lang;
    const char* second;
    const char* sixth;
  } kCases[] = {{0, "2  SHOTGUN", "6  MISSILE LAUNCHER"}, {1, "2  霰弹枪", "6  导弹发射器"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE("language " + std::to_string(c.lang));
    RealScreens s("keys-page-" + std::to_string(c.lang), c.lang);
    s.Open("option");
    OptionManager* o = s.Manager<OptionManager>();
    ASSERT_NE(o, nullptr);
    s.Play("0 mouse-down " + s.At("butKeys") + "\n1 mouse-up " + s.At("butKeys") + "\n", 3);
    ASSERT_TRUE(o->keysPage->activeInHierarchy());
    int found = 0;
    for (size_t row = 0; row < o->keyRowActions.size(); ++row) {
      const std::string& action = o->keyRowActions[row];
      if (action.rfind("weapon-", 0) != 0) continue;
      ++found;
      const std::string key = action.substr(7);
      EXPECT_EQ(o->keyRowTexts[row]->text(), key) << "the key shown is the key bound";
      const std::string label = s.Text("keyLabel" + std::to_string(row))->text();
      EXPECT_EQ(label.substr(0, key.size()), key);
      if (key == "2") {
        EXPECT_EQ(label, c.second);
      }
      if (key == "6") {
        EXPECT_EQ(label, c.sixth);
      }
    }
    EXPECT_EQ(found, 7);
  }
}

// A row waiting for its key takes any mouse button, shows it by name and
// keeps it in the settings file when the page is left.
TEST(KeysPage, EveryMouseButtonBindsAndIsShownAndKeptByName) {
  const struct {
    const char* button;
    const char* bound;
    const char* shown;
  } kCases[] = {{"right", "mouse:right", "RIGHT CLICK"},
                {"middle", "mouse:middle", "MIDDLE CLICK"},
                {"x1", "mouse:x1", "MOUSE BUTTON 4"},
                {"x2", "mouse:x2", "MOUSE BUTTON 5"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.button);
    RealScreens s(std::string("keys-mouse-") + c.button);
    s.Open("option");
    OptionManager* o = s.Manager<OptionManager>();
    ASSERT_NE(o, nullptr);
    s.Play("20 mouse-down " + s.At("butKeys") + "\n21 mouse-up " + s.At("butKeys") + "\n", 23);
    ASSERT_TRUE(o->keysPage->activeInHierarchy());
    size_t row = 0;
    while (row < o->keyRowActions.size() && o->keyRowActions[row] != ControlBindings::kJump) ++row;
    ASSERT_LT(row, o->keyRowActions.size());
    const std::string at = s.At(o->keyRowButs[row]->gameObject().name());
    s.Play("20 mouse-down " + at + "\n21 mouse-up " + at + "\n", 23);  // past the page's grace
    ASSERT_EQ(o->listeningRow, static_cast<int>(row));
    s.Play("0 mouse-down 5 5 " + std::string(c.button) + "\n1 mouse-up 5 5 " + c.button + "\n", 3);
    EXPECT_EQ(o->listeningRow, -1);
    const dm::ActionMap::Action* jump = ControlBindings::Current().Find(ControlBindings::kJump);
    ASSERT_NE(jump, nullptr);
    EXPECT_NE(std::find(jump->inputs.begin(), jump->inputs.end(), c.bound), jump->inputs.end());
    EXPECT_NE(o->keyRowTexts[row]->text().find(c.shown), std::string::npos)
        << o->keyRowTexts[row]->text();
    s.Play("0 key escape\n", 2);  // leaves the page, which keeps the keys
    std::ifstream file(s.engine().app().persistentDataPath() + "/controls.txt");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find(c.bound), std::string::npos) << text.str();
  }
}

// The mute key has its row like every other key: it rebinds there (the key
// pressed to bind it does not also mute), it is kept in the settings file,
// and a key the mute has is named when a battle or a window action is
// given it, as the mute works in both.
TEST(KeysPage, TheMuteKeyRebindsOnItsRowWithoutMutingAndKeepsItsKeysToItself) {
  const struct {
    int lang;
    const char* label;
    const char* onMute;
  } kCases[] = {{0, "Mute sound", "N is on Mute sound too"}, {1, "静音", "N 已用于「静音」"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE("language " + std::to_string(c.lang));
    RealScreens s("keys-mute-" + std::to_string(c.lang), c.lang);
    s.Open("option");
    OptionManager* o = s.Manager<OptionManager>();
    ASSERT_NE(o, nullptr);
    auto click = [&](const std::string& id) {
      s.Play("20 mouse-down " + s.At(id) + "\n21 mouse-up " + s.At(id) + "\n", 23);
    };
    auto key = [&](const std::string& name) { s.Play("0 key " + name + "\n", 2); };
    auto muted = [&] { return s.engine().Get<dm::AudioSystem>().levels().muted; };
    auto rowOf = [&](const char* action) {
      const auto& rows = o->keyRowActions;
      return "keyRow" + std::to_string(std::find(rows.begin(), rows.end(), action) - rows.begin());
    };
    click("butKeys");
    ASSERT_TRUE(o->keysPage->activeInHierarchy());
    const std::string mute = rowOf(ControlBindings::kMute);
    const std::string n = mute.substr(6);
    ASSERT_NE(s.Text("keyLabel" + n), nullptr) << "the layout has no mute row";
    EXPECT_EQ(s.Text("keyLabel" + n)->text(), c.label);
    EXPECT_EQ(s.Text("keyBind" + n)->text(), "M");

    click(mute);
    key("n");
    EXPECT_EQ(s.Text("keyBind" + n)->text(), "M, N");
    click(mute);
    key("m");  // taken off the row, and heard nowhere else
    EXPECT_EQ(s.Text("keyBind" + n)->text(), "N");
    EXPECT_FALSE(muted()) << "the key pressed to bind the mute also muted";

    for (const char* other : {ControlBindings::kJump, ControlBindings::kConfirm}) {
      SCOPED_TRACE(other);
      click(rowOf(other));
      key("n");
      EXPECT_NE(s.Text("keysHint")->text().find(c.onMute), std::string::npos)
          << s.Text("keysHint")->text();
      s.Play("20 mouse-down 2 2\n21 mouse-up 2 2\n", 23);  // off every row: the mute keeps it
    }
    EXPECT_EQ(s.Text("keyBind" + n)->text(), "N");

    key("escape");  // leaves the page, which keeps the keys
    std::ifstream file(s.engine().app().persistentDataPath() + "/controls.txt");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("mute = n\n"), std::string::npos) << text.str();
    key("m");
    EXPECT_FALSE(muted()) << "M no longer mutes";
    key("n");
    EXPECT_TRUE(muted()) << "the new key mutes";
  }
}

}  // namespace
}  // namespace dunmarch
