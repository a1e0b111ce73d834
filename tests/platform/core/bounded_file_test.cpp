// Every reader of a file from outside refuses one far larger than its kind
// ever is before reading it: a sparse 3 GiB file under each name is one
// line naming the limit, found from its size alone (the music cache once
// read 2 GB whole before checking it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "audio/music_cache.h"
#include "platform/content/content_check.h"
#include "platform/content/json_fields.h"
#include "platform/core/bounded_file.h"
#include "platform/core/log.h"
#include "platform/input/action_map.h"
#include "platform/input/scripted_input.h"
#include "platform/store/kv_store.h"

namespace dm {
namespace {

namespace fs = std::filesystem;

// A file of that size whose middle takes no disk: its first byte, then one at
// its end past a seek. (Growing it by truncation fails past 2 GiB in the
// WebAssembly build's file system.)
void MakeSparseFile(const fs::path& path, uintmax_t size) {
  std::ofstream out(path, std::ios::binary);
  out.put('x');
  out.seekp(static_cast<std::streamoff>(size - 1));
  out.put('x');
}

TEST(BoundedFile, EveryReaderRefusesAFileFarBeyondItsKindBeforeReadingIt) {
  const fs::path dir = fs::temp_directory_path() / ("dm-bounded-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct Case {
    const char* reader;
    const char* file;
    const char* limit;
    std::function<std::string(const std::string&)> read;  // what the reader said
  };
  const Case cases[] = {
      {"content", "levels.json", "is larger than 4 MiB",
       [](const std::string& path) {
         ContentCheck check;
         nlohmann::json doc;
         EXPECT_FALSE(LoadJsonFile(path, "content/levels.json", doc, check));
         return check.problems().empty() ? std::string() : check.problems()[0];
       }},
      {"replay", "replay.txt", "is larger than 4 MiB",
       [](const std::string& path) {
         ScriptedInput script;
         std::string error;
         EXPECT_FALSE(script.LoadFile(path, error));
         return error;
       }},
      {"controls", "controls.txt", "is larger than 64 KiB",
       [](const std::string& path) {
         ActionMap map;
         const std::vector<std::string> problems = map.LoadFile(path);
         return problems.size() == 1 ? problems[0] : std::string("not one line");
       }},
      {"music cache", "battle.0123456789abcdef.pcm", "is larger than",
       [](const std::string& path) {
         std::string why;
         EXPECT_FALSE(dunmarch::MusicCache::Read(path, "battle", 1, why));
         return why;
       }},
      {"saved store", "progress.db", "is larger than 64 MiB",
       [](const std::string& path) {
         auto store = KeyValueStore::Open(path);
         EXPECT_EQ(store->openOutcome(), KeyValueStore::OpenOutcome::kReadOnly);
         return store->trouble();
       }},
  };
  log::SetQuiet(true);
  for (const Case& c : cases) {
    const fs::path path = dir / c.file;
    MakeSparseFile(path, uintmax_t{3} << 30);
    ASSERT_EQ(fs::file_size(path), uintmax_t{3} << 30) << "the test's own file";
    const std::string said = c.read(path.string());
    EXPECT_NE(said.find(c.limit), std::string::npos) << c.reader << ": " << said;
    EXPECT_EQ(said.find('\n'), std::string::npos) << c.reader << ": one line";
    fs::remove(path);
  }
  log::SetQuiet(false);
  fs::remove_all(dir);
}

TEST(BoundedFile, ALimitIsShownInItsOwnUnit) {
  EXPECT_EQ(SizeText(size_t{4} << 20), "4 MiB");
  EXPECT_EQ(SizeText(64 * 1024), "64 KiB");
  EXPECT_EQ(SizeText(40980), "40980 bytes");
}

}  // namespace
}  // namespace dm
