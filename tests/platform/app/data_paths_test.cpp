// Where the game's content is found: the override, the places relative to
// the program, and the build tree only for a program run from it.
#include "platform/app/data_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace dm {
namespace {

namespace fs = std::filesystem;

// Builds a small install tree in the temporary folder and checks which content folder the search
// picks, which places it tried and how it describes the outcome. The fixture gives the search a
// program folder, a source folder and this environment variable, and each test creates the folders
// it wants found. The variable is part of the process environment, so it is cleared before and
// after each test.
constexpr const char* kVar = "DM_TEST_CONTENT_FOLDER";

class DataFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs that happen side by side out of each other's
    // folders.
    root_ = fs::temp_directory_path() /
            ("dm-paths-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "prefix/bin");
    fs::create_directories(root_ / "source/content");
    // A value inherited from the caller's shell would replace the whole search.
    unsetenv(kVar);
  }
  void TearDown() override {
    unsetenv(kVar);
    fs::remove_all(root_);
  }
  std::string Bin() const { return (root_ / "prefix/bin").string(); }
  std::string Source() const { return (root_ / "source/content").string(); }
  DataSearch Find() const { return FindDataFolderFrom(Bin(), "content", kVar, Source()); }
  fs::path root_;
};

TEST_F(DataFolders, BesideTheProgramComesFirstThenTheInstalledDataFolder) {
  struct Case {
    std::vector<const char*> made;
    const char* found;
  };
  // The first case has only the installed folder. The second has both, and the one beside the
  // program must win.
  for (const Case& c :
       {Case{{"prefix/share/dunmarch/content"}, "prefix/share/dunmarch/content"},
        Case{{"prefix/bin/content", "prefix/share/dunmarch/content"}, "prefix/bin/content"}}) {
    for (const char* m : c.made) fs::create_directories(root_ / m);
    const DataSearch s = Find();
    EXPECT_EQ(s.found, (root_ / c.found).string());
    // The place beside the program is listed as tried first even when the folder was found
    // elsewhere.
    EXPECT_EQ(s.tried.front(), (root_ / "prefix/bin/content").string());
    EXPECT_NE(s.Describe().find(s.found), std::string::npos) << s.Describe();
    EXPECT_NE(s.Describe().find("$DM_TEST_CONTENT_FOLDER unset"), std::string::npos);
    // Clears both places, so the next case starts with neither folder.
    fs::remove_all(root_ / "prefix/bin/content");
    fs::remove_all(root_ / "prefix/share");
  }
}

TEST_F(DataFolders, AProgramOutsideTheBuildTreeNeverFallsBackOnTheSourceTree) {
  const DataSearch s = Find();
  EXPECT_NE(s.found, Source());
  EXPECT_EQ(std::count(s.tried.begin(), s.tried.end(), Source()), 0);
  // Missing() is checked only when nothing was found, which leaves room for a search that also
  // looks outside the test's own tree.
  if (s.found.empty()) {
    const std::string why = s.Missing();
    EXPECT_NE(why.find((root_ / "prefix/share/dunmarch/content").string()), std::string::npos)
        << why;
    EXPECT_NE(why.find("set $DM_TEST_CONTENT_FOLDER"), std::string::npos) << why;
  }
  // The test program itself runs from the build tree, so there the source
  // tree's folder is the last resort.
  ASSERT_TRUE(InBuildTree(ExecutableFolder()));
  const DataSearch built = FindDataFolder("content", kVar, Source());
  EXPECT_EQ(built.tried.back(), Source());
}

TEST_F(DataFolders, TheOverrideIsTheOnlyPlaceLookedAtSoATypoIsAnError) {
  // This folder would be found without the override, so it shows up any fallback when the variable
  // holds a wrong path.
  fs::create_directories(root_ / "prefix/bin/content");
  const fs::path own = root_ / "mine";
  fs::create_directories(own);
  setenv(kVar, own.c_str(), 1);
  DataSearch s = Find();
  EXPECT_EQ(s.found, own.string());
  EXPECT_NE(s.Describe().find("from $DM_TEST_CONTENT_FOLDER"), std::string::npos);

  // A misspelt folder that was never created.
  setenv(kVar, (root_ / "mnie").c_str(), 1);
  s = Find();
  EXPECT_TRUE(s.found.empty()) << "not the folder beside the program";
  // One entry means that the search ended at the override.
  EXPECT_EQ(s.tried.size(), 1u);
  const std::string why = s.Missing();
  EXPECT_NE(why.find("$DM_TEST_CONTENT_FOLDER"), std::string::npos) << why;
  EXPECT_NE(why.find("mnie"), std::string::npos) << why;
  EXPECT_EQ(why.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace dm
