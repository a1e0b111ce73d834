// The test program: every test starts and ends with the game's class-wide
// state put back, so the whole program passes run as one process in any
// order, as well as one test per process under ctest. Each run gets its own
// temporary folder, so the same test run at once from two checkouts (or
// twice) never shares a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/class_wide_state.h"

namespace {

class ClassWideStateReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { dunmarch::ResetClassWideState(); }
  void OnTestEnd(const ::testing::TestInfo&) override { dunmarch::ResetClassWideState(); }
};

// A fresh folder under the system's temporary folder, made the temporary
// folder of this run and of the programs it starts.
std::filesystem::path OwnTemporaryFolder() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("dm-tests-" + std::to_string(getpid()));
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  setenv("TMPDIR", folder.c_str(), 1);
  setenv("TEST_TMPDIR", folder.c_str(), 1);
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  // Tests never open a window or a sound device.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const std::filesystem::path temporary = OwnTemporaryFolder();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ClassWideStateReset);
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(temporary, ignored);
  return status;
}
