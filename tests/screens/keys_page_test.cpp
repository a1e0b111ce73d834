// The keys page lists the number keys with the weapon each one takes, in
// the order the shop's strip shows the weapons, in the player's language.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace dunmarch
