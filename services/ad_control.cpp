#include "services/ad_control.h"

#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"

namespace dunmarch {

void AdControl::Awake() {
  // Said once, and nothing more: no advert is ever asked for here.
  if (!engine().app().ads().HasNetwork()) {
    dm::log::Info("there is no advert network on this platform; the game shows no adverts");
    return;
  }
  initAds();
  loadInterstitialAd();
}

void AdControl::initAds() {
  engine().app().ads().Initialize(appId);
  dm::log::Debug("Advertising service initialised");
}

void AdControl::loadInterstitialAd() {
  interstitial = engine().app().ads().CreateInterstitial(unitId);
  // The network may call back after this component is gone.
  dm::Ref<AdControl> self(this);
  dm::AdHandlers h;
  h.loaded = [self] {
    if (self) self->HandleOnAdLoaded();
  };
  h.failedToLoad = [self](const std::string& message) {
    if (self) self->HandleOnAdFailedToLoad(message);
  };
  h.opened = [self] {
    if (self) self->HandleOnAdOpened();
  };
  h.closed = [self] {
    if (self) self->HandleOnAdClosed();
  };
  h.leavingApplication = [self] {
    if (self) self->HandleOnAdLeavingApplication();
  };
  // The handlers go in before LoadAd, because a load answered inside that call would otherwise
  // find none to call.
  interstitial->SetHandlers(std::move(h));
  // Keep the advert alive through its own callbacks, even if one replaces it.
  const std::shared_ptr<dm::InterstitialAd> ad = interstitial;
  // Logged first: this platform's network answers a load at once.
  dm::log::Debug("Load Interstitial AD");
  ad->LoadAd(dm::AdRequest{});
}

void AdControl::showInterstitialAd() {
  if (!engine().app().ads().HasNetwork()) return;
  if (interstitial && interstitial->IsLoaded()) {
    const std::shared_ptr<dm::InterstitialAd> ad = interstitial;
    ad->Show();
    dm::log::Debug("Show Interstitial AD");
    return;
  }
  loadInterstitialAd();
}

void AdControl::HandleOnAdLoaded() {
  dm::log::Debug("HandleAdLoaded event received");
}

void AdControl::HandleOnAdFailedToLoad(const std::string& message) {
  dm::log::Debug("HandleFailedToReceiveAd event received with message: " +
                 dm::log::Printable(message));
}

void AdControl::HandleOnAdOpened() {
  dm::log::Debug("HandleAdOpened event received");
}

void AdControl::HandleOnAdClosed() {
  dm::log::Debug("HandleAdClosed event received");
  loadInterstitialAd();
}

void AdControl::HandleOnAdLeavingApplication() {
  dm::log::Debug("HandleAdLeavingApplication event received");
}

}  // namespace dunmarch
