// The small platform components: the shop's weapon achievements, the review
// flag, the store link, hiding in Chinese and surviving scene loads.
#include <gtest/gtest.h>

#include <string>

#include "game/global_data.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "services/game_center_manager.h"
#include "services/small_services.h"

namespace dunmarch {
namespace {

// The rates are read back from the log. Three weapons give 3/5 = 60%, 3/8 = 37.5% cut down to 37%,
// and 3/10 = 30%. Ten weapons give 200%, 125% and 100%, so a rate is not capped at 100. With no
// weapons nothing is reported at all.
TEST(Achievements, TheShopsThreeRatesFollowTheWeaponsOwned) {
  struct Case {
    int owned;
    const char* expected;  // the lines logged, in order; empty: none
  };
  const Case cases[] = {
      {0, ""},
      {3,
       "achievement Dunmarch_weapon_0: 60%\nachievement Dunmarch_weapon_1: 37%\n"
       "achievement Dunmarch_weapon_2: 30%\n"},
      {10,
       "achievement Dunmarch_weapon_0: 200%\nachievement Dunmarch_weapon_1: 125%\n"
       "achievement Dunmarch_weapon_2: 100%\n"},
  };
  dm::log::SetQuiet(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owned);
    // The marker separates this case's lines from those of the cases before it, which are still in
    // the log.
    dm::log::Info("-- shop --");
    GameCenterManager::ReportWeaponsOwned(c.owned);
    // Eight lines leave room for the marker and the three achievement lines a case can log. The
    // search below runs from the back because an earlier case's marker may be in the same tail.
    const std::string log = dm::log::Tail(8);
    const std::string mark = "-- shop --";
    std::string after = log.substr(log.rfind(mark) + mark.size());
    if (!after.empty() && after.front() == '\n') after.erase(0, 1);
    // Each logged line ends the way the log writes it; compare the messages.
    std::string messages;
    size_t at = 0;
    // Copies from the word achievement to the end of its line, which drops anything the log writes
    // in front. If the last line has no newline, end is npos: substr then takes the rest, and the
    // next find starts at npos and ends the loop.
    while ((at = after.find("achievement ", at)) != std::string::npos) {
      const size_t end = after.find('\n', at);
      messages += after.substr(at, end - at) + "\n";
      at = end;
    }
    EXPECT_EQ(messages, c.expected);
  }
}

// GlobalData is static and outlives the engine of each test, so it is reset on both sides: before,
// against values left by other tests, and after, so that the flag and language set here do not
// leak out.
class SmallServices : public ::testing::Test {
 protected:
  void SetUp() override { GlobalData::ResetAll(); }
  void TearDown() override { GlobalData::ResetAll(); }
  dm::Engine engine;
};

TEST_F(SmallServices, TheReviewFlagIsSetByTheFirstAndStaysSet) {
  ASSERT_FALSE(GlobalData::alreadyAskForReview);
  engine.CreateObject("review").AddComponent<AskForReview>();
  EXPECT_TRUE(GlobalData::alreadyAskForReview);
  // A second component meets a flag that is already true and must leave it so, not toggle it.
  engine.CreateObject("review again").AddComponent<AskForReview>();
  EXPECT_TRUE(GlobalData::alreadyAskForReview);
}

TEST_F(SmallServices, ChineseHidesTheObjectAboveTheViewAndEnglishLeavesIt) {
  for (int lang : {0, 1}) {
    GlobalData::langType = lang;
    engine.BeginBatch();
    dm::GameObject& o = engine.CreateObject("banner");
    // The position is set before the component is added, so any move starts from y = 3. With
    // language 1 the expected y is 102, while x and z stay as they were.
    o.transform().setPosition(glm::vec3(2.0f, 3.0f, 1.0f));
    o.AddComponent<GFWSuck>();
    engine.EndBatch();
    EXPECT_EQ(o.transform().position(), glm::vec3(2.0f, lang == 1 ? 102.0f : 3.0f, 1.0f)) << lang;
  }
}

TEST_F(SmallServices, AKeptObjectOutlivesASceneLoadAndOthersDoNot) {
  // These references outlive the scene builder that fills them and turn false once their object is
  // destroyed, which is how the test tells the two objects apart after the second load.
  dm::ObjectRef kept;
  dm::ObjectRef plain;
  engine.RegisterScene("a", [&](dm::Engine& e) {
    dm::GameObject& k = e.CreateObject("kept");
    k.AddComponent<DontDelete>();
    kept = &k;
    plain = &e.CreateObject("plain");
  });
  // Scene b creates nothing, so an object found after loading it can only have come through from
  // scene a.
  engine.RegisterScene("b", [](dm::Engine&) {});
  engine.LoadSceneNow("a");
  ASSERT_TRUE(kept && plain);
  engine.LoadSceneNow("b");
  EXPECT_TRUE(kept);
  EXPECT_FALSE(plain);
}

TEST_F(SmallServices, TheStoreLinkOpensAWebLinkAndRefusesAnythingElse) {
  clikMore& more = engine.CreateObject("more").AddComponent<clikMore>();
  more.storeLink = "file:///etc/passwd";
  more.OnClick();
  // The refused link leaves the last opened address empty. The same component is then clicked
  // again with a web link, so a refusal must not block later clicks.
  EXPECT_EQ(engine.app().lastOpenedUrl(), "");
  more.storeLink = "https://example.org/maker";
  more.OnClick();
  EXPECT_EQ(engine.app().lastOpenedUrl(), "https://example.org/maker");
}

}  // namespace
}  // namespace dunmarch
