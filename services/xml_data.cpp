/*
 * Keeps a small test record in an XML file, with buttons to save and load it. Saving writes the
 * same record on kLines lines; loading reads each line into its own slot of myData and checks it
 * separately, so one bad line does not spoil the others. Awake must set the folder before Start
 * runs FirstSave, and without a folder nothing is written or read.
 */
#include "services/xml_data.h"

#include <tinyxml2.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/app/app_services.h"
#include "platform/app/atomic_file.h"
#include "platform/core/bounded_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace dunmarch {

namespace {

namespace fs = std::filesystem;

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool IsUtf8(const std::string& s) {
  size_t at = 0;
  while (at < s.size()) {
    const auto b = static_cast<unsigned char>(s[at]);
    size_t more = 0;
    unsigned code = 0;
    if (b < 0x80) {
      ++at;
      continue;
    }
    // The lead byte gives the length. C0 and C1 are left out because they could only start
    // overlong forms of ASCII, so two-byte codes need no range check below.
    if (b >= 0xC2 && b <= 0xDF) {
      more = 1;
      code = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      more = 2;
      code = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
      more = 3;
      code = b & 0x07u;
    } else {
      return false;
    }
    // The last continuation byte sits at index at + more; a sequence cut off by the end of the
    // text fails here, before it is read.
    if (at + more >= s.size()) return false;
    for (size_t k = 1; k <= more; ++k) {
      const auto c = static_cast<unsigned char>(s[at + k]);
      if ((c & 0xC0u) != 0x80u) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
      code = (code << 6) | (c & 0x3Fu);
    }
    // E0 80 80 decodes to 0 and is refused as overlong; ED A0 80 gives D800, a surrogate.
    if ((more == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (more == 3 && (code < 0x10000 || code > 0x10FFFF)))
      return false;
    at += more + 1;
  }
  return true;
}

// GetText returns null for an element without text, and a std::string must not be built from null.
// An empty saved string so reads back as empty.
const char* ChildText(const tinyxml2::XMLElement* e) {
  const char* t = e->GetText();
  return t != nullptr ? t : "";
}

// The whole text must be one number: an empty text or "1.5x" fails and leaves out unchanged. errno
// is cleared first because strtof sets it on a range error but does not reset it on success.
bool ReadFloat(const char* text, float& out) {
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(text, &end);
  if (end == text || *end != '\0' || errno == ERANGE) return false;
  out = v;
  return true;
}

// Same rules as ReadFloat. Where long is wider than int, strtol accepts values that int cannot
// hold, hence the extra limits.
bool ReadInt(const char* text, int& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

// Seven significant digits hide the noise of widening to double: 1.23f is written as 1.23, not
// 1.2300000190734863.
std::string NumberText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

}  // namespace

void XML::Awake() {
  _FileLocation = engine().app().persistentDataPath();
}

void XML::Start() {
  FirstSave();
}

void XML::OnGUI() {
  dm::Gui& gui = engine().Get<dm::Gui>();
  gui.skin() = guiSkin;
  if (gui.Button(kSaveRect, "save")) Save("Test1", "测试2", 1.23f, 50);
  if (gui.Button(kLoadRect, "load")) {
    Load();
    ShowData = 1;
  }
  // ShowData stays 1 after a load, so the labels are drawn in later calls too. The first record is
  // shown in full, then one field from each of the next four, which makes differing lines visible.
  // A load that failed shows the old values.
  if (ShowData == 1) {
    const TestData& first = myData[0]._iUser;
    gui.Label(dm::Rect{10, 210, 50, 25}, first.Test1);
    gui.Label(dm::Rect{60, 210, 50, 25}, first.Test2);
    gui.Label(dm::Rect{110, 210, 50, 25}, NumberText(first.Test3));
    gui.Label(dm::Rect{160, 210, 50, 25}, std::to_string(first.Test4));
    gui.Label(dm::Rect{10, 235, 50, 25}, myData[1]._iUser.Test1);
    gui.Label(dm::Rect{60, 260, 50, 25}, myData[2]._iUser.Test2);
    gui.Label(dm::Rect{110, 285, 50, 25}, NumberText(myData[3]._iUser.Test3));
    gui.Label(dm::Rect{160, 310, 50, 25}, std::to_string(myData[4]._iUser.Test4));
  }
  gui.Label(kStatusRect, X);
}

// Writes a placeholder record only when no file exists, so data from an earlier run is kept.
void XML::FirstSave() {
  tempData._iUser = TestData{"?", "?", 0.0f, 0};
  if (_FileLocation.empty()) {
    dm::log::Warn("XML test file: no data folder, nothing written");
    return;
  }
  std::error_code ec;
  if (fs::exists(Path(), ec)) {
    X = "Saved";
    return;
  }
  if (WriteRecord("first save")) X = "FSave";
}

void XML::Save(const std::string& sc1, const std::string& sc2, float sc3, int sc4) {
  tempData._iUser = TestData{sc1, sc2, sc3, sc4};
  if (_FileLocation.empty()) {
    dm::log::Warn("XML test file: no data folder, nothing written");
    return;
  }
  // The status label changes only once the file is written; after a failure it keeps its former
  // text.
  if (WriteRecord("save")) X = "Saved";
}

// Serializes tempData, which the caller must fill first, and replaces the file in one step.
// Returns false, with the error logged, if that fails.
bool XML::WriteRecord(const char* what) {
  _data = SerializeObject(tempData);
  std::string text;
  for (i = 0; i < kLines; ++i) text += _data + "\n";
  std::string error;
  if (!dm::WriteFileAtomically(Path(), text, error)) {
    dm::log::Error(std::string("XML test file ") + what + " failed: " + dm::log::Printable(error));
    return false;
  }
  return true;
}

// Reads up to kLines lines and gathers the problems into one warning. Lines after a bad one are
// still read.
void XML::Load() {
  if (_FileLocation.empty()) return;
  const std::string shown = dm::log::Printable(Path());
  // Ten lines of a record each: a file larger than that is not read at all.
  const dm::BoundedFile file =
      dm::ReadBoundedFile(Path(), kLines * (kMaxLineBytes + 2), "an XML test file");
  if (file.result == dm::BoundedFile::Result::kMissing) return;  // nothing saved yet
  if (!file.ok()) {
    dm::log::Warn(shown + " " + file.why + "; nothing read");
    return;
  }
  std::vector<std::string> problems;
  int read = 0;
  size_t at = 0;
  for (i = 0; i < kLines && at < file.text.size(); ++i) {
    // A last line without a newline makes find return npos; min turns that into the end of the
    // text. Then at passes the size and the loop stops.
    const size_t end = std::min(file.text.find('\n', at), file.text.size());
    std::string line = file.text.substr(at, end - at);
    at = end + 1;
    // Bad lines count too, so the check after the loop reports only lines that are absent; an
    // empty file gives 0.
    ++read;
    const bool tooLong = line.size() > kMaxLineBytes;
    // Lets files with CRLF line ends load as well.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = "line " + std::to_string(i + 1);
    if (tooLong) {
      problems.push_back(where + " is longer than " + std::to_string(kMaxLineBytes) + " bytes");
      continue;
    }
    if (!IsUtf8(line)) {
      problems.push_back(where + " is not UTF-8");
      continue;
    }
    _data = line;
    if (!DeserializeObject(_data, myData[static_cast<size_t>(i)])) {
      problems.push_back(where + " is not a UserData record");
    }
  }
  if (read < kLines) {
    problems.push_back("only " + std::to_string(read) + " of " + std::to_string(kLines) + " lines");
  }
  if (problems.empty()) return;
  std::string message = "XML test file " + shown + ": ";
  for (size_t k = 0; k < problems.size(); ++k) message += (k > 0 ? "; " : "") + problems[k];
  dm::log::Warn(message + " (those entries keep their old values)");
}

// Compact printing puts no line breaks between the elements, which Load relies on as it takes one
// line per record. PushText escapes markup characters in the two strings.
std::string XML::SerializeObject(const UserData& pObject) {
  tinyxml2::XMLPrinter printer(nullptr, /*compact=*/true);
  printer.OpenElement("UserData", true);
  printer.OpenElement("_iUser", true);
  const TestData& d = pObject._iUser;
  printer.OpenElement("Test1", true);
  printer.PushText(d.Test1.c_str());
  printer.CloseElement(true);
  printer.OpenElement("Test2", true);
  printer.PushText(d.Test2.c_str());
  printer.CloseElement(true);
  printer.OpenElement("Test3", true);
  printer.PushText(NumberText(d.Test3).c_str());
  printer.CloseElement(true);
  printer.OpenElement("Test4", true);
  printer.PushText(d.Test4);
  printer.CloseElement(true);
  printer.CloseElement(true);
  printer.CloseElement(true);
  const std::string text = printer.CStr();
  return UTF8ByteArrayToString(std::vector<unsigned char>(text.begin(), text.end()));
}

// Needs the root, the inner element and all four fields, in any order among themselves; other
// elements are ignored.
bool XML::DeserializeObject(const std::string& pXmlizedString, UserData& out) {
  const std::vector<unsigned char> bytes = StringToUTF8ByteArray(pXmlizedString);
  // Runs of spaces inside Test1 and Test2 are kept, not folded into one.
  tinyxml2::XMLDocument doc(/*processEntities=*/true, tinyxml2::PRESERVE_WHITESPACE);
  if (doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size()) != tinyxml2::XML_SUCCESS)
    return false;
  const tinyxml2::XMLElement* root = doc.RootElement();
  if (root == nullptr || std::string(root->Name()) != "UserData") return false;
  const tinyxml2::XMLElement* user = root->FirstChildElement("_iUser");
  if (user == nullptr) return false;
  const tinyxml2::XMLElement* t1 = user->FirstChildElement("Test1");
  const tinyxml2::XMLElement* t2 = user->FirstChildElement("Test2");
  const tinyxml2::XMLElement* t3 = user->FirstChildElement("Test3");
  const tinyxml2::XMLElement* t4 = user->FirstChildElement("Test4");
  if (t1 == nullptr || t2 == nullptr || t3 == nullptr || t4 == nullptr) return false;
  TestData d;
  d.Test1 = ChildText(t1);
  d.Test2 = ChildText(t2);
  if (!ReadFloat(ChildText(t3), d.Test3) || !ReadInt(ChildText(t4), d.Test4)) return false;
  // Assigned only after both numbers have parsed, so a failed record leaves out as it was.
  out._iUser = d;
  return true;
}

// Both helpers copy bytes unchanged and check no encoding; Load runs IsUtf8 before it parses a
// line.
std::string XML::UTF8ByteArrayToString(const std::vector<unsigned char>& characters) {
  return std::string(characters.begin(), characters.end());
}

std::vector<unsigned char> XML::StringToUTF8ByteArray(const std::string& pXmlString) {
  return std::vector<unsigned char>(pXmlString.begin(), pXmlString.end());
}

}  // namespace dunmarch
