#pragma once
// The battle HUD's layout, read from content/ui/battle_hud.json: every
// picture and text of both control sets, the top bar, the weapon panel and
// the pause window, placed by screen fractions plus a pixel inset so the
// layout keeps to its corners as the window changes. Pictures name their art
// under the art folder's "ui/"; a picture without art is an invisible hit area.
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include <nlohmann/json.hpp>

#include "controls/control_device.h"
#include "platform/content/content_check.h"
#include "platform/ui/rect.h"

namespace dunmarch {

struct HudPicture {
  std::string id;
  std::string group;
  std::string art;      // normal face ("" = invisible)
  std::string pressed;  // pressed face ("" = none)
  glm::vec2 at{0.0f};   // screen fractions
  dm::Rect inset;       // pixels from `at`
  float depth = 5.0f;   // larger is farther
  glm::vec4 color{0.5f};
};

struct HudText {
  std::string id;
  std::string group;
  std::array<std::string, 2> text;  // English, Chinese
  bool worded = false;              // words for each device in `words`
  ByDevice<std::string> words;
  glm::vec2 at{0.0f};
  glm::vec2 offset{0.0f};
  std::string anchor = "middle-center";
  int size = 24;
  bool bold = false;
  glm::vec4 color{1.0f};
  float depth = 1.0f;
  std::string panel;  // the picture the text must fit inside ("" = the screen)
};

struct HudWeaponSlot {
  int slot = 0;
  glm::vec2 at{0.0f};
  dm::Rect inset;
  std::string icon;      // shown on the weapon button while held
  std::string selected;  // its pressed face
  std::string locked;    // the panel's face while the weapon is not owned
};

struct BattleHudLayout {
  static constexpr const char* kGroups[] = {"set0",   "set1",   "set2", "hud",
                                            "panel",  "pause",  "exit", "revive",
                                            "giveUp", "result", "help", "loading"};
  // The pictures and texts the HUD builder looks up by id: a layout without
  // one of them is refused, or a control would silently be missing.
  static constexpr const char* kNeededPictures[] = {
      "ammoBar",    "changeWeaponBut", "changeWeaponBut1", "exitBut",
      "exitNoBut",  "exitYesBut",      "fireBut",          "firePad",
      "firePadBig", "giveUpBut",       "helpShower",       "hpBar",
      "jumpBut",    "jumpBut1",        "leftBut",          "leftButLarger",
      "movePad",    "pauseBut",        "progressPanel",    "resumeBut",
      "reviveBut",  "reviveCloseBut",  "rightBut",         "rightButLarger",
      "shieldBar",  "shieldRect",      "weaponInHandIcon", "giveUpYesBut",
      "giveUpNoBut"};
  static constexpr const char* kNeededTexts[] = {
      "goalKill",     "goalRun",  "goalSurv",         "goalEndless",       "bulletCountText",
      "progressText", "winTitle", "weaponInHandName", "weaponInHandRounds"};

  // The window size the pixel insets are laid out for; the HUD scales as one
  // from it with the window (LayoutScale).
  glm::vec2 designScreen{1280.0f, 720.0f};
  // Hit areas of controls never shrink below this many pixels a side.
  float minTouchPixels = 44.0f;
  std::vector<HudPicture> pictures;
  std::vector<HudText> texts;
  std::vector<HudWeaponSlot> weaponSlots;
  glm::vec2 panelStart{0.0f};  // where the panel's buttons fly out from
  dm::Rect ammoBarInset;       // the ammo bar of each panel button, from the button
  glm::vec4 shieldRectColor1{0.5f};
  glm::vec4 shieldRectColor2{0.5f};
  // The first battle's two help pages: art names per device and language.
  ByDevice<std::string> helpPage1;
  ByDevice<std::string> helpPage2;

  const HudPicture* Picture(const std::string& id) const;
  const HudText* Text(const std::string& id) const;

  // False after reporting every problem (file, row, field) to `check`.
  static bool Load(const std::string& path, BattleHudLayout& out, dm::ContentCheck& check);
  static bool FromJson(const nlohmann::json& doc, const std::string& shownName,
                       BattleHudLayout& out, dm::ContentCheck& check);
};

}  // namespace dunmarch
