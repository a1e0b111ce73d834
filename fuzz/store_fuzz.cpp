// The saved store's open and read path on arbitrary file images. The first
// byte says where the image goes (the store file, its good copy, its
// write-ahead log, a set-aside copy); the rest is the bytes. Opening must
// never crash, must keep the values readable, and a save must either work or
// say why.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/store/kv_store.h"

namespace {

namespace fs = std::filesystem;

fs::path& Folder() {
  static fs::path folder;
  return folder;
}

void Put(const fs::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // DM_FUZZ_VERBOSE=1 shows the store's log lines when replaying a crash.
  dm::log::SetQuiet(std::getenv("DM_FUZZ_VERBOSE") == nullptr);
  Folder() = fs::temp_directory_path() / ("dm-store-fuzz-" + std::to_string(getpid()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t layout = data[0];
  ++data;
  --size;
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  fs::create_directories(Folder(), ec);
  const fs::path main = Folder() / "progress.db";
  // Bit 0: the image is the store file; bit 1: the good copy; bit 2: an old
  // set-aside copy; bit 3: the second half is the store file's write-ahead log.
  const size_t half = (layout & 8) ? size / 2 : size;
  if (layout & 1) Put(main, data, half);
  if (layout & 2) Put(fs::path(main.string() + ".good"), data, half);
  if (layout & 4) Put(fs::path(main.string() + ".damaged-1"), data, half);
  if (layout & 8) Put(fs::path(main.string() + "-wal"), data + half, size - half);

  {
    auto store = dm::KeyValueStore::Open(main.string());
    // Every read gives a value, whatever was stored.
    volatile int32_t money = store->GetInt("money");
    volatile float first = store->GetFloat("FirstVision");
    (void)money;
    (void)first;
    (void)store->GetString("langType");
    store->SetInt("money", 1234);
    const bool saved = store->Save();
    if (!saved && store->trouble().empty()) std::abort();  // a failed save always says why
    if (store->GetInt("money") != 1234) std::abort();
  }
  // What was saved opens again with the value.
  {
    auto again = dm::KeyValueStore::Open(main.string());
    if (again->openOutcome() == dm::KeyValueStore::OpenOutcome::kOpened &&
        again->GetInt("money") != 1234) {
      std::abort();
    }
  }
  fs::remove_all(Folder(), ec);
  return 0;
}
