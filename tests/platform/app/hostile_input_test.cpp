// Hostile command lines, replay files and write targets: each is one line
// naming the problem, exit status 2 before the game starts, and nothing the
// game writes is ever left half-written.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/app/atomic_file.h"
#include "platform/app/launch_options.h"
#include "platform/app/store_notice.h"
#include "platform/core/log.h"
#include "platform/input/scripted_input.h"
#include "platform/store/kv_store.h"
#include "tests/support/run_program.h"

namespace dm {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as empty, so comparing with the expected text also catches a
// file that has gone.
std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The cast matters where char is signed: byte 0xff would be -1 there and count as below 0x20.
// Newlines pass, and so do bytes from 0x80 up, which UTF-8 text needs.
bool HasRawControlBytes(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\n') || u == 0x7f;
  });
}

// Runs the game binary and returns its exit status; `output` gets what it
// printed.
int RunBinary(const std::vector<std::string>& args, std::string* output = nullptr) {
  const ProgramRun run = RunProgram(DM_GAME_BINARY, args);
  if (output) *output = run.output;
  return run.status;
}

class Hostile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The quiet setting outlives the test object, so TearDown has to switch it back for the tests
    // that run after this one.
    log::SetQuiet(true);
    dir_ = fs::temp_directory_path() /
           ("dm-hostile-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    log::SetQuiet(false);
  }
  fs::path dir_;
};

TEST(LaunchOptions, AFlagsValueIsNeverAnotherFlagAndOddBytesAreEscaped) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // In the first case "--frames" must not be taken as a folder name. The cases with escape bytes
  // expect them spelled out as text, so that an error message can't send commands to the terminal
  // that shows it.
  for (const Case& c :
       {Case{{"--data-dir", "--frames", "5"}, "the option \"--frames\""},
        Case{{"--scene", "--headless"}, "--scene needs a value"},
        Case{{"--replay", "-h"}, "--replay needs a value"},
        Case{{"--screenshot", ""}, "--screenshot"}, Case{{"--replay", ""}, "--replay"},
        Case{{"--fly\x1b[2J\x07"}, "--fly\\x1b[2J\\x07"},
        Case{{"--size", "\xff\xfe"}, "\\xff\\xfe"}}) {
    std::string error;
    EXPECT_FALSE(ParseLaunchOptions(c.args, error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_FALSE(HasRawControlBytes(error)) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  std::string error;
  // Only bytes that don't form UTF-8, like \xff\xfe above, are escaped or refused. Text in another
  // script has to go through.
  EXPECT_TRUE(ParseLaunchOptions({"--data-dir", "机甲-data"}, error)) << "UTF-8 is a fine name";
}

TEST_F(Hostile, ReplaysAreReadOnlyFromPlainFilesOfBoundedSize) {
  const fs::path fifo = dir_ / "pipe";
  // Nobody writes to this pipe. A plain open for reading would wait forever, so a loader that
  // doesn't look at the file's type first hangs here instead of failing.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path large = dir_ / "large.txt";
  {
    std::ofstream out(large);
    std::string comment(1023, '#');
    // Each line is 1023 characters and a newline, 1024 bytes in all. The <= writes one line more
    // than fits in the limit, so the file is too large whether or not the limit is a multiple of
    // 1024.
    for (size_t i = 0; i <= ScriptedInput::kMaxFileBytes / 1024; ++i) out << comment << '\n';
  }
  const fs::path binary = dir_ / "binary.txt";
  std::ofstream(binary, std::ios::binary) << "3 \x1b]0;pwned\x07 1 2\n";
  struct Case {
    std::string path;
    const char* mentions;
  };
  // /dev/zero never ends, so a size check alone would not stop the read. It has to be turned away
  // by its type.
  for (const Case& c :
       {Case{dir_.string(), "is a folder"}, Case{fifo.string(), "not a plain file"},
        Case{"/dev/zero", "not a plain file"}, Case{(dir_ / "none.txt").string(), "does not exist"},
        Case{large.string(), "too large"},
        Case{binary.string(), "unknown event \"\\x1b]0;pwned\\x07\""}}) {
    ScriptedInput input;
    std::string error;
    EXPECT_FALSE(input.LoadFile(c.path, error)) << c.path;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_FALSE(HasRawControlBytes(error)) << error;
  }
}

// Every bad argument stops the game before it starts: exit status 2, one
// line, and not even the data folder is made.
TEST_F(Hostile, TheGameRefusesBadArgumentsBeforeItStarts) {
  // The data folder is named but not made. If it exists after a run, the game got past its
  // argument checks.
  const std::string data = (dir_ / "data").string();
  const fs::path badReplay = dir_ / "bad.txt";
  // The first line is valid and the second has a word where the frame number belongs, so the whole
  // replay must be read before the game starts, not line by line as it plays.
  std::ofstream(badReplay) << "10 touch-down 1 100 100\nten mouse-up 1 1\n";
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The screenshot targets fail in different ways: an empty name, a place where no file can be
  // made, a folder, and a file whose folder is missing.
  const std::vector<std::vector<std::string>> cases = {
      {"--replay", badReplay.string()},
      {"--replay", (dir_ / "missing.txt").string()},
      {"--replay", dir_.string()},
      {"--replay", fifo.string()},
      {"--replay", "/dev/zero"},
      {"--screenshot", ""},
      {"--screenshot", "/proc/dunmarch.png"},
      {"--screenshot", dir_.string()},
      {"--screenshot", (dir_ / "no-such-folder" / "s.png").string()},
  };
  for (std::vector<std::string> args : cases) {
    // Five arguments go in front, so args[5] is the flag under test and args[6] its value, which
    // the messages below print.
    args.insert(args.begin(), {"--headless", "--scene", "blank", "--frames", "2"});
    args.insert(args.end(), {"--data-dir", data});
    std::string out;
    EXPECT_EQ(RunBinary(args, &out), 2) << args[6] << " " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_FALSE(fs::exists(data)) << "the game started before refusing " << args[6];
  }
  std::string out;
  // The flag after --data-dir must not become its value. Otherwise a folder called "--frames"
  // would appear in the working folder.
  EXPECT_EQ(RunBinary({"--headless", "--data-dir", "--frames", "5"}, &out), 2) << out;
  EXPECT_FALSE(fs::exists("--frames"));
}

// A tmpfs that fills up: the old screenshot stays whole and the run fails
// with one line.
TEST_F(Hostile, AScreenshotOnAFullDiskKeepsTheOldPictureAndFails) {
  const fs::path disk = dir_ / "disk";
  fs::create_directories(disk);
  // The user check comes first, so mount is tried only as root. If either fails the test is
  // skipped, as there is no small disk to fill.
  if (geteuid() != 0 || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
    GTEST_SKIP() << "a full disk needs a tmpfs mount, which needs root";
  }
  const fs::path shot = disk / "shot.png";
  std::ofstream(shot, std::ios::binary) << "an older picture";
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    std::string chunk(4096, 'x');
    // The loop ends when a write fails because the 256k are used up. The older picture was written
    // before this, so it already has its room and only the new one finds none.
    while (filler.write(chunk.data(), chunk.size())) {
    }
  }
  std::string out;
  int status = RunBinary({"--headless", "--scene", "maingame", "--frames", "2", "--data-dir",
                          (dir_ / "data").string(), "--screenshot", shot.string()},
                         &out);
  // The picture and the folder's entries are read before the unmount, since both vanish with the
  // tmpfs. The checks wait until after it, so a failed one can't leave the disk mounted.
  std::string older = Bytes(shot);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(disk)) left.push_back(e.path().filename());
  ::umount2(disk.c_str(), MNT_DETACH);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("screenshot failed"), std::string::npos) << out;
  EXPECT_EQ(older, "an older picture");
  // The two entries are shot.png and filler.
  EXPECT_EQ(left.size(), 2u) << "no temporary file is left behind";
}

TEST_F(Hostile, AtomicWritesReplaceTheWholeFileOwnerOnly) {
  const fs::path target = dir_ / "file.txt";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target.string(), "first", error)) << error;
  ASSERT_TRUE(WriteFileAtomically(target.string(), "second", error)) << error;
  EXPECT_EQ(Bytes(target), "second");
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The mask drops the bits for the file's type. What remains, 0600, is read and write for the
  // owner and nothing for the others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // One entry in the folder means that neither write left a temporary file next to the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A data folder that is a file: the game still runs its frames, says on
// screen and in the log that progress won't be kept, and exits non-zero.
TEST_F(Hostile, ADataFolderThatIsAFileStillStartsTheGame) {
  const fs::path file = dir_ / "not-a-folder";
  std::ofstream(file) << "x";
  std::string out;
  // The status is 1 and not 2 because the arguments are well formed: the game runs its three
  // frames and fails only at keeping the progress.
  EXPECT_EQ(
      RunBinary({"--headless", "--scene", "blank", "--frames", "3", "--data-dir", file.string()},
                &out),
      1)
      << out;
  EXPECT_NE(out.find("is not a folder"), std::string::npos) << out;
  EXPECT_NE(out.find("progress was not saved"), std::string::npos) << out;
  // A path below a plain file can't be opened, yet Open still has to return a store object,
  // because the notice is worked out from it.
  auto store = KeyValueStore::Open((file / "progress.db").string());
  EXPECT_NE(StoreNotice::TextFor(*store, SystemLanguage::kEnglish).find("won't be saved"),
            std::string::npos);
  EXPECT_NE(StoreNotice::TextFor(*store, SystemLanguage::kChineseSimplified), "");
  EXPECT_EQ(StoreNotice::TextFor(*KeyValueStore::InMemory(), SystemLanguage::kEnglish), "");
}

TEST_F(Hostile, TheLogFileIsNeverALinkOrAPipe) {
  const fs::path victim = dir_ / "victim";
  std::ofstream(victim) << "keep";
  // Writing through the link would change the victim, so its content is compared at the end. The
  // pipe has no reader, and a plain open for writing would wait on it.
  fs::create_symlink(victim, dir_ / "linked.log");
  ASSERT_EQ(mkfifo((dir_ / "pipe.log").c_str(), 0600), 0);
  EXPECT_FALSE(log::OpenFile((dir_ / "linked.log").string()));
  EXPECT_FALSE(log::OpenFile((dir_ / "pipe.log").string()));
  ASSERT_TRUE(log::OpenFile((dir_ / "real.log").string()));
  log::Info("a line");
  log::OpenFile("");
  EXPECT_EQ(Bytes(victim), "keep");
  struct stat st;
  ASSERT_EQ(::stat((dir_ / "real.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace dm
