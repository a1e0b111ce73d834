// The XML test file: first and later runs, a save read back with its
// Chinese text, and damaged files that must leave unreadable entries alone
// with one log line saying why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "services/xml_data.h"

namespace dunmarch {
namespace {

namespace fs = std::filesystem;

// The marker record for the damaged-file test. Its Test1 is "old", while the readable lines there
// carry "new", so Test1 alone tells whether Load replaced an entry.
const UserData kOld{TestData{"old", "旧", 9.5f, 9}};

// Builds one record as a single line of XML, without the newline. The arguments go in unescaped,
// so a caller can plant bad content, such as "fifty" where Test4 needs a whole number.
std::string Line(const char* test1, const char* test4 = "7") {
  return std::string("<UserData><_iUser><Test1>") + test1 + "</Test1><Test2>b</Test2>" +
         "<Test3>2.5</Test3><Test4>" + test4 + "</Test4></_iUser></UserData>";
}

class XmlFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dm::log::SetQuiet(true);
    // The process id and the test's name keep test processes running side by side out of each
    // other's folders.
    dir_ = fs::temp_directory_path() /
           ("dm-xml-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The engine goes before the folder, so no component is still alive when its data folder
    // disappears.
    engine_.reset();
    fs::remove_all(dir_);
    dm::log::SetQuiet(false);
  }

  // One run of the panel on `folder`: made, then its first frame.
  XML& Run(const fs::path& folder) {
    // Replacing the engine destroys the one before it, so an XML& from an earlier Run dangles
    // after this line. The folder's contents stay, which is what makes a second call a later run.
    engine_ = std::make_unique<dm::Engine>();
    dm::AppConfig config;
    config.dataFolder = folder.string();
    engine_->SetApp(std::make_unique<dm::AppServices>(config));
    XML& xml = engine_->CreateObject("XML").AddComponent<XML>();
    engine_->RunFrame(1.0f / 60.0f);
    return xml;
  }

  fs::path File() const { return dir_ / "TestData.xml"; }
  // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of the
  // statement, so the text is on disk before the next Run or Load.
  void Write(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(File(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  std::unique_ptr<dm::Engine> engine_;
};

TEST_F(XmlFile, FirstRunWritesTenPlaceholderLinesAndALaterRunWritesNothing) {
  XML& first = Run(dir_);
  EXPECT_EQ(first.X, "FSave");
  // A missing file reads as an empty string, which gives no lines and fails the count check below.
  std::istringstream lines(Read());
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    UserData read;
    ASSERT_TRUE(XML::DeserializeObject(line, read)) << line;
    EXPECT_EQ(read, (UserData{TestData{"?", "?", 0.0f, 0}}));
    ++count;
  }
  EXPECT_EQ(count, XML::kLines);

  // One valid line instead of ten, and not a placeholder, so a second run that rewrote or topped
  // up the file would show in the byte comparison.
  const std::string kept = Line("mine") + "\n";
  Write(kept);
  XML& second = Run(dir_);
  EXPECT_EQ(second.X, "Saved");
  EXPECT_EQ(Read(), kept);
}

TEST_F(XmlFile, SaveThenLoadGivesEveryRecordBackWithItsChineseText) {
  XML& xml = Run(dir_);
  xml.Save("Test1", "测试2", 1.23f, 50);
  EXPECT_EQ(xml.X, "Saved");
  // Looks at the raw bytes, because numeric character references would also read back as equal
  // records.
  EXPECT_NE(Read().find("<Test2>测试2</Test2>"), std::string::npos) << "stored as UTF-8 text";

  // A new engine and a new panel, so the records can only have come from the file.
  XML& later = Run(dir_);
  later.Load();
  for (const UserData& d : later.myData) {
    EXPECT_EQ(d, (UserData{TestData{"Test1", "测试2", 1.23f, 50}}));
  }
  // Text that needs escaping survives too.
  UserData odd{TestData{"a<b>&\"c\"", "", -0.5f, -3}};
  UserData back;
  // Checks the string conversion alone, with markup characters, an empty string and negative
  // numbers. No file is involved.
  ASSERT_TRUE(XML::DeserializeObject(XML::SerializeObject(odd), back));
  EXPECT_EQ(back, odd);
}

TEST_F(XmlFile, DamagedFilesKeepTheUnreadableEntriesAndSayWhyOnce) {
  const std::string good = Line("new") + "\n";
  auto lines = [&](int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += good;
    return s;
  };
  struct Case {
    const char* name;
    std::string text;  // empty: the file is a folder
    std::vector<int> kept;
    const char* says;
  };
  const Case cases[] = {
      {"three lines", lines(3), {3, 4, 5, 6, 7, 8, 9}, "only 3 of 10 lines"},
      {"not a UserData", good + "<Other><_iUser/></Other>\n" + lines(8), {1}, "line 2 is not a"},
      {"cut short", lines(2) + "<UserData><_iUser><Test1>x\n" + lines(7), {2}, "line 3 is not a"},
      {"bad number", lines(3) + Line("n", "fifty") + "\n" + lines(6), {3}, "line 4 is not a"},
      {"invalid UTF-8", lines(4) + Line("\xff\xfe") + "\n" + lines(5), {4}, "line 5 is not UTF-8"},
      {"a line just over 4 KiB",
       lines(5) + std::string(4097, 'z') + "\n" + lines(4),
       {5},
       "line 6 is longer"},
      {"a file larger than ten lines can be, refused before it is read",
       lines(5) + Line(std::string(100000, 'z').c_str()) + "\n" + lines(4),
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       "is larger than"},
      {"a folder", "", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XML& xml = Run(dir_);  // first save: a good file of placeholders
    // Clears the placeholder file first, since a folder cannot be created where a file of that
    // name exists.
    fs::remove_all(File());
    if (c.text.empty()) {
      fs::create_directories(File());
    } else {
      Write(c.text);
    }
    xml.myData.assign(XML::kLines, kOld);
    // Marks where this load starts in the log, so that messages from the first save and from
    // earlier cases can be cut off.
    dm::log::Info("-- load --");
    xml.Load();
    for (int k = 0; k < XML::kLines; ++k) {
      const bool kept = std::find(c.kept.begin(), c.kept.end(), k) != c.kept.end();
      EXPECT_EQ(xml.myData[static_cast<size_t>(k)]._iUser.Test1, kept ? "old" : "new")
          << "entry " << k;
    }
    // The tail must still hold the marker: without it rfind returns npos and substr throws.
    const std::string log = dm::log::Tail(10);
    const std::string after = log.substr(log.rfind("-- load --"));
    EXPECT_NE(after.find(c.says), std::string::npos) << after;
    // Equal first and last positions mean the phrase does not occur twice; the check above has
    // already made sure the reason was logged.
    EXPECT_EQ(after.find("XML test file"), after.rfind("XML test file")) << "one line: " << after;
    // With the path empty again, the next case's Run does a first save, also after the folder
    // case.
    fs::remove_all(File());
  }
}

TEST_F(XmlFile, AnUnwritableDataFolderIsLoggedAndNothingClaimsASave) {
  // SetUp creates only dir_, so this subfolder does not exist and the first save has nowhere to
  // write.
  XML& xml = Run(dir_ / "missing");
  EXPECT_EQ(xml.X, "NONE");
  EXPECT_NE(dm::log::Tail(3).find("XML test file first save failed"), std::string::npos);
  xml.Save("Test1", "测试2", 1.23f, 50);
  EXPECT_EQ(xml.X, "NONE");
  EXPECT_NE(dm::log::Tail(3).find("XML test file save failed"), std::string::npos);
  xml.Load();  // nothing there: reads nothing
  EXPECT_EQ(xml.myData[0], UserData{});
}

}  // namespace
}  // namespace dunmarch
