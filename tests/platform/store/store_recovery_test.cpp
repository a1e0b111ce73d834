// The store tells damage from trouble: a full disk, a read-only folder or a
// planted link never costs the player's progress, a damaged or foreign file is
// set aside and the best copy restored, and odd stored values read sensibly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/app/store_notice.h"
#include "platform/core/log.h"
#include "platform/store/kv_store.h"

namespace dm {
namespace {

namespace fs = std::filesystem;
using Outcome = KeyValueStore::OpenOutcome;

// A file that cannot be opened gives an empty string, the same as an empty file, so callers that
// care must check that it exists.
std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file in a folder with its bytes: "nothing was renamed or replaced".
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  // Only the folder's own level is read. Keys are bare file names, so comparing two snapshots
  // shows a file added, removed, renamed or altered.
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file()) files[e.path().filename().string()] = Bytes(e.path());
  }
  return files;
}

// Goes to SQLite directly, past the store, to plant files the store would not write itself. A
// failed open ends only this helper, not the test that called it.
void Exec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// A tmpfs of a few hundred KiB mounted on a folder, for a real full or
// read-only disk. Needs root; tests skip without it.
class SmallDisk {
 public:
  SmallDisk(const fs::path& dir, size_t bytes)
      : dir_(dir), options_("size=" + std::to_string(bytes) + ",mode=0700") {
    // Without root the mount is not even tried. Either way a false mounted() tells the test to
    // skip or to find another way.
    mounted_ = geteuid() == 0 && ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options_.c_str()) == 0;
  }
  ~SmallDisk() {
    // The lazy unmount works even if a file is still open. The disk is a local of the test body,
    // so it is gone before TearDown deletes the folder beneath.
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  // The remount passes the original options again, so the size limit stays as it was. The result
  // is false if the system refuses.
  bool SetReadOnly(bool readOnly) {
    unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", dir_.c_str(), "tmpfs", flags, options_.c_str()) == 0;
  }
  // Fills the disk until a write fails for lack of space.
  void Fill() {
    // Big chunks fill the disk quickly, then single bytes use up a remainder too small for a
    // chunk.
    std::string chunk(16384, 'x');
    int fd = ::open((dir_ / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
    while (::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    std::string one(1, 'x');
    while (::write(fd, one.data(), 1) > 0) {
    }
    ::close(fd);
  }
  // Only the filler goes, so the store's files stay just as the full disk left them.
  void Free() { fs::remove(dir_ / "filler"); }

 private:
  fs::path dir_;
  std::string options_;
  bool mounted_ = false;
};

class StoreRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetQuiet(true);
    dir_ = fs::temp_directory_path() /
           ("dm-recovery-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "progress.db").string();
  }
  // The read-only test may end early with write permission still taken away, and the folder's
  // contents could not be deleted without it.
  void TearDown() override {
    ::chmod(dir_.c_str(), 0700);
    fs::remove_all(dir_);
    log::SetQuiet(false);
  }
  // A store at `path` holding "money" (and one more key), closed cleanly.
  static void SaveMoney(const std::string& path, int money) {
    // Opening an existing sound store also refreshes its ".good" copy with the values from before
    // this save. Calling this twice, with 4000 and then 4321, leaves 4321 in the store and 4000 in
    // the copy.
    auto store = KeyValueStore::Open(path);
    store->SetInt("money", money);
    store->SetInt("gem", 10);
    ASSERT_TRUE(store->Save());
  }
  // A writer that saves and dies without closing, leaving the write-ahead log.
  static void SaveMoneyAndDie(const std::string& path, int money) {
    pid_t child = fork();
    if (child == 0) {
      log::SetQuiet(true);
      auto store = KeyValueStore::Open(path);
      store->SetInt("money", money);
      // _exit runs no destructors, so the store is not closed and its log is not folded back into
      // the main file. The exit code is how the parent learns whether the save worked.
      _exit(store->Save() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Creates the file if there is none, so it can also plant a damaged copy in an empty folder.
  // Side files are left alone.
  void Damage(const std::string& path) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "the remains of a bad sector";
  }
  // Looks only at the recent end of the log, so check soon after the action that should have
  // written the message.
  bool LogSays(const std::string& text) const {
    return log::Tail(40).find(text) != std::string::npos;
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(StoreRecovery, AFullDiskNeverMovesOrReplacesAFileAndKeepsEveryValue) {
  SmallDisk disk(dir_, 512 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "a full disk needs a tmpfs mount, which needs root";
  SaveMoney(path_, 4000);
  SaveMoney(path_, 4321);        // a clean open took a good copy of 4000
  SaveMoneyAndDie(path_, 5000);  // the last save sits in the write-ahead log
  disk.Fill();
  // Taken after the fill, so the filler file is in both snapshots and does not count as new.
  const auto before = Snapshot(dir_);
  {
    auto store = KeyValueStore::Open(path_);
    // 5000 was saved only by the writer that died, so reading it shows that the log is still used
    // with no space left. The copy would have given 4000.
    EXPECT_EQ(store->GetInt("money"), 5000);
    EXPECT_TRUE(store->setAsidePath().empty());
    store->SetInt("money", 6000);
    EXPECT_FALSE(store->Save()) << "a save the disk refused is not reported as done";
    EXPECT_FALSE(store->trouble().empty()) << "the player is told progress isn't kept";
  }
  auto after = Snapshot(dir_);
  // The count comes first because the lookup on the next line would itself add an empty entry for
  // a missing name.
  EXPECT_EQ(after.count("progress.db.good"), 1u);
  EXPECT_EQ(after["progress.db.good"], before.at("progress.db.good")) << "the good copy survives";
  for (const auto& [name, bytes] : after) {
    // A write-ahead log may appear, since opening the store can create one. Any other new name
    // means a file was moved or copied.
    EXPECT_TRUE(before.count(name) || name.find("-wal") != std::string::npos) << name << " is new";
    EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
  }
  disk.Free();
  auto store = KeyValueStore::Open(path_);
  EXPECT_EQ(store->openOutcome(), Outcome::kOpened);
  // The refused 6000 left no trace: the value is still the last one whose save succeeded.
  EXPECT_EQ(store->GetInt("money"), 5000);
  store->SetInt("money", 6000);
  EXPECT_TRUE(store->Save());
}

// A missing, empty or damaged store file takes its values from the good copy,
// else from the newest readable set-aside copy, and says which.
TEST_F(StoreRecovery, AStoreFileLostOrEmptiedIsRestoredFromTheBestCopy) {
  enum class Main { kMissing, kEmpty, kDamaged };
  struct Case {
    const char* name;
    Main main;
    int good;      // money in ".good"; 0: an empty store; -1: damaged; -2: none
    int damaged1;  // money in ".damaged-1"; -2: none
    int expected;  // -1: nothing to restore
    const char* from;
  };
  const Case cases[] = {
      {"empty file, good copy", Main::kEmpty, 500, -2, 500, "progress.db.good"},
      {"missing file, good copy", Main::kMissing, 500, -2, 500, "progress.db.good"},
      {"empty file, empty good copy, old remains", Main::kEmpty, 0, 700, 700,
       "progress.db.damaged-1"},
      {"both damaged, old remains", Main::kDamaged, -1, 800, 800, "progress.db.damaged-1"},
      {"empty file, nothing else", Main::kEmpty, -2, -2, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string good = path_ + ".good";
    if (c.damaged1 >= 0) SaveMoney(path_ + ".damaged-1", c.damaged1);
    if (c.good > 0) SaveMoney(good, c.good);
    if (c.good == 0) KeyValueStore::Open(good);
    if (c.good == -1) Damage(good);
    if (c.main == Main::kEmpty) std::ofstream(path_).close();
    if (c.main == Main::kDamaged) Damage(path_);
    const std::string goodBefore = c.good > 0 ? Bytes(good) : "";

    log::Info("-- open --");
    auto store = KeyValueStore::Open(path_);
    if (c.expected < 0) {
      // Nothing was ever saved beside it: a fresh install, said nothing of.
      EXPECT_EQ(store->openOutcome(), Outcome::kCreated);
      const std::string said = log::Tail(20);
      EXPECT_EQ(said.find("warning", said.rfind("-- open --")), std::string::npos) << said;
      EXPECT_FALSE(store->HasKey("money"));
      continue;
    }
    EXPECT_EQ(store->openOutcome(), Outcome::kRecoveredFromCopy);
    EXPECT_EQ(store->GetInt("money"), c.expected);
    EXPECT_EQ(fs::path(store->recoveredFrom()).filename(), c.from);
    EXPECT_TRUE(LogSays(std::string("restored saved data from ") + store->recoveredFrom()));
    if (c.good > 0) {
      EXPECT_EQ(Bytes(good), goodBefore) << "the good copy is not overwritten";
    }
    store->SetInt("money", c.expected + 1);
    EXPECT_TRUE(store->Save());
    store.reset();
    auto again = KeyValueStore::Open(path_);
    EXPECT_EQ(again->openOutcome(), Outcome::kOpened);
    EXPECT_EQ(again->GetInt("money"), c.expected + 1);
  }
}

// Thousands of damaged copies are pruned to the newest three, with one line
// saying how many went.
TEST_F(StoreRecovery, DamagedCopiesArePrunedToTheNewestFew) {
  SaveMoney(path_, 300);
  for (int n = 1; n <= 40; ++n) std::ofstream(path_ + ".damaged-" + std::to_string(n)) << "junk";
  log::Info("-- open --");
  auto store = KeyValueStore::Open(path_);
  EXPECT_EQ(store->GetInt("money"), 300);
  int left = 0;
  for (const auto& e : fs::directory_iterator(dir_))
    left += e.path().filename().string().find(".damaged-") != std::string::npos ? 1 : 0;
  EXPECT_EQ(left, 3);
  const std::string said = log::Tail(20).substr(log::Tail(20).rfind("-- open --"));
  EXPECT_NE(said.find("removed 37 older damaged copies"), std::string::npos) << said;
  EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 3) << said;
}

// A game killed in its first moments leaves a store file with no table and
// a write-ahead log beside it: the next start is a fresh install, silently,
// and sets nothing aside.
TEST_F(StoreRecovery, AStoreThatNeverHeldDataIsAFreshStartSaidNothingOf) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA locking_mode=EXCLUSIVE; BEGIN; CREATE TABLE t(x); "
               "DROP TABLE t; COMMIT;",
               nullptr, nullptr, nullptr);
  ASSERT_TRUE(fs::exists(path_ + "-wal"));
  // The process dies here: the log is never checkpointed.
  const std::string mainCopy = Bytes(path_), walCopy = Bytes(path_ + "-wal");
  sqlite3_close(db);
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << mainCopy;
  std::ofstream(path_ + "-wal", std::ios::binary | std::ios::trunc) << walCopy;
  log::Info("-- open --");
  auto store = KeyValueStore::Open(path_);
  EXPECT_EQ(store->openOutcome(), Outcome::kCreated);
  const std::string said = log::Tail(20).substr(log::Tail(20).rfind("-- open --"));
  EXPECT_EQ(said.find("warning"), std::string::npos) << said;
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
  store->SetInt("money", 5);
  EXPECT_TRUE(store->Save());
}

TEST_F(StoreRecovery, WithTheFileAndItsCopyDamagedTheGameSavesAgainAfterOneStart) {
  SaveMoney(path_, 300);
  // The second call is the one that makes the good copy, since it opens a store that already
  // exists. Without it there would be no copy to damage.
  SaveMoney(path_, 300);
  Damage(path_);
  Damage(path_ + ".good");
  {
    auto store = KeyValueStore::Open(path_);
    EXPECT_EQ(store->openOutcome(), Outcome::kStartedEmpty);
    store->SetInt("money", 10000);
    EXPECT_TRUE(store->Save());
    EXPECT_TRUE(store->trouble().empty());
  }
  // Two starts in a row show that the recovery is finished and does not repeat itself at each
  // launch.
  for (int start = 0; start < 2; ++start) {
    auto store = KeyValueStore::Open(path_);
    EXPECT_EQ(store->openOutcome(), Outcome::kOpened);
    EXPECT_EQ(store->GetInt("money"), 10000);
  }
  EXPECT_TRUE(fs::exists(path_ + ".damaged-1"));
  EXPECT_FALSE(fs::exists(path_ + ".damaged-2")) << "a sound start sets nothing more aside";
  // The copy is itself a store file, so it can be opened like one to see what it holds.
  EXPECT_EQ(KeyValueStore::Open(path_ + ".good")->GetInt("money"), 10000)
      << "the good copy is whole again";
}

TEST_F(StoreRecovery, AReadOnlyFolderLoadsTheProgressAndSaysItWontBeSaved) {
  SmallDisk disk(dir_, 512 * 1024);
  SaveMoney(path_, 4321);
  SaveMoney(path_, 4321);
  SaveMoneyAndDie(path_, 5000);
  // Root ignores folder permissions, so it needs a mount that is really read-only. For an ordinary
  // user mode 0500 is enough.
  bool readOnly = disk.mounted() ? disk.SetReadOnly(true) : ::chmod(dir_.c_str(), 0500) == 0;
  // Root without a mount is skipped even though chmod succeeded, because the folder would still be
  // writable.
  if (!readOnly || (!disk.mounted() && geteuid() == 0)) {
    GTEST_SKIP() << "cannot make a read-only folder here (root needs a tmpfs mount)";
  }
  const auto before = Snapshot(dir_);
  {
    auto store = KeyValueStore::Open(path_);
    EXPECT_EQ(store->openOutcome(), Outcome::kReadOnly);
    // 4321 here would mean the write-ahead log was ignored, as the dead writer's 5000 is not yet
    // in the main file.
    EXPECT_EQ(store->GetInt("money"), 5000) << "the progress, with its last save, not a fresh game";
    EXPECT_NE(store->trouble().find("cannot be written"), std::string::npos) << store->trouble();
    EXPECT_TRUE(LogSays("won't be saved"));
    EXPECT_NE(
        StoreNotice::TextFor(*store, SystemLanguage::kEnglish).find("folder can't be written"),
        std::string::npos)
        << "and says so on screen";
    store->SetInt("money", 1);
    EXPECT_FALSE(store->Save());
  }
  // Checked after the store has closed, so anything written or created while closing would show as
  // well.
  EXPECT_EQ(Snapshot(dir_), before) << "not a byte changed";
  if (disk.mounted()) disk.SetReadOnly(false);
  ::chmod(dir_.c_str(), 0700);
  auto store = KeyValueStore::Open(path_);
  // Nothing was renamed or set aside meanwhile, so once the folder is writable the same files open
  // in the ordinary way.
  EXPECT_EQ(store->openOutcome(), Outcome::kOpened);
  EXPECT_EQ(store->GetInt("money"), 5000);
}

TEST_F(StoreRecovery, AnotherProgramsDatabaseIsSetAsideUntouched) {
  SaveMoney(path_ + ".good", 900);
  // This is a sound SQLite file, so a check for damage alone would accept it. Only its tables show
  // that it belongs to something else.
  Exec(path_,
       "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 3);");
  // Read before the open, because the open moves the file to another name.
  const std::string original = Bytes(path_);
  auto store = KeyValueStore::Open(path_);
  EXPECT_EQ(store->openOutcome(), Outcome::kRecoveredFromCopy);
  EXPECT_EQ(store->GetInt("money"), 900);
  EXPECT_EQ(fs::path(store->setAsidePath()).filename(), "progress.db.foreign-1");
  EXPECT_EQ(Bytes(store->setAsidePath()), original) << "not a byte of it changed";
  EXPECT_TRUE(LogSays("is not the game's"));
}

// Found by fuzzing: a key overwritten in place leaves its row out of key
// order. The quick check passes such a file, but a save then adds a second
// row for "money" and the next start reads the old one.
TEST_F(StoreRecovery, RowsOutOfKeyOrderAreDamageNotProgress) {
  {
    // The store is opened only once before the file is altered, so there is no good copy and the
    // expected outcome below is kStartedEmpty.
    auto store = KeyValueStore::Open(path_);
    for (int i = 0; i < 10; ++i) store->SetInt("gunUpgrade2Level" + std::to_string(i), 0);
    store->SetInt("money", 10000);
    ASSERT_TRUE(store->Save());
  }
  std::string image = Bytes(path_);
  const size_t at = image.find("gunUpgrade2Level2");
  ASSERT_NE(at, std::string::npos);
  // Five letters replace five, so nothing in the file shifts and only the order is wrong:
  // "gunUpgrade2Level2" becomes "moneygrade2Level2", which sorts after "gunUpgrade2Level9".
  image.replace(at, 5, "money");
  std::ofstream(path_, std::ios::binary | std::ios::trunc) << image;
  {
    auto store = KeyValueStore::Open(path_);
    EXPECT_EQ(store->openOutcome(), Outcome::kStartedEmpty);
    EXPECT_FALSE(store->setAsidePath().empty());
    store->SetInt("money", 1234);
    ASSERT_TRUE(store->Save());
  }
  // A fresh open must find the new value, which shows that the save did not go into the misordered
  // file.
  EXPECT_EQ(KeyValueStore::Open(path_)->GetInt("money"), 1234);
}

TEST_F(StoreRecovery, OddStoredValuesReadAsTheNearestSoundValue) {
  // A table without the key constraint, as an older or hand-edited file has it.
  Exec(path_,
       "CREATE TABLE kv (key TEXT, value);"
       "INSERT INTO kv VALUES (NULL, 5), ('FirstVision', 1), ('money', 9999999999),"
       "('gem', -9999999999), ('gunAmmo1', 12.6), ('enableSound', '0'), ('ExtraGem', 2),"
       "('blob', x'00ff'), ('nothing', NULL), ('name', 'mech');");
  auto store = KeyValueStore::Open(path_);
  // Odd values are not damage. Setting the file aside here would lose the good values along with
  // the strange ones.
  ASSERT_EQ(store->openOutcome(), Outcome::kOpened);
  struct Case {
    const char* key;
    double asInt, asFloat;  // what GetInt and GetFloat give, with 77 as the default
  };
  // 9999999999 does not fit in 32 bits and reads as 2147483647, and its negative as -2147483648.
  // GetFloat gives the same limits, not the stored number.
  const double big = std::numeric_limits<int32_t>::max();
  const double small = std::numeric_limits<int32_t>::min();
  // 12.6 rounds to 13 for GetInt but stays 12.6 for GetFloat. The text '0' reads as a number,
  // while 'mech', the blob and the NULL have no number in them and give the default of 77.
  for (Case c : {Case{"FirstVision", 1, 1}, Case{"money", big, big}, Case{"gem", small, small},
                 Case{"gunAmmo1", 13, 12.6}, Case{"enableSound", 0, 0}, Case{"ExtraGem", 2, 2},
                 Case{"blob", 77, 77}, Case{"nothing", 77, 77}, Case{"name", 77, 77}}) {
    EXPECT_EQ(store->GetInt(c.key, 77), static_cast<int32_t>(c.asInt)) << c.key;
    EXPECT_FLOAT_EQ(store->GetFloat(c.key, 77.0f), static_cast<float>(c.asFloat)) << c.key;
  }
  // The reads succeed quietly, so the log is the only place where a skipped row or a value cut to
  // the limit can be noticed.
  EXPECT_TRUE(LogSays("skipped a value stored without a key"));
  EXPECT_TRUE(LogSays("\"money\" = 9999999999 is beyond a whole number's range"));
  EXPECT_TRUE(LogSays("\"FirstVision\" is stored as a whole number"));
}

// A link planted under any of the store's names is never followed: its
// target keeps its bytes, and a link in place of the store file itself is
// reported rather than written through.
TEST_F(StoreRecovery, LinksInTheDataFolderAreNotFollowed) {
  struct Case {
    const char* name;
    // False where the link stands in for the store file or its write-ahead log, which a save
    // needs. The good copy is only a spare, so a link there must not stop saving.
    bool storeStillSaves;
  };
  for (Case c : {Case{"progress.db", false}, Case{"progress.db-wal", false},
                 Case{"progress.db.good", true}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // A link named as the store file takes the place of the whole store, so there is nothing to
    // save first in that case.
    if (std::string(c.name) != "progress.db") SaveMoney(path_, 50);
    const fs::path victim = dir_ / "victim";
    std::ofstream(victim) << "someone else's file";
    // The name may not exist, as with the log after a clean close, and removing it is then no
    // error.
    fs::remove(dir_ / c.name);
    fs::create_symlink(victim, dir_ / c.name);
    {
      auto store = KeyValueStore::Open(path_);
      store->SetInt("money", 60);
      EXPECT_EQ(store->Save(), c.storeStillSaves);
      if (!c.storeStillSaves) {
        EXPECT_NE(store->trouble().find("symbolic link"), std::string::npos) << store->trouble();
        EXPECT_NE(StoreNotice::TextFor(*store, SystemLanguage::kEnglish).find("can't be written"),
                  std::string::npos);
      }
    }
    // The store has closed by now, so a write through the link on closing would be caught too.
    EXPECT_EQ(Bytes(victim), "someone else's file");
  }
}

TEST_F(StoreRecovery, EveryFileTheStoreMakesIsTheOwnersOnly) {
  // SetUp makes only the outer folder, so "new" is made by the store and its mode can be checked
  // as well.
  const std::string nested = (dir_ / "new" / "progress.db").string();
  SaveMoney(nested, 1);
  // The clean save, the killed writer and the reopen between them produce the store file, its
  // write-ahead log and the good copy.
  SaveMoneyAndDie(nested, 2);
  SaveMoney(nested, 3);
  // Without this check the loop below would pass even if no copy had been made.
  ASSERT_TRUE(fs::exists(nested + ".good"));
  auto mode = [](const std::string& p) {
    struct stat st;
    // lstat reports on a link itself and not on its target. A failed call gives 0, which matches
    // neither expected mode and so fails the test.
    return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0u;
  };
  EXPECT_EQ(mode((dir_ / "new").string()), 0700u);
  for (const auto& e : fs::directory_iterator(dir_ / "new")) {
    EXPECT_EQ(mode(e.path().string()), 0600u) << e.path();
  }
}

}  // namespace
}  // namespace dm
