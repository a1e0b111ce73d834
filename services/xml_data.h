#pragma once
// A developer check of the data folder: a small record written to an XML
// file of ten identical lines, read back line by line, and both shown on a
// test panel. The game's progress does not live here (that is the store).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/gui.h"
#include "platform/ui/rect.h"

namespace dunmarch {

struct TestData {
  std::string Test1;
  std::string Test2;
  float Test3 = 0.0f;
  int Test4 = 0;

  bool operator==(const TestData&) const = default;
};

struct UserData {
  TestData _iUser;

  bool operator==(const UserData&) const = default;
};

class XML : public dm::Component {
 public:
  static constexpr int kLines = 10;
  // A record line is a few dozen bytes; anything far longer is not ours.
  static constexpr size_t kMaxLineBytes = 4096;

  static constexpr dm::Rect kSaveRect{10, 160, 150, 50};
  static constexpr dm::Rect kLoadRect{160, 160, 150, 50};
  static constexpr dm::Rect kStatusRect{170, 170, 150, 50};

  std::string X = "NONE";
  std::string c1;
  std::string c2;
  float c3 = 0.0f;
  int c4 = 0;
  std::string _FileLocation;
  std::string _FileName = "TestData.xml";
  std::string _data;
  std::vector<UserData> myData = std::vector<UserData>(kLines);
  UserData tempData;
  int i = 0;
  int ShowData = 0;
  // No open writer is kept: every write goes whole to a temporary file that
  // is then renamed over the old one, so a kill never leaves half a file.
  dm::GuiSkin guiSkin;

  void Awake() override;
  void Start() override;
  void OnGUI() override;

  void FirstSave();
  void Save(const std::string& sc1, const std::string& sc2, float sc3, int sc4);
  void Load();

  std::string Path() const { return _FileLocation + "/" + _FileName; }

  static std::string SerializeObject(const UserData& pObject);
  // False when the text is not one UserData record; `out` is then untouched.
  static bool DeserializeObject(const std::string& pXmlizedString, UserData& out);
  static std::string UTF8ByteArrayToString(const std::vector<unsigned char>& characters);
  static std::vector<unsigned char> StringToUTF8ByteArray(const std::string& pXmlString);

 private:
  bool WriteRecord(const char* what);
};

}  // namespace dunmarch
