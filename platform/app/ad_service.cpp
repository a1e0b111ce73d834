/*
 * Provides two advert services: a desktop one whose adverts fail every load, and a scripted one
 * whose adverts are moved along by explicit calls. A scripted advert goes from loading to loaded
 * or failed, and from loaded through showing to closed; apart from starting a load, a call that
 * does not fit the current state does nothing. The state changes before the handler runs, so a
 * handler sees the new one.
 */
#include "platform/app/ad_service.h"

namespace dm {

namespace {

class DesktopAd : public InterstitialAd {
 public:
  void LoadAd(const AdRequest&) override {
    // Runs inside the load call, so the handler must be set beforehand.
    if (handlers_.failedToLoad) handlers_.failedToLoad(DesktopAdService::kNoNetwork);
  }
  bool IsLoaded() const override { return false; }
  void Show() override {}
};

}  // namespace

void DesktopAdService::Initialize(const std::string&) {}

std::shared_ptr<InterstitialAd> DesktopAdService::CreateInterstitial(const std::string&) {
  return std::make_shared<DesktopAd>();
}

void ScriptedAd::LoadAd(const AdRequest&) {
  state_ = State::kLoading;
}

void ScriptedAd::Show() {
  if (state_ != State::kLoaded) return;
  state_ = State::kShowing;
  // A handler may drop the last other owner of this advert.
  auto keep = shared_from_this();
  if (handlers_.opened) handlers_.opened();
}

void ScriptedAd::FinishLoad() {
  if (state_ != State::kLoading) return;
  state_ = State::kLoaded;
  auto keep = shared_from_this();
  if (handlers_.loaded) handlers_.loaded();
}

void ScriptedAd::FailLoad(const std::string& message) {
  if (state_ != State::kLoading) return;
  state_ = State::kFailed;
  auto keep = shared_from_this();
  if (handlers_.failedToLoad) handlers_.failedToLoad(message);
}

void ScriptedAd::Close() {
  if (state_ != State::kShowing) return;
  state_ = State::kClosed;
  auto keep = shared_from_this();
  const auto closed = handlers_.closed;  // the handler may replace our handlers' owner
  if (closed) closed();
}

void ScriptedAd::LeaveApplication() {
  if (state_ != State::kShowing) return;
  auto keep = shared_from_this();
  // The advert stays in the showing state and can still be closed afterwards.
  if (handlers_.leavingApplication) handlers_.leavingApplication();
}

std::shared_ptr<InterstitialAd> ScriptedAdService::CreateInterstitial(const std::string& unitId) {
  // The service shares ownership, so the advert can still be driven through this list.
  ads.push_back(std::make_shared<ScriptedAd>(unitId));
  return ads.back();
}

}  // namespace dm
