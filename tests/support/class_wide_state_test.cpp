// Every static field of the game's classes is put back between tests: named
// in ResetClassWideState, or set in a reset function of its class that
// ResetClassWideState calls. A static added without its reset would let one
// test's battle leak into the next (or crash it, through a reference into an
// engine that is gone), so this test names the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct StaticField {
  std::string header;
  std::string owner;
  std::string name;
};

// Static data members (constants aside) of the classes in the game's headers.
std::vector<StaticField> StaticFields(const fs::path& root) {
  static const std::set<std::string> kNotGame = {"platform", "tests", "bench", "tools",
                                                 "content",  "docs",  "build"};
  const std::regex owner(R"(^(?:class|struct)\s+(\w+)\b[^;]*$)");
  const std::regex field(
      R"(^\s*static\s+(?!constexpr\b|const\b|inline\s+constexpr\b)([^(;]*?)(\w+)\s*(?:=[^;]*|\{[^}]*\})?;\s*(?://.*)?$)");
  std::vector<StaticField> found;
  for (const fs::directory_entry& dir : fs::directory_iterator(root)) {
    const std::string folder = dir.path().filename().string();
    if (!dir.is_directory() || folder.front() == '.' || kNotGame.count(folder) != 0) continue;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir.path())) {
      if (e.path().extension() != ".h") continue;
      std::istringstream lines(Read(e.path()));
      std::string line, current;
      std::smatch m;
      while (std::getline(lines, line)) {
        if (std::regex_search(line, m, owner)) current = m[1];
        if (!current.empty() && std::regex_match(line, m, field)) {
          found.push_back({fs::relative(e.path(), root).string(), current, m[2]});
        }
      }
    }
  }
  return found;
}

// The bodies of Owner::Fn() for each Owner::Fn() that `reset` calls.
std::string ResetBodies(const fs::path& root, const std::string& reset, const StaticField& f) {
  const std::regex call(f.owner + R"(::(\w+)\(\);)");
  fs::path source = root / f.header;
  source.replace_extension(".cpp");
  const std::string code = Read(source);
  std::string bodies;
  for (std::sregex_iterator it(reset.begin(), reset.end(), call), end; it != end; ++it) {
    const std::string head = "void " + f.owner + "::" + (*it)[1].str() + "() {";
    const size_t from = code.find(head);
    if (from == std::string::npos) continue;
    bodies += code.substr(from, code.find("\n}", from) - from);
  }
  return bodies;
}

TEST(ClassWideState, EveryStaticFieldIsReset) {
  const fs::path root = DM_SOURCE_DIR;
  const std::string reset = Read(root / "tests/support/class_wide_state.cpp");
  ASSERT_FALSE(reset.empty());
  const std::vector<StaticField> fields = StaticFields(root);
  bool sawGunManager = false;
  for (const StaticField& f : fields) {
    sawGunManager |= f.owner == "Gun" && f.name == "manager";
    if (reset.find(f.owner + "::" + f.name + " =") != std::string::npos) continue;
    const std::string bodies = ResetBodies(root, reset, f);
    EXPECT_TRUE(std::regex_search(bodies, std::regex("\\b" + f.name + " =")))
        << f.header << ": " << f.owner << "::" << f.name
        << " is not reset between tests (tests/support/class_wide_state.cpp)";
  }
  EXPECT_TRUE(sawGunManager) << "the scan no longer finds the game's static fields";
}

}  // namespace
