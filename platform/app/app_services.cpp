/*
 * Settles what the program may ask of its device and carries out the few actions that reach
 * outside it: keeping display settings, counting stated facts and starting a browser. The
 * constructor fixes the language and loads the display settings from the data folder, so later
 * calls find both ready. The locale and folder helpers are static, so a caller can fill the
 * configuration with them before an object exists.
 */
#include "platform/app/app_services.h"

#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/core/log.h"

extern char** environ;

namespace dm {

AppServices::AppServices(AppConfig config) : config_(std::move(config)) {
  std::string locale = config_.locale.empty() ? EnvironmentLocale() : config_.locale;
  language_ = LanguageFromLocale(locale);
  display_ = DisplaySettings::Load(config_.dataFolder);
}

void AppServices::ChangeDisplay(const DisplaySettings& settings) {
  display_ = settings;
  // The listener runs before the save, so a correction it makes through NoteDisplay is what
  // reaches the disk.
  if (displayListener_) displayListener_(display_);
  SaveDisplay();
}

void AppServices::StateFact(const std::string& name, int64_t value) {
  auto [it, added] = facts_.try_emplace(name, value);
  // Stating 3, 3 and 4 under a new name leaves the count at 1, 1 and 2, so a watcher can compare
  // counts alone to see whether anything changed.
  if (!added && it->second == value) return;
  it->second = value;
  ++factsChanged_;
}

void AppServices::SaveDisplay() const {
  std::string error;
  if (!display_.Save(config_.dataFolder, error))
    log::Warn("display settings not kept: " + log::Printable(error));
}

SystemLanguage AppServices::LanguageFromLocale(const std::string& locale) {
  // "zh_CN.UTF-8" is cut to "zh_CN"; a name with neither mark stays whole, since substr accepts
  // npos as a length.
  std::string base = locale.substr(0, locale.find_first_of(".@"));
  if (base == "zh_CN" || base == "zh_SG") return SystemLanguage::kChineseSimplified;
  if (base == "zh_TW" || base == "zh_HK") return SystemLanguage::kChineseTraditional;
  // Must come after the exact regions above, which this prefix would match too. "zh_MO" ends here
  // as plain Chinese.
  if (base.rfind("zh", 0) == 0) return SystemLanguage::kChinese;
  if (base.rfind("en", 0) == 0 || base == "C" || base == "POSIX" || base.empty()) {
    return SystemLanguage::kEnglish;
  }
  return SystemLanguage::kOther;
}

std::string AppServices::EnvironmentLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0') return v;
  }
  return "";
}

bool AppServices::DataFolderIsFallback() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // Has to stay the negation of the two tests in DefaultDataFolder, or the answer would disagree
  // with the folder chosen there.
  return !(xdg != nullptr && *xdg == '/') && !(home != nullptr && *home != '\0');
}

std::string AppServices::DefaultDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative value is passed over, as the XDG rules ask, and HOME is tried next.
  if (xdg != nullptr && *xdg == '/') return std::string(xdg) + "/dunmarch";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::string(home) + "/.local/share/dunmarch";
  return "./dunmarch-data";
}

std::string AppServices::DefaultCacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg != nullptr && *xdg == '/') return std::string(xdg) + "/dunmarch";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::string(home) + "/.cache/dunmarch";
  return "./dunmarch-cache";
}

bool AppServices::OpenURL(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    log::Warn("refused to open a link that is not http(s): " + url);
    return false;
  }
  // Recorded before the permission check, so lastOpenedUrl reports the link even when opening is
  // turned off.
  lastUrl_ = url;
  // Reap browsers started earlier, so none is left as a zombie.
  std::erase_if(children_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
  if (!config_.allowOpenLinks) {
    log::Info("would open link: " + url);
    return false;
  }
#ifdef __EMSCRIPTEN__
  // In a browser the link opens in a new tab (the page's own, never a script).
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  log::Info("opened link: " + url);
  return true;
#else
  // The link is one argument to xdg-open: no shell ever sees it.
  std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()),
                             nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, zero for success. Success means the process
  // started, not that a page appeared.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
    log::Warn("cannot start xdg-open for " + url);
    return false;
  }
  children_.push_back(pid);
  log::Info("opened link: " + url);
  return true;
#endif
}

}  // namespace dm
