// Facts the game states for a watcher: the latest value of each, and a count
// that moves only when one changes (the browser page is told only then).
#include <gtest/gtest.h>

#include "platform/app/app_services.h"

namespace dm {
namespace {

TEST(StatedFacts, KeepTheLatestValueAndCountOnlyChanges) {
  AppServices app(AppConfig{});
  EXPECT_TRUE(app.facts().empty());
  app.StateFact("kills", 0);
  EXPECT_EQ(app.factsChanged(), 1u) << "a first value is a change, even 0";
  app.StateFact("kills", 0);
  EXPECT_EQ(app.factsChanged(), 1u);
  app.StateFact("kills", 3);
  app.StateFact("coins", -7);
  EXPECT_EQ(app.factsChanged(), 3u);
  EXPECT_EQ(app.facts().at("kills"), 3);
  EXPECT_EQ(app.facts().at("coins"), -7);
}

}  // namespace
}  // namespace dm
