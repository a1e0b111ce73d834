// Store stress: a writer saves as fast as it can and is killed (SIGKILL) at a
// random moment, over and over. After every kill the store is reopened and
// checked: it opens as a sound file (nothing set aside or restored), every
// save the writer acknowledged is there, each save's keys agree with each
// other, and SQLite's full integrity check passes on the store and its copy.
//
//   dm_store_stress [--cycles N] [--dir FOLDER] [--seed S]
//
// Prints one line of figures at the end; exits 1 on the first failure.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/kv_store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSlots = 48;  // keys each save rewrites

// A save's value for a slot: which cycle, which save of the cycle.
int32_t ValueOf(int cycle, int save, int slot) {
  return static_cast<int32_t>((cycle % 2000) * 1000000 + save * 64 + slot);
}

[[noreturn]] void Writer(const std::string& path, int cycle, int ackFd) {
  dm::log::SetQuiet(true);
  auto store = dm::KeyValueStore::Open(path);
  if (store->openOutcome() != dm::KeyValueStore::OpenOutcome::kOpened &&
      store->openOutcome() != dm::KeyValueStore::OpenOutcome::kCreated) {
    _exit(3);
  }
  for (int save = 1;; ++save) {
    store->SetInt("cycle", cycle);
    store->SetInt("save", save);
    store->SetFloat("saveAsReal", static_cast<float>(save));
    store->SetString("saveAsText", std::to_string(save));
    for (int slot = 0; slot < kSlots; ++slot) {
      store->SetInt("slot" + std::to_string(slot), ValueOf(cycle, save, slot));
    }
    if (!store->Save()) _exit(4);
    if (write(ackFd, &save, sizeof save) != sizeof save) _exit(5);
  }
}

bool IntegrityOk(const std::string& path, std::string& why) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db);
    sqlite3_close(db);
    return false;
  }
  sqlite3_stmt* st = nullptr;
  bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW;
  std::string result = ok ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
  if (result != "ok") why = ok ? result : sqlite3_errmsg(db);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return result == "ok";
}

int Fail(int cycle, const std::string& what) {
  std::fprintf(stderr, "store stress: cycle %d: %s\n", cycle, what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int cycles = 1000;
  uint64_t seed =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  fs::path dir = fs::temp_directory_path() / ("dm-store-stress-" + std::to_string(getpid()));
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--cycles") cycles = std::atoi(argv[i + 1]);
    if (flag == "--dir") dir = argv[i + 1];
    if (flag == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  if (cycles < 1) {
    std::fprintf(stderr, "usage: dm_store_stress [--cycles N] [--dir FOLDER] [--seed S]\n");
    return 2;
  }
  dm::log::SetQuiet(true);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "progress.db").string();
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int> delayUs(0, 30000);

  long long acknowledged = 0, landedUnacknowledged = 0, killedBeforeFirstSave = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    int fds[2];
    if (pipe(fds) != 0) return Fail(cycle, "no pipe");
    pid_t child = fork();
    if (child < 0) return Fail(cycle, "cannot fork");
    if (child == 0) {
      close(fds[0]);
      Writer(path, cycle, fds[1]);
    }
    close(fds[1]);
    // Half the kills land anywhere from the start (inside the open and its
    // good copy too), half once saving is under way.
    int firstAck = 0;
    if (random() % 2 == 0) {
      if (read(fds[0], &firstAck, sizeof firstAck) != static_cast<ssize_t>(sizeof firstAck)) {
        firstAck = 0;
      }
    }
    usleep(static_cast<useconds_t>(delayUs(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
      return Fail(
          cycle, "the writer stopped by itself with status " + std::to_string(WEXITSTATUS(status)));
    }
    int lastAck = firstAck, n = 0;
    while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) lastAck = n;
    close(fds[0]);
    acknowledged += lastAck;
    if (lastAck == 0) ++killedBeforeFirstSave;

    {
      auto store = dm::KeyValueStore::Open(path);
      // Before the first save ever landed, a writer killed while making the
      // file leaves nothing to keep: a fresh store is right then.
      const auto outcome = store->openOutcome();
      const bool fresh = outcome == dm::KeyValueStore::OpenOutcome::kCreated ||
                         outcome == dm::KeyValueStore::OpenOutcome::kStartedEmpty;
      if (outcome != dm::KeyValueStore::OpenOutcome::kOpened && !(fresh && acknowledged == 0)) {
        return Fail(cycle, "the store did not open cleanly (outcome " +
                               std::to_string(static_cast<int>(store->openOutcome())) + ")");
      }
      const int storedCycle = store->GetInt("cycle");
      const int save = store->GetInt("save");
      if (lastAck > 0 && (storedCycle != cycle || save < lastAck)) {
        return Fail(cycle, "acknowledged save " + std::to_string(lastAck) + " is missing (found " +
                               std::to_string(storedCycle) + "/" + std::to_string(save) + ")");
      }
      if (storedCycle == cycle && save > lastAck) ++landedUnacknowledged;
      if (save > 0) {
        if (store->GetFloat("saveAsReal") != static_cast<float>(save) ||
            store->GetString("saveAsText") != std::to_string(save)) {
          return Fail(cycle, "a save's keys disagree: it was not written whole");
        }
        for (int slot = 0; slot < kSlots; ++slot) {
          if (store->GetInt("slot" + std::to_string(slot)) != ValueOf(storedCycle, save, slot)) {
            return Fail(cycle, "slot " + std::to_string(slot) + " is not from save " +
                                   std::to_string(save));
          }
        }
      }
    }
    std::string why;
    if (!IntegrityOk(path, why)) return Fail(cycle, "integrity check: " + why);
    if (fs::exists(path + ".good") && !IntegrityOk(path + ".good", why)) {
      return Fail(cycle, "integrity check of the good copy: " + why);
    }
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.find("damaged") != std::string::npos || name.find("foreign") != std::string::npos) {
        return Fail(cycle, "a file was set aside: " + name);
      }
    }
    if (cycle % 1000 == 0) std::fprintf(stderr, "store stress: %d cycles ok\n", cycle);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "store stress: %d cycles, %lld acknowledged saves all present, %lld kills before the "
      "first save, %lld cycles where an unacknowledged save also landed, integrity ok every "
      "cycle, %.0f s (seed %llu)\n",
      cycles, acknowledged, killedBeforeFirstSave, landedUnacknowledged, seconds,
      static_cast<unsigned long long>(seed));
  fs::remove_all(dir);
  return 0;
}
