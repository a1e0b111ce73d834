/*
 * Reads the mech's JSON file and its animation clips into a MechContent, checking every value on
 * the way. FromJson fills a local MechContent by passing one JsonFields for the whole document
 * through the Read functions, which report into a shared ContentCheck and mostly carry on, so one
 * run can show many problems. Parts and arm clips are registered there as names, and tracks, slots
 * and specials register their uses of them. The caller's object is replaced only if no problem was
 * added.
 */
#include "player/mech_content.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/animation/clip_loader.h"
#include "platform/content/json_fields.h"

namespace dunmarch {

namespace {

using nlohmann::json;

// Limit in both directions for part positions and scales.
constexpr float kBig = 1000.0f;
// The arm's pictures hold one look per weapon, side by side.
constexpr int kArmLooks = 8;
// The leg clips the controller plays, by their place in the list.
constexpr size_t kLegClips = 4;

// The names defined and used inside the mech's own files; checked with the
// rest of the content.
constexpr const char* kPart = "mech part";
constexpr const char* kArmClip = "mech arm clip";

// The root's own path is empty, so a part directly below it gets no leading slash: "" and "hip"
// give "hip", while "hip" and "leg" give "hip/leg".
std::string PathOf(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

void ReadParts(dm::JsonFields& top, MechContent& m) {
  const json* parts = top.List("parts", 1);
  if (parts == nullptr) return;
  // Starts with the root and grows row by row, so a parent must stand above its children. In
  // accepted content this rules out cycles, and the parts can be built in list order.
  std::set<std::string> known{""};
  top.check().Define(kPart, "");
  for (size_t i = 0; i < parts->size(); ++i) {
    dm::JsonFields f((*parts)[i], top.where() + ": parts row " + std::to_string(i), top.check());
    MechPart part;
    // A slash would make paths ambiguous: a root part named "a/b" would share its path with part
    // "b" under "a".
    if (f.String("name", part.name) && part.name.find('/') != std::string::npos)
      f.Fail("name", "must not hold '/'");
    if (f.Text("parent", part.parent) && known.count(part.parent) == 0)
      f.Fail("parent", "names no earlier part (\"" + part.parent + "\")");
    f.Vec3("position", part.position, -kBig, kBig);
    // Fields behind Has are optional; left out, they keep MechPart's defaults, such as one cell
    // and a pivot of 0.5.
    if (f.Has("art")) {
      f.String("art", part.art);
      if (!part.art.empty()) f.Use("art", "picture", "mech/" + part.art);
    }
    if (f.Has("cells")) f.Int("cells", part.cells, 1, 64);
    if (f.Has("pivot")) f.Vec2("pivot", part.pivot, -10.0f, 10.0f);
    if (f.Has("scale")) f.Vec2("scale", part.scale, -kBig, kBig);
    f.NoOthers();
    if (!part.name.empty()) {
      const std::string path = PathOf(part.parent, part.name);
      if (!known.insert(path).second) f.Fail("name", "a second part at \"" + path + "\"");
      top.check().Define(kPart, path);
    }
    // Faulty rows are kept as well; FromJson discards the whole result once a problem was
    // reported.
    m.parts.push_back(std::move(part));
  }
}

// One animated part and its clips, read from clips/<name>.json beside the
// mech file. Every track must animate a part of the rig.
void ReadAnimation(dm::JsonFields& animations, const char* key, const std::string& clipDir,
                   const std::string& shownClipDir, const char* clipKind, size_t minClips,
                   MechAnimation& out) {
  const json* a = animations.Child(key, false);
  if (a == nullptr) return;
  dm::JsonFields f(*a, animations.where() + "." + key, animations.check());
  f.Ref("part", kPart, out.part);
  std::vector<std::string> names;
  bool namesRead = f.Strings("clips", names, 1);
  // Only the legs ask for more than one clip, and theirs are taken by place, so the order counts.
  // Three names fail here with "got 3", and the result stored in namesRead then skips the check of
  // the default below.
  if (namesRead && names.size() < minClips) {
    namesRead =
        f.Fail("clips", "must hold the idle, walk, jump and dead clips, in that order (got " +
                            std::to_string(names.size()) + ")");
  }
  std::string defaultState;
  f.String("default", defaultState);
  f.NoOthers();
  for (const std::string& name : names) {
    const std::string shown = shownClipDir + "/" + name + ".json";
    // The name stays defined when its file is broken: that file's own
    // problems are reported, not every use of its name as well.
    if (clipKind != nullptr) f.check().Define(clipKind, name);
    auto clip = dm::LoadAnimationClip(clipDir + "/" + name + ".json", shown, f.check());
    if (clip == nullptr) continue;
    // The default state, the slots' aims and the specials refer to clips by the name in the mech
    // file, so a clip that calls itself something else would not be found under it.
    if (clip->name() != name) {
      f.check().Problem(shown + ", field \"name\": must be \"" + name +
                        "\", the name the mech file calls it by (got \"" + clip->name() + "\")");
      continue;
    }
    // Track paths are relative to the animated part. With the part "body", the track "arm" means
    // "body/arm" and an empty path means "body" itself; PathOf alone would turn that into "body/".
    for (size_t t = 0; t < clip->tracks().size(); ++t) {
      const std::string& path = clip->tracks()[t].path;
      f.check().Use(kPart, path.empty() ? out.part : PathOf(out.part, path),
                    shown + ": tracks[" + std::to_string(t) + "], field \"path\"");
    }
    out.clips.push_back(std::move(clip));
  }
  // Checked only against a list that was read properly, so a broken list does not also produce a
  // complaint about the default.
  if (namesRead && !defaultState.empty() &&
      std::find(names.begin(), names.end(), defaultState) == names.end())
    f.Fail("default", "must be one of this part's clips (got \"" + defaultState + "\")");
  out.defaultState = defaultState;
}

void ReadSlots(dm::JsonFields& top, MechContent& m) {
  // There can be no more slots than the arm has looks.
  const json* slots = top.List("slots", 1, kArmLooks);
  if (slots == nullptr) return;
  for (size_t i = 0; i < slots->size(); ++i) {
    dm::JsonFields f((*slots)[i], top.where() + ": slots row " + std::to_string(i), top.check());
    MechSlot slot;
    f.String("name", slot.name);
    f.Int("record", slot.record, 1, 99);
    f.Ref("aim", kArmClip, slot.aim);
    // The order is compared only if both numbers were read. Equal ends pass: [0.4, 0.4] is
    // accepted, [0.7, 0.3] is not.
    if (f.Vec2("zone", slot.zone, 0.0f, 1.0f) && slot.zone.x > slot.zone.y)
      f.Fail("zone", "must be [low, high] within 0..1");
    f.Vec2("muzzle", slot.muzzle, -10.0f, 10.0f);
    f.NoOthers();
    m.slots.push_back(std::move(slot));
  }
}

void ReadBody(dm::JsonFields& top, MechContent& m) {
  const json* body = top.Child("body", false);
  if (body == nullptr) return;
  dm::JsonFields f(*body, top.where() + ": body", top.check());
  f.Float("mass", m.mass, 0.01f, 1000.0f);
  if (const json* capsule = f.Child("capsule", false)) {
    // Nested objects get a reader of their own, so their problems are reported under
    // "body.capsule" or "body.foot" and unknown fields are caught at each level.
    dm::JsonFields c(*capsule, f.where() + ".capsule", f.check());
    c.Float("radius", m.capsuleRadius, 0.05f, 5.0f);
    c.Float("height", m.capsuleHeight, 0.1f, 10.0f);
    c.Vec2("center", m.capsuleCenter, -10.0f, 10.0f);
    c.NoOthers();
  }
  if (const json* foot = f.Child("foot", false)) {
    dm::JsonFields c(*foot, f.where() + ".foot", f.check());
    c.Vec2("size", m.footSize, 0.01f, 10.0f);
    c.Vec2("center", m.footCenter, -10.0f, 10.0f);
    c.NoOthers();
  }
  f.NoOthers();
}

void ReadTables(dm::JsonFields& top, MechContent& m) {
  const json* colors = top.Child("colors", false);
  if (colors == nullptr) return;
  dm::JsonFields f(*colors, top.where() + ": colors", top.check());
  // Channels run from 0 to 1, not 0 to 255.
  f.Vec4("normal", m.normalColor, 0.0f, 1.0f);
  f.Vec4("shieldInjury", m.shieldInjuryColor, 0.0f, 1.0f);
  f.Vec4("healthInjury", m.healthInjuryColor, 0.0f, 1.0f);
  f.NoOthers();
}

void ReadSpecials(dm::JsonFields& top, MechContent& m) {
  const json* specials = top.Child("specials", true);
  if (specials == nullptr) return;
  for (size_t i = 0; i < specials->size(); ++i) {
    dm::JsonFields f((*specials)[i], top.where() + ": specials row " + std::to_string(i),
                     top.check());
    MechSpecial s;
    f.Ref("name", kArmClip, s.name);
    // Layers start at 1 here; a special on layer 0 is reported.
    f.Int("layer", s.layer, 1, 16);
    f.NoOthers();
    m.specials.push_back(std::move(s));
  }
}

void ReadController(dm::JsonFields& top, MechContent& m) {
  const json* c = top.Child("controller", false);
  if (c == nullptr) return;
  dm::JsonFields f(*c, top.where() + ": controller", top.check());
  // Speeds may be negative on any axis, unlike the three values below. Enemy layers share the 0 to
  // 31 range of the mech's own layer.
  f.Vec3("moveSpeed", m.moveSpeed, -50.0f, 50.0f);
  f.Float("jumpPower", m.jumpPower, 0.0f, 50.0f);
  f.Float("findRange", m.findRange, 0.0f, 100.0f);
  f.Float("maxAss", m.maxAss, 0.0f, 180.0f);
  f.IntArray("enemyLayers", m.enemyLayers, 0, 31, 0);
  f.NoOthers();
}

}  // namespace

bool MechContent::FromJson(const json& doc, const std::string& shownName,
                           const std::string& clipDir, MechContent& out, dm::ContentCheck& check) {
  // `check` may already hold problems from other content, so success means that the count did not
  // grow: 5 before and 5 after is a success, 6 after is a failure.
  const size_t before = check.problems().size();
  dm::JsonFields top(doc, shownName, check);
  MechContent m;
  top.Float("pixelsPerUnit", m.pixelsPerUnit, 1.0f, 4096.0f);
  top.Float("depth", m.depth, -100.0f, 100.0f);
  top.Int("layer", m.layer, 0, 31);
  ReadBody(top, m);
  ReadParts(top, m);
  // This folder appears only in messages; clipDir is the one files are opened from.
  // "content/mech/mech.json" gives "content/mech/clips", and a bare "mech.json" gives "clips".
  const size_t slash = shownName.find_last_of('/');
  const std::string shownClipDir =
      (slash == std::string::npos ? std::string() : shownName.substr(0, slash + 1)) + "clips";
  if (const json* animations = top.Child("animations", false)) {
    dm::JsonFields a(*animations, shownName + ": animations", check);
    // Only arm clips are registered under a kind, since slots and specials refer to them by name;
    // nothing here does so for leg or body clips.
    ReadAnimation(a, "legs", clipDir, shownClipDir, nullptr, kLegClips, m.legs);
    ReadAnimation(a, "body", clipDir, shownClipDir, nullptr, 1, m.body);
    ReadAnimation(a, "arm", clipDir, shownClipDir, kArmClip, 1, m.arm);
    a.NoOthers();
  }
  ReadSpecials(top, m);
  ReadTables(top, m);
  top.Int("startSlot", m.startSlot, 0, kArmLooks - 1);
  ReadSlots(top, m);
  // Has to follow ReadSlots, which fills the list. With 3 slots the valid numbers are 0 to 2, so 3
  // is reported. An empty list is skipped, as the slots field is at fault then.
  if (!m.slots.empty() && m.startSlot >= static_cast<int>(m.slots.size()))
    top.Fail("startSlot", "names no slot (there are " + std::to_string(m.slots.size()) + ")");
  ReadController(top, m);
  top.NoOthers();
  if (check.problems().size() != before) return false;
  // Replaces everything in `out`, including `weapons`, which is not read here and so becomes null;
  // the records have to be attached after loading.
  out = std::move(m);
  return true;
}

bool MechContent::Load(const std::string& path, const std::string& shownName, MechContent& out,
                       dm::ContentCheck& check) {
  json doc;
  if (!dm::LoadJsonFile(path, shownName, doc, check)) return false;
  // Clips are looked up beside the file on disk, independent of the name shown in messages.
  const std::string clipDir = (std::filesystem::path(path).parent_path() / "clips").string();
  return FromJson(doc, shownName, clipDir, out, check);
}

}  // namespace dunmarch
