/*
 * Turns the HUD's JSON into a BattleHudLayout, all or nothing. Load parses the file and FromJson
 * fills a local layout: the row readers take pictures, texts and weapon slots, each row through
 * its own JsonFields, and then checks across rows look at repeated ids, panel names and the ids
 * the HUD needs. Reading goes on after a problem so that one run reports many of them to the
 * shared ContentCheck. The caller's layout is replaced only at the end, when nothing failed.
 */
#include "battle_ui/battle_hud_layout.h"

#include "platform/content/json_fields.h"

namespace dunmarch {

namespace {

constexpr float kBig = 100000.0f;
const char* const kAnchors[] = {"upper-left",  "upper-center",  "upper-right",
                                "middle-left", "middle-center", "middle-right",
                                "lower-left",  "lower-center",  "lower-right"};

// A picture under the art folder's "ui/", checked against the art there.
void UiArt(dm::JsonFields& f, const char* name, std::string& out) {
  // The "ui/" prefix goes only to the check: "a.png" is checked as "ui/a.png" but stays "a.png" in
  // `out`.
  if (f.String(name, out)) f.Use(name, "picture", "ui/" + out);
}

// Reads "inset" even when "at" failed, so both can be reported. The four numbers are x, y, width
// and height; x and y may be negative, as they are offsets from `at`. The row readers ignore the
// result and rely on f.ok().
bool ReadPlace(dm::JsonFields& f, glm::vec2& at, dm::Rect& inset) {
  glm::vec4 r{0.0f};
  const bool atRead = f.Vec2("at", at, 0.0f, 1.0f);
  if (!f.Vec4("inset", r, -kBig, kBig)) return false;
  inset = dm::Rect{r.x, r.y, r.z, r.w};
  if (inset.width < 0.0f || inset.height < 0.0f)
    return f.Fail("inset", "size must not be negative");
  return atRead;
}

void ReadGroup(dm::JsonFields& f, std::string& group) {
  int index = 0;
  if (f.Choice("group", index, BattleHudLayout::kGroups)) group = BattleHudLayout::kGroups[index];
}

bool ReadPicture(const nlohmann::json& o, const std::string& where, HudPicture& p,
                 dm::ContentCheck& check) {
  dm::JsonFields f(o, where, check);
  f.String("id", p.id);
  ReadGroup(f, p.group);
  ReadPlace(f, p.at, p.inset);
  f.Float("depth", p.depth, -kBig, kBig);
  // Optional fields are asked for with Has first; a row without them keeps the defaults of
  // HudPicture, such as no art.
  if (f.Has("art")) UiArt(f, "art", p.art);
  if (f.Has("pressed")) UiArt(f, "pressed", p.pressed);
  if (f.Has("color")) f.Vec4("color", p.color, 0.0f, 1.0f);
  f.NoOthers();
  return f.ok();
}

bool ReadText(const nlohmann::json& o, const std::string& where, HudText& t,
              dm::ContentCheck& check) {
  dm::JsonFields f(o, where, check);
  f.String("id", t.id);
  ReadGroup(f, t.group);
  t.worded = ReadWording(f, t.text, t.words);
  f.Vec2("at", t.at, 0.0f, 1.0f);
  f.Vec2("offset", t.offset, -kBig, kBig);
  int anchor = 0;
  if (f.Choice("anchor", anchor, kAnchors)) t.anchor = kAnchors[anchor];
  f.Int("size", t.size, 6, 200);
  if (f.Has("bold")) f.Bool("bold", t.bold);
  if (f.Has("color")) f.Vec4("color", t.color, 0.0f, 1.0f);
  if (f.Has("depth")) f.Float("depth", t.depth, -kBig, kBig);
  if (f.Has("panel")) f.String("panel", t.panel);
  f.NoOthers();
  return f.ok();
}

bool ReadSlot(const nlohmann::json& o, const std::string& where, HudWeaponSlot& s,
              dm::ContentCheck& check) {
  dm::JsonFields f(o, where, check);
  f.Int("slot", s.slot, 0, 31);
  ReadPlace(f, s.at, s.inset);
  UiArt(f, "icon", s.icon);
  UiArt(f, "selected", s.selected);
  UiArt(f, "locked", s.locked);
  f.NoOthers();
  return f.ok();
}

// Reads one list of rows into `out`. A null list fails, while a list with no rows gives true. Rows
// are numbered from 0 in reports.
template <typename Row, typename Reader>
bool ReadRows(dm::JsonFields& top, const char* name, Reader read, std::vector<Row>& out) {
  const nlohmann::json* rows = top.Child(name, true);
  if (rows == nullptr) return false;
  bool good = true;
  for (size_t i = 0; i < rows->size(); ++i) {
    Row row;
    // The read stands before `good` in the condition; the other way round, the first bad row would
    // keep the later ones from being read.
    good = read((*rows)[i], top.where() + ": " + name + " row " + std::to_string(i), row,
                top.check()) &&
           good;
    out.push_back(std::move(row));
  }
  return good;
}

}  // namespace

// The result points into `pictures`, so adding or removing rows can leave it dangling.
const HudPicture* BattleHudLayout::Picture(const std::string& id) const {
  for (const HudPicture& p : pictures) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

const HudText* BattleHudLayout::Text(const std::string& id) const {
  for (const HudText& t : texts) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

bool BattleHudLayout::FromJson(const nlohmann::json& doc, const std::string& shownName,
                               BattleHudLayout& out, dm::ContentCheck& check) {
  dm::JsonFields top(doc, shownName, check);
  BattleHudLayout l;
  bool good = ReadRows(top, "pictures", ReadPicture, l.pictures);
  // Here too the read comes first, so a fault in the pictures does not hide those in the texts.
  good = ReadRows(top, "texts", ReadText, l.texts) && good;
  good = ReadRows(top, "weaponSlots", ReadSlot, l.weaponSlots) && good;
  glm::vec4 bar{0.0f};
  top.Vec2("designScreen", l.designScreen, 320.0f, 8192.0f);
  top.Float("minTouchPixels", l.minTouchPixels, 8.0f, 400.0f);
  top.Vec2("panelStart", l.panelStart, 0.0f, 1.0f);
  if (top.Vec4("ammoBarInset", bar, -kBig, kBig))
    l.ammoBarInset = dm::Rect{bar.x, bar.y, bar.z, bar.w};
  top.Vec4("shieldRectColor1", l.shieldRectColor1, 0.0f, 1.0f);
  top.Vec4("shieldRectColor2", l.shieldRectColor2, 0.0f, 1.0f);
  ReadByDevice(top, "helpPage1", l.helpPage1);
  ReadByDevice(top, "helpPage2", l.helpPage2);
  top.NoOthers();
  // Compares each row with the ones before it, so a pair is met once: an id on rows 2, 5 and 7
  // fails for 5 with 2, 7 with 2 and 7 with 5. Empty ids are not compared.
  for (size_t i = 0; i < l.pictures.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (!l.pictures[i].id.empty() && l.pictures[i].id == l.pictures[j].id)
        top.Fail("pictures", "id \"" + l.pictures[i].id + "\" is used twice");
    }
  }
  // Skipped after a bad row, whose id may not have been read: the lookups could then report a
  // picture or text as absent that is merely faulty.
  if (good) {
    for (const HudText& t : l.texts) {
      if (!t.panel.empty() && l.Picture(t.panel) == nullptr)
        top.Fail("texts", "text \"" + t.id + "\" names panel \"" + t.panel +
                              "\", which is no picture of the HUD");
    }
    for (const char* id : kNeededPictures) {
      if (l.Picture(id) == nullptr)
        top.Fail("pictures", "has no picture \"" + std::string(id) + "\", which the HUD needs");
    }
    for (const char* id : kNeededTexts) {
      if (l.Text(id) == nullptr)
        top.Fail("texts", "has no text \"" + std::string(id) + "\", which the HUD needs");
    }
  }
  // Both are needed: `good` carries the rows' results, `top` the fields and cross-checks reported
  // on the document itself.
  if (!good || !top.ok()) return false;
  out = std::move(l);
  return true;
}

bool BattleHudLayout::Load(const std::string& path, BattleHudLayout& out, dm::ContentCheck& check) {
  nlohmann::json doc;
  return dm::LoadJsonFile(path, path, doc, check) && FromJson(doc, path, out, check);
}

}  // namespace dunmarch
