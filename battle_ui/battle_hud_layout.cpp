#include "battle_ui/battle_hud_layout.h"

#include <algorithm>
#include <iterator>

#include "game/json_fields.h"

namespace dunmarch {

namespace {

constexpr float kBig = 100000.0f;
const char* const kAnchors[] = {"upper-left",  "upper-center",  "upper-right",
                                "middle-left", "middle-center", "middle-right",
                                "lower-left",  "lower-center",  "lower-right"};

bool Has(const nlohmann::json& o, const char* name) {
  return o.is_object() && o.contains(name);
}

bool Vec(JsonFields& f, const char* name, float* out, size_t count, float lo, float hi) {
  std::vector<float> v;
  if (!f.FloatArray(name, v, lo, hi, count)) return false;
  if (v.size() != count) return f.Fail(name, "must have " + std::to_string(count) + " numbers");
  std::copy(v.begin(), v.end(), out);
  return true;
}

bool ReadPlace(JsonFields& f, glm::vec2& at, dm::Rect& inset) {
  float inRect[4];
  if (!Vec(f, "at", &at.x, 2, 0.0f, 1.0f) || !Vec(f, "inset", inRect, 4, -kBig, kBig)) return false;
  inset = dm::Rect{inRect[0], inRect[1], inRect[2], inRect[3]};
  if (inset.width < 0.0f || inset.height < 0.0f)
    return f.Fail("inset", "size must not be negative");
  return true;
}

bool ReadGroup(JsonFields& f, std::string& group) {
  if (!f.String("group", group)) return false;
  for (const char* g : BattleHudLayout::kGroups) {
    if (group == g) return true;
  }
  return f.Fail("group", "unknown group \"" + group + "\"");
}

bool ReadPicture(const nlohmann::json& o, const std::string& where, HudPicture& p,
                 std::string& error) {
  JsonFields f(o, where, error);
  if (!f.String("id", p.id) || !ReadGroup(f, p.group) || !ReadPlace(f, p.at, p.inset)) return false;
  if (!f.Float("depth", p.depth, -kBig, kBig)) return false;
  if (Has(o, "art") && !f.String("art", p.art)) return false;
  if (Has(o, "pressed") && !f.String("pressed", p.pressed)) return false;
  if (Has(o, "color") && !Vec(f, "color", &p.color.x, 4, 0.0f, 1.0f)) return false;
  return f.NoOthers();
}

bool ReadText(const nlohmann::json& o, const std::string& where, HudText& t, std::string& error) {
  JsonFields f(o, where, error);
  if (!f.String("id", t.id) || !ReadGroup(f, t.group) || !f.StringPair("text", t.text))
    return false;
  if (!Vec(f, "at", &t.at.x, 2, 0.0f, 1.0f) || !Vec(f, "offset", &t.offset.x, 2, -kBig, kBig))
    return false;
  if (!f.String("anchor", t.anchor) || !f.Int("size", t.size, 6, 200)) return false;
  if (std::find(std::begin(kAnchors), std::end(kAnchors), t.anchor) == std::end(kAnchors))
    return f.Fail("anchor", "unknown anchor \"" + t.anchor + "\"");
  if (Has(o, "bold") && !f.Bool("bold", t.bold)) return false;
  if (Has(o, "color") && !Vec(f, "color", &t.color.x, 4, 0.0f, 1.0f)) return false;
  if (Has(o, "depth") && !f.Float("depth", t.depth, -kBig, kBig)) return false;
  return f.NoOthers();
}

bool ReadSlot(const nlohmann::json& o, const std::string& where, HudWeaponSlot& s,
              std::string& error) {
  JsonFields f(o, where, error);
  return f.Int("slot", s.slot, 0, 31) && ReadPlace(f, s.at, s.inset) && f.String("icon", s.icon) &&
         f.String("selected", s.selected) && f.String("locked", s.locked) && f.NoOthers();
}

template <typename Row, typename Reader>
bool ReadRows(JsonFields& top, const char* name, const std::string& path, Reader read,
              std::vector<Row>& out, std::string& error) {
  const nlohmann::json* rows = top.Child(name, true);
  if (rows == nullptr) return false;
  for (size_t i = 0; i < rows->size(); ++i) {
    Row row;
    if (!read((*rows)[i], path + ": " + name + " row " + std::to_string(i), row, error))
      return false;
    out.push_back(std::move(row));
  }
  return true;
}

}  // namespace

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

bool BattleHudLayout::Load(const std::string& path, BattleHudLayout& out, std::string& error) {
  nlohmann::json doc;
  if (!LoadJsonFile(path, path, doc, error)) return false;
  JsonFields top(doc, path, error);
  BattleHudLayout l;
  if (!ReadRows(top, "pictures", path, ReadPicture, l.pictures, error)) return false;
  if (!ReadRows(top, "texts", path, ReadText, l.texts, error)) return false;
  if (!ReadRows(top, "weaponSlots", path, ReadSlot, l.weaponSlots, error)) return false;
  float bar[4];
  if (!Vec(top, "panelStart", &l.panelStart.x, 2, 0.0f, 1.0f) ||
      !Vec(top, "ammoBarInset", bar, 4, -kBig, kBig) ||
      !Vec(top, "shieldRectColor1", &l.shieldRectColor1.x, 4, 0.0f, 1.0f) ||
      !Vec(top, "shieldRectColor2", &l.shieldRectColor2.x, 4, 0.0f, 1.0f))
    return false;
  l.ammoBarInset = dm::Rect{bar[0], bar[1], bar[2], bar[3]};
  if (!top.NoOthers()) return false;
  for (size_t i = 0; i < l.pictures.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (l.pictures[i].id == l.pictures[j].id)
        return top.Fail("pictures", "id \"" + l.pictures[i].id + "\" is used twice");
    }
  }
  out = std::move(l);
  return true;
}

}  // namespace dunmarch
