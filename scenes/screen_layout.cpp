/*
 * Turns a screen's JSON into a checked ScreenLayout, then turns that layout into engine objects.
 * Reading goes groups, pictures, texts, and a row may refer only to rows already read, so a parent
 * is known before its children. BuiltScreen creates objects in the same order and looks parents up
 * in its id maps, so both halves depend on that order. Problems are gathered in the ContentCheck
 * rather than stopping at the first, and a layout with new ones is not handed out.
 */
#include "scenes/screen_layout.h"

#include "game/global_data.h"
#include "platform/content/json_fields.h"
#include "platform/core/engine.h"
#include "platform/render/textures.h"
#include "platform/ui/screen_picture.h"
#include "platform/ui/screen_text.h"
#include "presentation/texture_controler.h"

namespace dunmarch {

namespace {

constexpr float kBig = 100000.0f;
// A text's anchor is stored as its index here and MakeText casts it to dm::TextAnchor, so the
// order must match that enum. For example "middle-center" is 4, the default in ScreenTextEntry.
constexpr const char* kAnchors[] = {"upper-left",  "upper-center",  "upper-right",
                                    "middle-left", "middle-center", "middle-right",
                                    "lower-left",  "lower-center",  "lower-right"};

// One art name for both languages, or two names, English first.
void ReadArt(dm::JsonFields& f, const nlohmann::json& o, const char* name,
             std::array<std::string, 2>& out) {
  if (!f.Has(name)) return;
  if (o[name].is_array()) {
    f.StringPair(name, out);
  } else if (f.String(name, out[0])) {
    // A single name fills both slots, so later code can index by language without asking which
    // form the file used.
    out[1] = out[0];
  }
  for (const std::string& art : out) {
    if (!art.empty()) f.Use(name, "picture", art);
  }
}

void ReadPlace(dm::JsonFields& f, glm::vec2& at, dm::Rect& inset) {
  glm::vec4 r{0.0f};
  // Fractions may run from -1 to 2, so a picture can be placed outside the screen: x = 1.25 lies a
  // quarter of a screen past the edge.
  f.Vec2("at", at, -1.0f, 2.0f);
  if (f.Vec4("inset", r, -kBig, kBig)) inset = dm::Rect{r.x, r.y, r.z, r.w};
  if (inset.width < 0.0f || inset.height < 0.0f) f.Fail("inset", "size must not be negative");
}

bool KnownGroup(const ScreenLayout& l, const std::string& id) {
  // The empty name stands for the screen's root, which needs no row.
  if (id.empty()) return true;
  for (const ScreenGroup& g : l.groups) {
    if (g.id == id) return true;
  }
  return false;
}

bool KnownPicture(const ScreenLayout& l, const std::string& id) {
  for (const ScreenPictureEntry& p : l.pictures) {
    if (p.id == id) return true;
  }
  return false;
}

void ReadGroupName(dm::JsonFields& f, const ScreenLayout& l, const char* field, std::string& out) {
  // An absent field leaves `out` empty, so the row hangs on the root.
  if (!f.Has(field)) return;
  f.Text(field, out);
  if (!KnownGroup(l, out)) f.Fail(field, "no group \"" + out + "\" above this row");
}

void ReadGroups(dm::JsonFields& top, const std::string& where, ScreenLayout& l) {
  if (!top.Has("groups")) return;
  const nlohmann::json* rows = top.List("groups", 0);
  if (rows == nullptr) return;
  for (size_t i = 0; i < rows->size(); ++i) {
    dm::JsonFields f((*rows)[i], where + ": groups row " + std::to_string(i), top.check());
    ScreenGroup g;
    f.String("id", g.id);
    // Checked before this row joins l.groups, so a group cannot name itself or a later row as its
    // parent and no cycle can form.
    ReadGroupName(f, l, "parent", g.parent);
    if (f.Has("shown")) f.Bool("shown", g.shown);
    // KnownGroup also accepts the empty id, so that case is kept out of the duplicate test.
    if (KnownGroup(l, g.id) && !g.id.empty()) f.Fail("id", "group \"" + g.id + "\" is used twice");
    f.NoOthers();
    l.groups.push_back(g);
  }
}

void ReadPictures(dm::JsonFields& top, const std::string& where, ScreenLayout& l) {
  if (!top.Has("pictures")) return;
  const nlohmann::json* rows = top.List("pictures", 0);
  if (rows == nullptr) return;
  for (size_t i = 0; i < rows->size(); ++i) {
    const nlohmann::json& o = (*rows)[i];
    dm::JsonFields f(o, where + ": pictures row " + std::to_string(i), top.check());
    ScreenPictureEntry p;
    f.String("id", p.id);
    ReadGroupName(f, l, "group", p.group);
    ReadArt(f, o, "art", p.art);
    ReadArt(f, o, "pressed", p.pressed);
    ReadPlace(f, p.at, p.inset);
    // Optional fields are read only when present, which keeps the defaults of ScreenPictureEntry.
    if (f.Has("depth")) f.Float("depth", p.depth, -kBig, kBig);
    if (f.Has("color")) f.Vec4("color", p.color, 0.0f, 1.0f);
    if (f.Has("shown")) f.Bool("shown", p.shown);
    if (f.Has("covers")) f.Bool("covers", p.covers);
    for (const ScreenPictureEntry& other : l.pictures) {
      if (other.id == p.id) f.Fail("id", "picture \"" + p.id + "\" is used twice");
    }
    f.NoOthers();
    l.pictures.push_back(p);
  }
}

void ReadTexts(dm::JsonFields& top, const std::string& where, ScreenLayout& l) {
  if (!top.Has("texts")) return;
  const nlohmann::json* rows = top.List("texts", 0);
  if (rows == nullptr) return;
  for (size_t i = 0; i < rows->size(); ++i) {
    dm::JsonFields f((*rows)[i], where + ": texts row " + std::to_string(i), top.check());
    ScreenTextEntry t;
    f.String("id", t.id);
    // A text may sit on a picture (a button's caption), shown and hidden with it.
    if (f.Has("group")) {
      f.Text("group", t.group);
      if (!KnownGroup(l, t.group) && !KnownPicture(l, t.group))
        f.Fail("group", "no group or picture \"" + t.group + "\" above this row");
    }
    // Any one of the three wording fields is enough to call ReadWording; its result decides
    // whether MakeText attaches a DeviceWording.
    if (f.Has("text") || f.Has("textDesktop") || f.Has("textPad"))
      t.worded = ReadWording(f, t.text, t.words);
    f.Vec2("at", t.at, -1.0f, 2.0f);
    if (f.Has("offset")) f.Vec2("offset", t.offset, -kBig, kBig);
    if (f.Has("anchor")) f.Choice("anchor", t.anchor, std::span<const char* const>(kAnchors));
    if (f.Has("size")) f.Int("size", t.size, 6, 200);
    if (f.Has("wrap")) f.Int("wrap", t.wrap, 0, 4000);
    if (f.Has("panel")) {
      f.Text("panel", t.panel);
      if (!KnownPicture(l, t.panel))
        f.Fail("panel", "no picture \"" + t.panel + "\" above this row");
    }
    if (f.Has("bold")) f.Bool("bold", t.bold);
    if (f.Has("color")) f.Vec4("color", t.color, 0.0f, 1.0f);
    if (f.Has("depth")) f.Float("depth", t.depth, -kBig, kBig);
    if (f.Has("shown")) f.Bool("shown", t.shown);
    for (const ScreenTextEntry& other : l.texts) {
      if (other.id == t.id) f.Fail("id", "text \"" + t.id + "\" is used twice");
    }
    f.NoOthers();
    l.texts.push_back(t);
  }
}

}  // namespace

bool ScreenLayout::FromJson(const nlohmann::json& doc, const std::string& shownName,
                            ScreenLayout& out, dm::ContentCheck& check) {
  dm::JsonFields top(doc, shownName, check);
  // Filled locally and moved out at the end, so a failed read leaves `out` untouched.
  ScreenLayout l;
  l.path = shownName;
  // The check may already hold problems from elsewhere, so success is judged by growth and not by
  // an empty list: 3 problems before and 3 after still passes.
  const size_t problemsBefore = check.problems().size();
  if (top.Has("designScreen")) top.Vec2("designScreen", l.designScreen, 320.0f, 8192.0f);
  if (top.Has("minTouchPixels")) top.Float("minTouchPixels", l.minTouchPixels, 8.0f, 400.0f);
  ReadGroups(top, shownName, l);
  ReadPictures(top, shownName, l);
  ReadTexts(top, shownName, l);
  if (top.Has("settings")) {
    // Copied, because the layout outlives the parsed document.
    if (const nlohmann::json* s = top.Child("settings", false)) l.settings = *s;
  }
  top.NoOthers();
  if (check.problems().size() != problemsBefore) return false;
  out = std::move(l);
  return true;
}

bool ScreenLayout::Load(const std::string& path, const std::string& shownName, ScreenLayout& out,
                        dm::ContentCheck& check) {
  return dm::ReadContentFile(path, shownName, check, [&](const nlohmann::json& doc) {
    return FromJson(doc, shownName, out, check);
  });
}

BuiltScreen::BuiltScreen(dm::Engine& engine, const ScreenLayout& layout)
    : engine_(engine), designScreen_(layout.designScreen) {
  root_ = &engine.CreateObject("Screen");
  MakeGroups(layout);
  for (const ScreenPictureEntry& p : layout.pictures) MakePicture(p);
  for (const ScreenTextEntry& t : layout.texts) MakeText(t);
  // Hidden last, so that what they hold is made and wakes like the rest.
  for (const ScreenGroup& g : layout.groups) {
    if (!g.shown) groups_.at(g.id)->SetActive(false);
  }
}

void BuiltScreen::MakeGroups(const ScreenLayout& layout) {
  for (const ScreenGroup& g : layout.groups) {
    groups_[g.id] = &engine_.CreateObject(g.id, ParentFor(g.parent));
  }
}

// Groups are searched before pictures, so a group wins when both use the id. Picture entries are
// checked against groups only; the picture lookup serves captions, which are made after the
// pictures. A name in neither map falls back to the root.
dm::GameObject* BuiltScreen::ParentFor(const std::string& group) {
  if (auto it = groups_.find(group); it != groups_.end()) return it->second;
  if (auto it = pictures_.find(group); it != pictures_.end()) return &it->second->gameObject();
  return root_;
}

dm::TexturePtr BuiltScreen::Art(const std::string& name) const {
  return name.empty() ? nullptr : engine_.Get<dm::Textures>().Get(name + ".png");
}

// Any langType other than 1 selects the first name, so an unexpected value still shows English.
dm::TexturePtr BuiltScreen::Art(const std::array<std::string, 2>& byLanguage) const {
  return Art(byLanguage[GlobalData::langType == 1 ? 1 : 0]);
}

void BuiltScreen::MakePicture(const ScreenPictureEntry& entry) {
  dm::GameObject& o = engine_.CreateObject(entry.id, ParentFor(entry.group));
  o.transform().setPosition(glm::vec3(entry.at, entry.depth));
  dm::ScreenPicture& picture = o.AddComponent<dm::ScreenPicture>(Art(entry.art), entry.inset);
  picture.setDesignScreen(designScreen_);
  picture.setCoversWindow(entry.covers);
  // A picture without art gets zero alpha: the object keeps its place and inset but shows nothing.
  // The first name alone decides this.
  picture.SetColor(entry.art[0].empty() ? glm::vec4(0.0f) : entry.color);
  pictures_[entry.id] = &picture;
  if (!entry.pressed[0].empty()) {
    // Both languages' faces are handed over, not just the current one, in the index order of the
    // layout: 0 is English, 1 the other language.
    TextureControler& faces = o.AddComponent<TextureControler>();
    faces.haveMutilLang = true;
    faces.unPushedTexture = {Art(entry.art[0]), Art(entry.art[1])};
    faces.pushedTexture = {Art(entry.pressed[0]), Art(entry.pressed[1])};
  }
  if (!entry.shown) o.SetActive(false);
}

void BuiltScreen::MakeText(const ScreenTextEntry& entry) {
  dm::GameObject& o = engine_.CreateObject(entry.id, ParentFor(entry.group));
  o.transform().setPosition(glm::vec3(entry.at, entry.depth));
  dm::TextStyle style;
  style.face = entry.bold ? dm::FontFace::kSansBold : dm::FontFace::kSans;
  style.size = entry.size;
  style.wrapWidth = entry.wrap;
  style.outline = 2;
  style.outlineColor = glm::vec4(0.08f, 0.07f, 0.06f, 1.0f);
  // langType is read here once, while building, so this class does not reword the text when the
  // language changes later.
  dm::ScreenText& text =
      o.AddComponent<dm::ScreenText>(entry.text[GlobalData::langType == 1 ? 1 : 0], style);
  text.SetColor(entry.color);
  text.setAnchor(static_cast<dm::TextAnchor>(entry.anchor));
  text.setPixelOffset(entry.offset);
  // The same design screen goes to each picture and text, so captions scale together with their
  // buttons.
  text.setDesignScreen(designScreen_);
  text.setShadow(glm::vec2(2, 3), glm::vec4(0, 0, 0, 0.5f));
  if (entry.worded) o.AddComponent<DeviceWording>(entry.words);
  texts_[entry.id] = &text;
  if (!entry.shown) o.SetActive(false);
}

// Like the two lookups below, gives null for an id the layout lacks, so a caller has to test the
// result. The pointer does not own the object.
dm::GameObject* BuiltScreen::Group(const std::string& id) const {
  auto it = groups_.find(id);
  return it == groups_.end() ? nullptr : it->second;
}

dm::ScreenPicture* BuiltScreen::Picture(const std::string& id) const {
  auto it = pictures_.find(id);
  return it == pictures_.end() ? nullptr : it->second;
}

dm::ScreenText* BuiltScreen::Text(const std::string& id) const {
  auto it = texts_.find(id);
  return it == texts_.end() ? nullptr : it->second;
}

}  // namespace dunmarch
