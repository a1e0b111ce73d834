#pragma once
// What the game may ask of the device it runs on: which platform it is, the
// system language, the screen size, where saved data lives, opening a link,
// quitting.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/ad_service.h"
#include "platform/app/display_settings.h"

#include <glm/glm.hpp>

namespace dm {

enum class Platform { kAndroid, kIPhone, kOther };

enum class SystemLanguage { kEnglish, kChinese, kChineseSimplified, kChineseTraditional, kOther };

struct AppConfig {
  Platform platform = Platform::kOther;
  std::string locale;  // empty: read from the environment
  glm::ivec2 screenSize{1280, 720};
  std::string dataFolder;   // empty: no persistent folder (tests)
  std::string cacheFolder;  // empty: nothing kept between runs (tests)
  bool allowOpenLinks = false;
  bool touchScreen = false;  // a touch screen is the main input, whatever the platform
};

class AppServices {
 public:
  explicit AppServices(AppConfig config);

  Platform platform() const { return config_.platform; }
  bool touchScreen() const { return config_.touchScreen; }
  SystemLanguage systemLanguage() const { return language_; }
  glm::ivec2 screenSize() const { return config_.screenSize; }
  void setScreenSize(glm::ivec2 size) { config_.screenSize = size; }
  const std::string& persistentDataPath() const { return config_.dataFolder; }
  // Where work worth keeping between runs goes (rendered music); may be wiped.
  const std::string& cacheFolder() const { return config_.cacheFolder; }

  // Opens an http(s) link in the desktop's browser, without a shell. Other
  // schemes are refused. Returns whether a browser was started.
  bool OpenURL(const std::string& url);
  const std::string& lastOpenedUrl() const { return lastUrl_; }

  // How the window is shown: vsync, frame cap, full screen and its place.
  // Changing it applies at once (when a window listens) and keeps it in the
  // data folder for the next start.
  const DisplaySettings& display() const { return display_; }
  void ChangeDisplay(const DisplaySettings& settings);
  // The window's own changes (moved, resized, F11), kept without being
  // applied back to it.
  void NoteDisplay(const DisplaySettings& settings) { display_ = settings; }
  void SetDisplayListener(std::function<void(const DisplaySettings&)> listener) {
    displayListener_ = std::move(listener);
  }
  // Writes the settings to the data folder (nothing without one).
  void SaveDisplay() const;

  // The system's mouse arrow: a game that draws its own pointer hides it.
  // The window shows it or not from the next frame.
  void ShowSystemPointer(bool shown) { systemPointer_ = shown; }
  bool systemPointerShown() const { return systemPointer_; }

  // Facts the game states for whoever watches it run (the browser page's
  // tests wait on them): a name and a whole number, the latest kept. Nothing
  // in the game acts on them. `factsChanged` counts the changes.
  void StateFact(const std::string& name, int64_t value);
  const std::map<std::string, int64_t>& facts() const { return facts_; }
  uint64_t factsChanged() const { return factsChanged_; }

  // The advertising network (this platform's has none; tests script one).
  AdService& ads() { return *ads_; }
  void SetAdService(std::unique_ptr<AdService> ads) { ads_ = std::move(ads); }

  // Reads a POSIX locale name ("zh_CN.UTF-8", "en_GB") into a language.
  static SystemLanguage LanguageFromLocale(const std::string& locale);
  // The locale from LC_ALL, LC_MESSAGES, then LANG.
  static std::string EnvironmentLocale();
  // $XDG_DATA_HOME/dunmarch, else ~/.local/share/dunmarch.
  static std::string DefaultDataFolder();
  // True when neither $XDG_DATA_HOME nor $HOME names a folder, so the data
  // goes to "./dunmarch-data" in the working folder.
  static bool DataFolderIsFallback();
  // $XDG_CACHE_HOME/dunmarch, else ~/.cache/dunmarch.
  static std::string DefaultCacheFolder();

 private:
  AppConfig config_;
  SystemLanguage language_;
  std::string lastUrl_;
  DisplaySettings display_;
  std::function<void(const DisplaySettings&)> displayListener_;
  std::unique_ptr<AdService> ads_ = std::make_unique<DesktopAdService>();
  bool systemPointer_ = true;
  std::map<std::string, int64_t> facts_;
  uint64_t factsChanged_ = 0;
  std::vector<int> children_;  // browsers started and not yet reaped
};

}  // namespace dm
