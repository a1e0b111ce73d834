#pragma once
// Full-screen adverts between screens: one advert is loaded ahead of time,
// shown on request, and the next one is loaded when it closes. Failures are
// logged and otherwise ignored; the game never waits for an advert.
#include <memory>
#include <string>

#include "platform/app/ad_service.h"
#include "platform/core/component.h"

namespace dunmarch {

class AdControl : public dm::Component {
 public:
  std::shared_ptr<dm::InterstitialAd> interstitial;
  // The network's identifiers for this game and its interstitial unit.
  std::string appId;
  std::string unitId;

  void Awake() override;

  void initAds();
  void loadInterstitialAd();
  void showInterstitialAd();

  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();
};

}  // namespace dunmarch
