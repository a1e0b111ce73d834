#pragma once
// The layout of a menu screen, read from content/screens/<screen>.json:
// named groups (panels shown and hidden as one), pictures and texts placed by
// screen fractions plus a pixel inset, each in a group. A picture's art may
// differ by language (two names, English first) and may have a pressed face.
// What is particular to one screen sits in its "settings" object, which the
// screen's builder reads.
//
// A layout made for a design screen ("designScreen", say 1280 x 720) grows
// and shrinks as one with the window, as the battle HUD does (LayoutScale),
// so the designer lays a screen out once for every window size. Each text
// may name the picture it must fit inside ("panel"; a button's caption
// fits its button), which the screens' fit tests measure.
//
// Building makes one object per group, picture and text, in the current
// language, and keeps them by id for the builder to wire.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "controls/control_device.h"
#include "platform/render/texture.h"
#include "platform/ui/rect.h"

namespace dm {
class ContentCheck;
class Engine;
class GameObject;
class ScreenPicture;
class ScreenText;
}  // namespace dm

namespace dunmarch {

struct ScreenGroup {
  std::string id;
  std::string parent;  // "" for the screen's root
  bool shown = true;
};

struct ScreenPictureEntry {
  std::string id;
  std::string group;
  std::array<std::string, 2> art;      // by language; "" = an invisible hit area
  std::array<std::string, 2> pressed;  // by language; "" = no pressed face
  glm::vec2 at{0.0f};
  dm::Rect inset;
  float depth = 5.0f;  // larger is farther
  glm::vec4 color{0.5f};
  bool covers = false;  // a backdrop: grows to cover the whole window
  bool shown = true;
};

struct ScreenTextEntry {
  std::string id;
  std::string group;  // a group, or a picture the text is a caption of
  std::array<std::string, 2> text;
  bool worded = false;  // words for each device in `words` ("Tap", "Click", "Press")
  ByDevice<std::string> words;
  glm::vec2 at{0.0f};
  glm::vec2 offset{0.0f};
  int anchor = 4;  // middle-center
  int size = 24;
  int wrap = 0;       // pixels; 0 keeps one line
  std::string panel;  // the picture the text must fit inside ("" = the screen)
  bool bold = false;
  glm::vec4 color{1.0f};
  float depth = 1.0f;
  bool shown = true;
};

struct ScreenLayout {
  std::string path;
  glm::vec2 designScreen{0.0f};  // zero keeps the insets in window pixels
  float minTouchPixels = 44.0f;  // no button takes touches on less than this
  std::vector<ScreenGroup> groups;
  std::vector<ScreenPictureEntry> pictures;
  std::vector<ScreenTextEntry> texts;
  nlohmann::json settings = nlohmann::json::object();

  // Every problem goes to `check`; false when the file has any.
  static bool Load(const std::string& path, const std::string& shownName, ScreenLayout& out,
                   dm::ContentCheck& check);
  static bool FromJson(const nlohmann::json& doc, const std::string& shownName, ScreenLayout& out,
                       dm::ContentCheck& check);
};

// The objects of one built screen, by layout id.
class BuiltScreen {
 public:
  BuiltScreen(dm::Engine& engine, const ScreenLayout& layout);

  dm::GameObject& root() { return *root_; }
  const glm::vec2& designScreen() const { return designScreen_; }
  dm::GameObject* Group(const std::string& id) const;
  dm::ScreenPicture* Picture(const std::string& id) const;
  dm::ScreenText* Text(const std::string& id) const;
  // Art by name under the art folder ("menu/btn_wide"); null for "".
  dm::TexturePtr Art(const std::string& name) const;
  // The art of the current language from a pair.
  dm::TexturePtr Art(const std::array<std::string, 2>& byLanguage) const;

 private:
  void MakeGroups(const ScreenLayout& layout);
  void MakePicture(const ScreenPictureEntry& entry);
  void MakeText(const ScreenTextEntry& entry);
  dm::GameObject* ParentFor(const std::string& group);

  dm::Engine& engine_;
  glm::vec2 designScreen_{0.0f};
  dm::GameObject* root_ = nullptr;
  std::map<std::string, dm::GameObject*> groups_;
  std::map<std::string, dm::ScreenPicture*> pictures_;
  std::map<std::string, dm::ScreenText*> texts_;
};

}  // namespace dunmarch
