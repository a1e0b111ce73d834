// The content loader: every number checked against its field's type and
// range, every problem of a document reported (not just the first), unknown
// keys refused, and names between files resolved after all are read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/content/json_fields.h"
#include "tests/support/host_limits.h"

namespace dm {
namespace {

// A small reader touching every kind of field, with the caller's defaults
// left in place where a field fails.
struct Sample {
  // The defaults differ from the values in kGood (count 7 against 3, speed 1.5 against 2.5), so a
  // field left alone can be told from one that was read.
  int count = 7;
  float speed = 1.5f;
  bool on = false;
  std::string name = "default";
  std::string path;
  int mode = 0;
  std::vector<int> ids;
  glm::vec2 size{1.0f};
  std::string art;
};

// Fields are read one after another whether or not an earlier one failed, so one pass gathers all
// the problems in check.
bool ReadSample(const nlohmann::json& doc, ContentCheck& check, Sample& s) {
  JsonFields f(doc, "content/sample.json: row 2", check);
  f.Int("count", s.count, 0, 100);
  f.Float("speed", s.speed, 0.0f, 10.0f);
  f.Bool("on", s.on);
  f.String("name", s.name);
  f.Text("path", s.path);
  // Stores the position in the list, so "rough" gives 1.
  f.Choice("mode", s.mode, {"flat", "rough"});
  // 0 to 63 bounds the entries; the last 1 is the fewest entries allowed.
  f.IntArray("ids", s.ids, 0, 63, 1);
  f.Vec2("size", s.size, 0.0f, 1e6f);
  // Asking first makes the field optional. The question alone also makes "art" a known name, which
  // is how "atr" gets its suggestion in a document where Ref never runs.
  if (f.Has("art")) f.Ref("art", "picture", s.art);
  // Must come last: it reports the keys that no call above has asked for.
  f.NoOthers();
  return f.ok();
}

constexpr const char* kGood = R"({"count": 3, "speed": 2.5, "on": true, "name": "n",
  "path": "", "mode": "rough", "ids": [1, 2], "size": [2, 3]})";

// Parses with a check of its own, so the check a test counts problems in starts empty.
nlohmann::json Doc(const std::string& text) {
  ContentCheck check;
  nlohmann::json doc;
  EXPECT_TRUE(ParseJsonText(text, "content/sample.json", doc, check)) << check.Report();
  return doc;
}

TEST(JsonFields, AGoodDocumentReadsEveryField) {
  ContentCheck check;
  Sample s;
  ASSERT_TRUE(ReadSample(Doc(kGood), check, s)) << check.Report();
  EXPECT_TRUE(check.ok());
  EXPECT_EQ(s.count, 3);
  EXPECT_FLOAT_EQ(s.speed, 2.5f);
  EXPECT_EQ(s.mode, 1);
  EXPECT_EQ(s.ids, (std::vector<int>{1, 2}));
  EXPECT_EQ(s.size, glm::vec2(2, 3));
}

TEST(JsonFields, EachBrokenFieldIsNamedAndKeepsItsDefault) {
  struct Case {
    const char* key;
    const char* value;  // JSON text replacing the good value
    const char* expected;
  };
  // The large counts must be compared before they are narrowed: 4294967299 is 2^32 + 3 and would
  // wrap to a valid 3 in 32 bits, and the low 32 bits of -9223372036854775808 are 0, also in
  // range. 1e308 and -1e39 fit a double but not a float, so they get a message apart from the
  // plain range one that 11 gets.
  const Case cases[] = {
      {"count", "18446744073709551615",
       "row 2, field \"count\": must be from 0 to 100 (got 18446744073709551615)"},
      {"count", "-9223372036854775808", "field \"count\": must be from 0 to 100"},
      {"count", "4294967299", "field \"count\": must be from 0 to 100 (got 4294967299)"},
      {"count", "2.5", "field \"count\": must be a whole number (got 2.5)"},
      {"count", "\"3\"", "field \"count\": must be a whole number (got \"3\")"},
      {"speed", "1e308", "field \"speed\": is too large for this field (got 1e+308)"},
      {"speed", "-1e39", "field \"speed\": is too large"},
      {"speed", "11", "field \"speed\": must be from 0 to 10 (got 11)"},
      {"speed", "null", "field \"speed\": must be a number (got null)"},
      {"on", "1", "field \"on\": must be true or false (got 1)"},
      {"name", "\"\"", "field \"name\": must be a non-empty text"},
      {"path", "7", "field \"path\": must be a text (got 7)"},
      {"mode", "\"bumpy\"", "field \"mode\": must be one of \"flat\", \"rough\" (got \"bumpy\")"},
      {"ids", "[]", "field \"ids\": must hold at least 1 entry (got 0)"},
      {"ids", "[1, 64]", "field \"ids\": entry 1 must be from 0 to 63 (got 64)"},
      {"ids", "{}", "field \"ids\": must be a list"},
      {"size", "[1, 2, 3]", "field \"size\": must hold 2 entries (got 3)"},
      {"size", "[1, 1e300]", "field \"size\": entry 1 is too large"},
  };
  for (const Case& c : cases) {
    nlohmann::json doc = Doc(kGood);
    doc[c.key] = nlohmann::json::parse(c.value);
    ContentCheck check;
    Sample s;
    EXPECT_FALSE(ReadSample(doc, check, s)) << c.key << " = " << c.value;
    // Exactly one: a value of the wrong type must not draw a range message as well, and the other
    // fields must still read cleanly.
    ASSERT_EQ(check.problems().size(), 1u) << c.key << " = " << c.value << "\n" << check.Report();
    EXPECT_NE(check.problems()[0].find(c.expected), std::string::npos)
        << c.key << " = " << c.value << "\n"
        << check.problems()[0];
    // The field that failed keeps the caller's default.
    const Sample defaults;
    const std::string key = c.key;
    // Each line reads as "if this is the key, then": it passes at once for cases about another
    // field.
    EXPECT_TRUE(key != "count" || s.count == defaults.count) << c.value;
    EXPECT_TRUE(key != "speed" || s.speed == defaults.speed) << c.value;
    // A list is taken whole or not at all. In [1, 64] the first entry is valid, yet ids must stay
    // empty.
    EXPECT_TRUE(key != "ids" || s.ids.empty()) << c.value;
    EXPECT_TRUE(key != "size" || s.size == defaults.size) << c.value;
  }
}

TEST(JsonFields, EveryProblemOfADocumentIsReported) {
  nlohmann::json doc = Doc(kGood);
  doc.erase("name");
  doc["count"] = -1;
  doc["pivit"] = 1;      // close to no field of this reader
  doc["spede"] = 1;      // misspelt, and "speed" is present
  doc["atr"] = "p.png";  // misspelt optional field
  ContentCheck check;
  Sample s;
  EXPECT_FALSE(ReadSample(doc, check, s));
  const std::string report = check.Report();
  EXPECT_NE(report.find("5 problems in the content:"), std::string::npos) << report;
  // The line break ending two of the fragments proves that no suggestion follows: "pivit"
  // resembles nothing, and "speed" is already present, so "spede" cannot stand for it.
  for (const char* fragment :
       {"field \"name\": missing", "field \"count\": must be from 0 to 100 (got -1)",
        "field \"pivit\": is not a known field\n", "field \"spede\": is not a known field\n",
        "field \"atr\": is not a known field (did you mean \"art\"?)"}) {
    // The added line break lets those fragments match on the report's last line too.
    EXPECT_NE((report + "\n").find(fragment), std::string::npos) << fragment << "\n" << report;
  }
}

TEST(JsonFields, ARowThatIsNotAnObjectIsOneProblem) {
  ContentCheck check;
  Sample s;
  EXPECT_FALSE(ReadSample(nlohmann::json::array({1, 2}), check, s));
  // One problem for the row, not a further "missing" for each field it cannot hold.
  ASSERT_EQ(check.problems().size(), 1u) << check.Report();
  EXPECT_EQ(check.problems()[0], "content/sample.json: row 2: must be an object (got [1,2])");
}

TEST(JsonFields, DocumentsThatCannotBeParsedAreReportedNotThrown) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // 1e400 is beyond even a double, so it fails in the parser, before any field is read, and the
  // message has to find the line and key itself. The byte \xff never occurs in UTF-8. Keys must be
  // unique within one object only: the inner "b" is the error, while the outer "b" is a different
  // key.
  const Case cases[] = {
      {"{\n  \"name\": \"x\",\n  \"speed\": 1e400\n}",
       "content/sample.json: line 3, field \"speed\": the number 1e400 is too large to read"},
      {R"({"speed": )", "content/sample.json: not valid JSON"},
      {"[1, 2]", "content/sample.json: the top level must be an object"},
      {"{\"a\": \"\xff\"}", "content/sample.json: not valid JSON"},
      {R"({"a": {"b": 1, "b": 2}, "b": 3})",
       "content/sample.json: the key \"b\" appears twice in one object"},
  };
  for (const Case& c : cases) {
    ContentCheck check;
    nlohmann::json doc;
    EXPECT_FALSE(ParseJsonText(c.text, "content/sample.json", doc, check)) << c.text;
    ASSERT_EQ(check.problems().size(), 1u) << c.text << "\n" << check.Report();
    EXPECT_NE(check.problems()[0].find(c.expected), std::string::npos) << check.problems()[0];
  }
}

TEST(JsonFields, FilesThatCannotBeOpenedOrThrowInTheirReaderAreReported) {
  ContentCheck check;
  const std::string path = ::testing::TempDir() + "/json_fields_sample.json";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // file is read below.
  std::ofstream(path) << R"({"list": [1]})";
  // This reader would accept anything, so the false can only come from the failed open.
  EXPECT_FALSE(ReadContentFile(path + ".absent", "content/absent.json", check,
                               [](const nlohmann::json&) { return true; }));
  // A reader that slips (here: at() past the end) must not take the game down.
  EXPECT_FALSE(ReadContentFile(path, "content/sample.json", check,
                               [](const nlohmann::json& d) { return d.at("list").at(3) == 1; }));
  // Both calls add to the same check, and the problems stand in the order of the calls. They name
  // the content file, not the path on disk.
  ASSERT_EQ(check.problems().size(), 2u) << check.Report();
  EXPECT_NE(check.problems()[0].find("content/absent.json: cannot open the file"),
            std::string::npos);
  EXPECT_NE(check.problems()[1].find("content/sample.json: could not be read"), std::string::npos);
}

// A content name with something other than a small plain file behind it is
// one clear problem, read without waiting (a pipe) or without end (a device).
TEST(JsonFields, OnlySmallPlainFilesAreRead) {
  const std::string dir = ::testing::TempDir() + "/json_fields_not_plain";
  // Clears what an interrupted run may have left; mkfifo fails if the name already exists.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/folder.json");
  std::ofstream(dir + "/huge.json")
      << "{\"a\": \"" << std::string(kMaxContentFileBytes, 'x') << "\"}";
  // The text around the x's is 9 bytes, 7 before and 2 after. This file is therefore exactly at
  // the limit and must be read, while huge.json is 9 bytes over it.
  std::ofstream(dir + "/limit.json")
      << "{\"a\": \"" << std::string(kMaxContentFileBytes - 9, 'x') << "\"}";
  struct Case {
    std::string path;
    const char* expected;  // null: read
  };
  std::vector<Case> cases = {
      {dir + "/folder.json", "is a folder, not a content file"},
      {"/dev/zero", "is not a plain file (a pipe or a device?)"},
      {dir + "/huge.json", "is larger than 4 MiB"},
      {dir + "/limit.json", nullptr},
  };
  // Opening a pipe for reading normally waits for a writer, and none comes here, so the kind of
  // file has to be checked first or the test would hang.
  if (test::kCanMakePipes) {
    ASSERT_EQ(::mkfifo((dir + "/pipe.json").c_str(), 0600), 0);
    cases.push_back({dir + "/pipe.json", "is not a plain file (a pipe or a device?)"});
  }
  for (const Case& c : cases) {
    ContentCheck check;
    nlohmann::json doc;
    const bool read = LoadJsonFile(c.path, "content/sample.json", doc, check);
    EXPECT_EQ(read, c.expected == nullptr) << c.path << "\n" << check.Report();
    if (c.expected == nullptr) continue;
    ASSERT_EQ(check.problems().size(), 1u) << c.path << "\n" << check.Report();
    // rfind from position 0 can match only at the start, so this asks whether the message begins
    // with the content name.
    EXPECT_EQ(check.problems()[0].rfind("content/sample.json: ", 0), 0u) << check.problems()[0];
    EXPECT_NE(check.problems()[0].find(c.expected), std::string::npos) << check.problems()[0];
  }
  std::filesystem::remove_all(dir);
}

TEST(ContentCheck, UsesAreResolvedAfterEveryFileIsRead) {
  ContentCheck check;
  nlohmann::json doc = Doc(kGood);
  doc["art"] = "ui/jump";
  Sample s;
  // An unknown name is only noted at this point, together with its place, because a file read
  // later may still define it.
  ReadSample(doc, check, s);  // used before any file defines it
  doc["art"] = "ui/jupm";
  ReadSample(doc, check, s);
  check.Define("picture", "ui/jump");
  check.Define("picture", "ui/fire", "content/ui/hud.json: pictures row 4");
  check.Define("picture", "ui/fire", "content/ui/hud.json: pictures row 9");
  // The second "ui/fire" is reported at once, by Define. The misspelt "ui/jupm" is not a problem
  // yet.
  EXPECT_EQ(check.problems().size(), 1u) << check.Report();
  check.ResolveUses();
  ASSERT_EQ(check.problems().size(), 2u) << check.Report();
  EXPECT_EQ(check.problems()[0],
            "content/ui/hud.json: pictures row 9: a second picture called \"ui/fire\"");
  // The known names come sorted and once each, though "ui/jump" was defined first and "ui/fire"
  // twice. The first use, "ui/jump", resolves without a word even though its definition came after
  // it.
  EXPECT_EQ(check.problems()[1],
            "content/sample.json: row 2, field \"art\": no picture called \"ui/jupm\" (known: "
            "ui/fire, ui/jump)");
}

}  // namespace
}  // namespace dm
