// The saved store keeps what was saved: across a reopen, through a kill -9 in
// the middle of writing, and past a damaged file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/store/kv_store.h"
#include "tests/support/host_limits.h"

namespace dm {
namespace {

namespace fs = std::filesystem;

// Gives each test its own empty folder and a store path inside it, then removes the folder
// afterwards. The folder name joins the process id and the test's name, so tests running side by
// side in different processes don't share files. Log output is quieted in SetUp and turned back on
// in TearDown, since that setting outlasts the fixture.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetQuiet(true);
    dir_ = fs::temp_directory_path() /
           ("dm-store-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id and test name may have left, so the
    // store file does not exist yet when a test first opens it.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "progress.db").string();
  }
  void TearDown() override {
    fs::remove_all(dir_);
    log::SetQuiet(false);
  }
  // Overwrites the store file with text that lacks a database header. The write-ahead log and its
  // index go too, so no newer pages remain beside it; a ".good" copy is left in place.
  void Damage() {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << "this is not a database at all, just the remains of a bad sector";
    fs::remove(path_ + "-wal");
    fs::remove(path_ + "-shm");
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(StoreTest, ReadsTakeDefaultsAndWritesShowAtOnce) {
  auto store = KeyValueStore::Open(path_);
  EXPECT_EQ(store->openOutcome(), KeyValueStore::OpenOutcome::kCreated);
  EXPECT_EQ(store->GetInt("enableSound", 1), 1);
  EXPECT_FLOAT_EQ(store->GetFloat("FirstVision"), 0.0f);
  store->SetInt("money", 10000);
  store->SetFloat("money", 3.5f);  // the last write wins, whatever its type
  // 3.5 reads back as 4, and the default of -1 would show up if the float write had lost the key.
  EXPECT_EQ(store->GetInt("money", -1), 4) << "a real read as a whole number is the nearest one";
  EXPECT_FLOAT_EQ(store->GetFloat("money"), 3.5f);
  store->SetString("name", "机甲");
  EXPECT_EQ(store->GetString("name"), "机甲");
}

TEST_F(StoreTest, SavedValuesSurviveAReopenAndUnsavedOnesDoNot) {
  {
    auto store = KeyValueStore::Open(path_);
    store->SetInt("gunHave0", 1);
    store->SetFloat("ExtraGem", 0.75f);
    // The quote mark and semicolons come back whole only if the text is stored as data and not run
    // as SQL.
    store->SetString("quote", "it's; DROP TABLE kv; --");
    store->SetInt("gone", 5);
    ASSERT_TRUE(store->Save());
    store->DeleteKey("gone");
    store->SetInt("gunHave1", 1);
    ASSERT_TRUE(store->Save());
    // No Save follows, so leaving the block must drop this value, not write it out.
    store->SetInt("unsaved", 9);
  }
  auto store = KeyValueStore::Open(path_);
  EXPECT_EQ(store->openOutcome(), KeyValueStore::OpenOutcome::kOpened);
  EXPECT_EQ(store->GetInt("gunHave0"), 1);
  EXPECT_EQ(store->GetInt("gunHave1"), 1);
  EXPECT_FLOAT_EQ(store->GetFloat("ExtraGem"), 0.75f);
  EXPECT_EQ(store->GetString("quote"), "it's; DROP TABLE kv; --");
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_FALSE(store->HasKey("unsaved"));
}

TEST_F(StoreTest, AKilledWriterLeavesEverySavedValueIntact) {
  if (!test::kCanStartProcesses) GTEST_SKIP() << "no child process can be started here";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child stays in its loop until it is killed or calls _exit, so it never reaches the
  // fixture's TearDown and cannot delete the folder the parent is about to check.
  if (child == 0) {
    close(pipeFds[0]);
    auto store = KeyValueStore::Open(path_);
    for (int n = 1;; ++n) {
      // Three keys that must always agree with each other on disk.
      store->SetInt("a", n);
      store->SetFloat("b", static_cast<float>(n));
      store->SetString("c", std::to_string(n));
      for (int k = 0; k < 20; ++k) store->SetInt("filler" + std::to_string(k), n * k);
      if (!store->Save()) _exit(3);
      // The number is sent only after Save has succeeded, so whatever the parent reads is a round
      // already reported as saved.
      if (write(pipeFds[1], &n, sizeof n) != sizeof n) _exit(4);
    }
  }
  // With the parent's write end closed, a child that dies early makes read return 0 and fail the
  // assertion, where an open end would leave the parent waiting forever.
  close(pipeFds[1]);
  int lastSaved = 0;
  while (lastSaved < 40) {
    int n = 0;
    ASSERT_EQ(read(pipeFds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
    lastSaved = n;
  }
  usleep(1500);  // land the kill somewhere inside a later write
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Proves the child died by signal; a failed save or pipe write would have ended it with exit
  // code 3 or 4.
  ASSERT_TRUE(WIFSIGNALED(status));
  close(pipeFds[0]);

  auto store = KeyValueStore::Open(path_);
  EXPECT_EQ(store->openOutcome(), KeyValueStore::OpenOutcome::kOpened);
  int a = store->GetInt("a");
  // The child may have finished more rounds before the kill, so the count can exceed lastSaved.
  // All keys must still come from one round: if a is 42, b is 42, c is "42" and filler19 is 798.
  EXPECT_GE(a, lastSaved);
  EXPECT_FLOAT_EQ(store->GetFloat("b"), static_cast<float>(a));
  EXPECT_EQ(store->GetString("c"), std::to_string(a));
  EXPECT_EQ(store->GetInt("filler19"), a * 19);
}

TEST_F(StoreTest, ADamagedFileIsKeptAsideAndTheLastGoodCopyRestored) {
  {
    auto store = KeyValueStore::Open(path_);
    store->SetInt("money", 4321);
    ASSERT_TRUE(store->Save());
  }
  {
    auto store = KeyValueStore::Open(path_);  // a clean open refreshes the good copy
    store->SetInt("money", 5000);
    ASSERT_TRUE(store->Save());
  }
  Damage();
  auto store = KeyValueStore::Open(path_);
  EXPECT_EQ(store->openOutcome(), KeyValueStore::OpenOutcome::kRecoveredFromCopy);
  // The second open copied the file while it held 4321, before 5000 was saved, so recovery goes
  // back one session.
  EXPECT_EQ(store->GetInt("money"), 4321) << "the copy taken when the store last opened cleanly";
  ASSERT_FALSE(store->setAsidePath().empty());
  EXPECT_TRUE(fs::exists(store->setAsidePath()));
  EXPECT_NE(log::Tail(5).find(path_), std::string::npos) << "the log names the damaged file";
  store->SetInt("money", 6000);
  EXPECT_TRUE(store->Save()) << "the restored store is writable";
}

TEST_F(StoreTest, ADamagedFileWithoutACopyStartsEmptyAndKeepsTheRemains) {
  Damage();
  auto store = KeyValueStore::Open(path_);
  EXPECT_EQ(store->openOutcome(), KeyValueStore::OpenOutcome::kStartedEmpty);
  EXPECT_EQ(store->GetInt("money", 7), 7);
  EXPECT_TRUE(fs::exists(path_ + ".damaged-1"));
  store->SetInt("money", 1);
  EXPECT_TRUE(store->Save());
  // The first start already used ".damaged-1", so these second remains must take the next number.
  Damage();
  auto again = KeyValueStore::Open(path_);
  EXPECT_TRUE(fs::exists(path_ + ".damaged-2")) << "earlier remains are never overwritten";
}

TEST_F(StoreTest, AnUnusablePlaceKeepsValuesInMemoryAndSaysSavingFailed) {
  // A regular file used as a parent folder makes the path impossible even for root, which
  // permission bits alone would not stop.
  std::ofstream(dir_ / "blocker") << "a file where a folder should be";
  auto store = KeyValueStore::Open((dir_ / "blocker" / "progress.db").string());
  EXPECT_EQ(store->openOutcome(), KeyValueStore::OpenOutcome::kMemoryOnly);
  store->SetInt("money", 3);
  EXPECT_EQ(store->GetInt("money"), 3);
  EXPECT_FALSE(store->Save()) << "a save that cannot reach the disk is not reported as done";
}

}  // namespace
}  // namespace dm
