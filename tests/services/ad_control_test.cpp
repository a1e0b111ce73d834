// The advert cycle against a scripted network: loads replace each other,
// failures wait for the next show, a closed advert loads the next; and the
// desktop, which has no network, fails every load at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/ad_service.h"
#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "services/ad_control.h"

namespace dunmarch {
namespace {

// Runs the advert component against a scripted network whose loads end, fail or close when the
// test says so. The network has to be installed before Make, because creating the component
// already starts the first load. Each request adds an entry to the network's list, so its length
// tells how many loads were started and the last entry is the current advert. Order of events is
// read from the log, from a marker line onwards. The desktop test at the end uses a plain engine
// without the scripted network.
class Adverts : public ::testing::Test {
 protected:
  void SetUp() override {
    dm::log::SetQuiet(true);
    auto scripted = std::make_unique<dm::ScriptedAdService>();
    // Taken before the move, which hands ownership to the engine and leaves `scripted` null. The
    // pointer is good as long as the engine keeps that service.
    network = scripted.get();
    engine.app().SetAdService(std::move(scripted));
  }
  void TearDown() override { dm::log::SetQuiet(false); }

  AdControl& Make() {
    // The batch delays the component's start until both ids are set; otherwise the first load
    // would go out without them.
    engine.BeginBatch();
    AdControl& ads = engine.CreateObject("ads").AddComponent<AdControl>();
    ads.appId = "app-7";
    ads.unitId = "unit-7";
    engine.EndBatch();
    return ads;
  }
  // The log lines written since `mark`.
  static std::string Since(const std::string& mark) {
    // The search runs from the end and finds the newest marker, which has to be among the last 40
    // lines.
    const std::string log = dm::log::Tail(40);
    return log.substr(log.rfind(mark) + mark.size());
  }

  dm::Engine engine;
  dm::ScriptedAdService* network = nullptr;
};

TEST_F(Adverts, ShowsBeforeTheLoadEndsStartNewLoadsAndTheLastReplacesTheOthers) {
  AdControl& ads = Make();
  ASSERT_EQ(network->appIds, std::vector<std::string>{"app-7"});
  ASSERT_EQ(network->ads.size(), 1u);
  EXPECT_EQ(network->ads[0]->unitId(), "unit-7");
  EXPECT_TRUE(network->ads[0]->loading());

  ads.showInterstitialAd();
  ads.showInterstitialAd();
  // One load from the start and one from each show, as neither show found a loaded advert.
  ASSERT_EQ(network->ads.size(), 3u);
  EXPECT_EQ(ads.interstitial, network->ads[2]);
  EXPECT_FALSE(network->ads[2]->showing());

  // The replaced advert finishing late shows nothing; the current one shows.
  network->ads[1]->FinishLoad();
  // Loading to the end does not put an advert on screen by itself; that takes the next call to
  // show.
  network->ads[2]->FinishLoad();
  dm::log::Info("-- show --");
  ads.showInterstitialAd();
  EXPECT_TRUE(network->ads[2]->showing());
  EXPECT_FALSE(network->ads[1]->showing());
  EXPECT_EQ(network->ads.size(), 3u) << "a loaded advert is shown, not reloaded";
  const std::string shown = Since("-- show --");
  EXPECT_NE(shown.find("HandleAdOpened event received"), std::string::npos);
  EXPECT_NE(shown.find("Show Interstitial AD"), std::string::npos);

  // Closing it loads the next advert at once.
  network->ads[2]->LeaveApplication();
  network->ads[2]->Close();
  // Nothing but the close asked for this fourth advert.
  ASSERT_EQ(network->ads.size(), 4u);
  EXPECT_EQ(ads.interstitial, network->ads[3]);
  EXPECT_TRUE(network->ads[3]->loading());
  const std::string closed = Since("-- show --");
  const size_t leave = closed.find("HandleAdLeavingApplication event received");
  const size_t close = closed.find("HandleAdClosed event received");
  // Taken from the end, so it is the last load after the marker, which must come after the close.
  const size_t load = closed.rfind("Load Interstitial AD");
  ASSERT_NE(leave, std::string::npos);
  ASSERT_NE(close, std::string::npos);
  EXPECT_LT(leave, close);
  EXPECT_LT(close, load);
}

TEST_F(Adverts, AFailedLoadIsLoggedAndNotRetriedUntilTheNextShow) {
  AdControl& ads = Make();
  dm::log::Info("-- fail --");
  network->ads[0]->FailLoad("no fill");
  EXPECT_NE(
      Since("-- fail --").find("HandleFailedToReceiveAd event received with message: no fill"),
      std::string::npos);
  // Half a second of frames, enough to reveal a retry made on a following frame.
  for (int f = 0; f < 30; ++f) engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(network->ads.size(), 1u) << "no retry on its own";
  ads.showInterstitialAd();
  // This show finds no loaded advert, so it starts a load and displays nothing yet.
  EXPECT_EQ(network->ads.size(), 2u);
  EXPECT_TRUE(network->ads[1]->loading());
}

TEST_F(Adverts, CallbacksAfterTheComponentIsGoneAreIgnored) {
  AdControl& ads = Make();
  engine.Destroy(ads.gameObject());
  // A frame is run so that the removal is complete before the network reports anything.
  engine.RunFrame(1.0f / 60.0f);
  network->ads[0]->FinishLoad();  // must not reach the removed component
  network->ads[0]->Show();
  network->ads[0]->Close();
  // A close that reached the component would have loaded a second advert.
  EXPECT_EQ(network->ads.size(), 1u);
}

TEST(DesktopAdverts, TheLogSaysOnceThereIsNoNetworkAndNothingMore) {
  dm::log::SetQuiet(true);
  dm::log::Info("desktop adverts begin");
  // No service is installed here, so the engine's own one for the desktop answers.
  dm::Engine engine;
  engine.BeginBatch();
  AdControl& ads = engine.CreateObject("ads").AddComponent<AdControl>();
  engine.EndBatch();
  ads.showInterstitialAd();
  ads.showInterstitialAd();
  engine.RunFrame(1.0f / 60.0f);
  // Eight lines are enough for the start marker and the one notice. Much more logging would push
  // the marker out, and substr would then throw.
  std::string log = dm::log::Tail(8);
  log = log.substr(log.find("desktop adverts begin"));
  const std::string notice = "there is no advert network on this platform";
  const size_t first = log.find(notice);
  EXPECT_NE(first, std::string::npos) << log;
  // Creation and both shows could each have given the notice, so a second one is looked for after
  // the first.
  EXPECT_EQ(log.find(notice, first + 1), std::string::npos) << "said once";
  for (const char* line : {"Load Interstitial AD", "Show Interstitial AD",
                           "HandleFailedToReceiveAd", "Advertising service initialised"})
    EXPECT_EQ(log.find(line), std::string::npos) << line << " in\n" << log;
  EXPECT_EQ(ads.interstitial, nullptr) << "no advert asked for";
  // This test has no fixture to switch the log back on, so it does so itself; the checks above do
  // not leave early.
  dm::log::SetQuiet(false);
}

}  // namespace
}  // namespace dunmarch
