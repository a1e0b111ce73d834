// The game's content, read and checked as at start-up, with one file
// replaced by arbitrary bytes. The input's first line names the file (a path
// under content/, such as "levels/levels.json"), the rest is its text. Every
// kind of content file the game reads is reached this way, and a broken file
// must be a message, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game/content_paths.h"
#include "platform/app/launch_options.h"
#include "platform/app/runtime.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "scenes/game_setup.h"

namespace {

namespace fs = std::filesystem;

struct Copy {
  fs::path root;
  std::map<std::string, std::string> files;  // relative path -> original text
};

Copy& Content() {
  static Copy copy;
  return copy;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dm::log::SetQuiet(true);
  const fs::path source = dunmarch::ContentRoot();
  Copy& c = Content();
  c.root = fs::temp_directory_path() / ("dm-content-fuzz-" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(c.root, ec);
  fs::copy(source, c.root, fs::copy_options::recursive, ec);
  if (ec) {
    std::fprintf(stderr, "cannot copy %s: %s\n", source.c_str(), ec.message().c_str());
    std::abort();
  }
  for (const auto& e : fs::recursive_directory_iterator(c.root)) {
    if (e.is_regular_file() && e.path().extension() == ".json") {
      c.files[fs::relative(e.path(), c.root).string()] = Read(e.path());
    }
  }
  setenv("DUNMARCH_CONTENT", c.root.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  if (newline == std::string::npos) return 0;
  Copy& c = Content();
  auto it = c.files.find(input.substr(0, newline));
  if (it == c.files.end()) return 0;
  const fs::path file = c.root / it->first;
  Write(file, input.substr(newline + 1));
  {
    dm::Engine engine;
    dm::LaunchOptions options;
    options.headless = true;
    std::string error;
    dunmarch::MakeGameSetup().setUp(engine, options, error);
  }
  Write(file, it->second);
  return 0;
}
