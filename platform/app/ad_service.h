#pragma once
// The advertising network seam: full-screen (interstitial) adverts that are
// loaded ahead of time and shown on request. The network calls back through
// the advert's handlers. On the desktop there is no network: every load
// fails at once, so the game never waits for an advert. The scripted network
// loads, shows and closes adverts on command (tests).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dm {

struct AdHandlers {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void()> leavingApplication;
};

// A default request: no targeting, no extras.
struct AdRequest {};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  void SetHandlers(AdHandlers handlers) { handlers_ = std::move(handlers); }
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;

 protected:
  AdHandlers handlers_;
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
  // False where there is no network at all: nothing is loaded or shown.
  virtual bool HasNetwork() const { return true; }
};

// This platform's network: none.
class DesktopAdService : public AdService {
 public:
  static constexpr const char* kNoNetwork = "no advertising network on this platform";
  void Initialize(const std::string& appId) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
  bool HasNetwork() const override { return false; }
};

// Adverts that do what a test tells them.
class ScriptedAd : public InterstitialAd, public std::enable_shared_from_this<ScriptedAd> {
 public:
  explicit ScriptedAd(std::string unitId) : unitId_(std::move(unitId)) {}
  void LoadAd(const AdRequest& request) override;
  bool IsLoaded() const override { return state_ == State::kLoaded; }
  void Show() override;

  // The network's side.
  void FinishLoad();
  void FailLoad(const std::string& message);
  void Close();
  void LeaveApplication();

  const std::string& unitId() const { return unitId_; }
  bool loading() const { return state_ == State::kLoading; }
  bool showing() const { return state_ == State::kShowing; }

 private:
  enum class State { kNew, kLoading, kLoaded, kFailed, kShowing, kClosed };
  std::string unitId_;
  State state_ = State::kNew;
};

class ScriptedAdService : public AdService {
 public:
  void Initialize(const std::string& appId) override { appIds.push_back(appId); }
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;

  std::vector<std::string> appIds;               // every Initialize
  std::vector<std::shared_ptr<ScriptedAd>> ads;  // every advert made, oldest first
};

}  // namespace dm
