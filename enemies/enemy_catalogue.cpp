/*
 * Turns the enemy catalogue and its rig files into checked entries, and those entries into spawn
 * templates. Control runs from Load through FromJson to ReadEntry, which fills one entry field by
 * field and brings in its rig. The steps inside an entry depend on each other: the rig comes
 * before the fields that name its parts or clips, and the volumes before the trigger groups that
 * index them. Problems are gathered in the shared check while reading goes on, so one run can list
 * several. Robot kinds must be registered before loading, because entries are matched against that
 * registry.
 */
#include "enemies/enemy_catalogue.h"

#include <algorithm>
#include <set>

#include "game/level_table.h"
#include "platform/animation/clip_loader.h"

namespace dunmarch {

namespace {

using nlohmann::json;

// Type numbers are also template indices, so this bounds both the entry list and the template
// table at 64.
constexpr int kMaxType = 63;
constexpr float kBig = 1e5f;
constexpr float kFar = 1000.0f;
constexpr int kScrapKinds = 8;
constexpr size_t kMaxTriggers = 16;

// Builds the full path that identifies a part: "legs" and "hip" give "legs/hip", while a part
// without a parent is known by its bare name.
std::string Joined(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// --- rigs -------------------------------------------------------------------

bool ReadPart(const json& j, const std::string& where, RobotRig& rig, dm::ContentCheck& check) {
  dm::JsonFields f(j, where, check);
  std::string name;
  std::string parent;
  RobotPart part;
  f.String("name", name);
  f.Text("parent", parent);
  if (f.Has("art") && f.String("art", part.art)) f.Use("art", "picture", "enemies/" + part.art);
  if (f.Has("pivot")) f.Vec2("pivot", part.pivot, -2.0f, 3.0f);
  f.Vec3("position", part.position, -20.0f, 20.0f);
  if (f.Has("scale")) f.Vec2("scale", part.scale, -10.0f, 10.0f);
  if (f.Has("glow")) f.Bool("glow", part.glow);
  if (f.Has("hidden")) f.Bool("hidden", part.hidden);
  f.NoOthers();
  // The rig holds only the parts accepted so far, so this check also forces parents to be listed
  // before their children.
  if (!parent.empty() && !rig.Has(parent)) f.Fail("parent", "no part \"" + parent + "\" above it");
  part.path = Joined(parent, name);
  // Uniqueness is judged on the full path: "arms/hip" and "legs/hip" can stand together, two
  // "legs/hip" cannot.
  if (rig.Has(part.path)) f.Fail("name", "a second part \"" + part.path + "\"");
  // A faulty part is left out of the rig, so parts further down that name it as their parent are
  // reported too.
  if (!f.ok()) return false;
  rig.parts.push_back(std::move(part));
  return true;
}

// The rig is filled in place and may be half filled when this returns false; the caller has to
// drop it then, as ReadEntry does.
bool ReadRig(const std::string& contentDir, const std::string& name, RobotRig& rig,
             dm::ContentCheck& check) {
  const std::string shown = "content/enemies/rigs/" + name + ".json";
  return dm::ReadContentFile(
      contentDir + "/enemies/rigs/" + name + ".json", shown, check, [&](const json& doc) {
        dm::JsonFields f(doc, shown, check);
        f.Float("pixelsPerUnit", rig.pixelsPerUnit, 8.0f, 1024.0f);
        const json* parts = f.List("parts", 1);
        std::vector<std::string> clipNames;
        f.Strings("clips", clipNames, 1);
        f.String("idle", rig.idle);
        f.NoOthers();
        if (parts != nullptr) {
          for (size_t i = 0; i < parts->size(); ++i)
            ReadPart((*parts)[i], shown + ": parts[" + std::to_string(i) + "]", rig, check);
        }
        for (const std::string& clipName : clipNames) {
          const std::string clipPath = "enemies/clips/" + name + "/" + clipName + ".json";
          auto clip =
              dm::LoadAnimationClip(contentDir + "/" + clipPath, "content/" + clipPath, check);
          // A clip that fails to load does not end the loop, so the remaining clips are still
          // tried and reported in the same run.
          if (clip == nullptr) {
            f.Fail("clips", "clip \"" + clipName + "\" could not be read");
            continue;
          }
          rig.clips.push_back(std::move(clip));
        }
        // Looked at only while the other fields hold, so a clip that failed to load does not bring
        // a second, misleading complaint about the idle name.
        if (f.ok() && !rig.HasClip(rig.idle)) f.Fail("idle", "not one of its clips");
        return f.ok();
      });
}

// --- entries ----------------------------------------------------------------

bool Vec2List(dm::JsonFields& f, const char* name, std::vector<glm::vec2>& out, float lo,
              float hi) {
  const json* list = f.List(name, 0);
  if (list == nullptr) return false;
  // From here a failure leaves the rows before the bad one in the output. The false result tells
  // the caller not to judge them further, which ReadTables heeds for the distance rows.
  out.clear();
  for (size_t i = 0; i < list->size(); ++i) {
    const json& v = (*list)[i];
    std::string why;
    float x = 0.0f;
    float y = 0.0f;
    if (!v.is_array() || v.size() != 2 || !dm::ReadNumber(v[0], lo, hi, x, why) ||
        !dm::ReadNumber(v[1], lo, hi, y, why)) {
      // The bounds are printed as whole numbers, which suits the present callers; a bound of 0.5
      // would be shown as 0.
      return f.Fail(name, "entry " + std::to_string(i) + " must be two numbers from " +
                              std::to_string(static_cast<int>(lo)) + " to " +
                              std::to_string(static_cast<int>(hi)) + (why.empty() ? "" : ": ") +
                              why);
    }
    out.push_back({x, y});
  }
  return true;
}

// Reads rows of three volume numbers, where -1 leaves a slot unused. With two volumes the accepted
// numbers are -1, 0 and 1; with none, only -1 passes.
bool GroupList(dm::JsonFields& f, std::vector<glm::ivec3>& out, int triggers) {
  const json* list = f.List("meleeTriggerGroup", 0);
  if (list == nullptr) return false;
  out.clear();
  for (size_t i = 0; i < list->size(); ++i) {
    const json& v = (*list)[i];
    glm::ivec3 g(-1);
    std::string why;
    bool good = v.is_array() && v.size() == 3;
    // Stops at the first bad number; the half-filled row is never stored, because the failure
    // returns before the push.
    for (int k = 0; good && k < 3; ++k) {
      long long n = 0;
      good = dm::ReadWholeNumber(v[k], -1, triggers - 1, n, why);
      g[k] = static_cast<int>(n);
    }
    if (!good) {
      return f.Fail("meleeTriggerGroup", "entry " + std::to_string(i) +
                                             " must be three volume numbers from -1 to " +
                                             std::to_string(triggers - 1) + " (-1 is none)");
    }
    out.push_back(g);
  }
  return true;
}

// Names a part of the rig.
void PartName(dm::JsonFields& f, const char* field, const std::string& value, const RobotRig& rig) {
  if (!value.empty() && !rig.Has(value)) f.Fail(field, "no part \"" + value + "\" in its rig");
}

// An empty name passes, which lets an entry go without a clip such as its death or flinch.
void ClipName(dm::JsonFields& f, const char* field, const std::string& value, const RobotRig& rig) {
  if (!value.empty() && !rig.HasClip(value)) f.Fail(field, "no clip \"" + value + "\" in its rig");
}

// Without a body object the entry keeps the defaults of its struct: mass 1, no drag and a box of 1
// by 1.
void ReadBody(dm::JsonFields& top, EnemyEntry& e) {
  const json* body = top.Child("body", false);
  if (body == nullptr) return;
  dm::JsonFields f(*body, top.At("body"), top.check());
  f.Float("mass", e.mass, 0.01f, 1000.0f);
  f.Float("drag", e.drag, 0.0f, 100.0f);
  f.Vec2("size", e.bodySize, 0.05f, 20.0f);
  f.Vec2("center", e.bodyCenter, -20.0f, 20.0f);
  f.NoOthers();
  // The nested reader keeps its own result, so its failure is carried up here; otherwise ReadEntry
  // would still see the entry as good.
  if (!f.ok()) top.Fail("body", "see above");
}

// The position in this list is the number that meleeTriggerGroup uses, so reordering volumes in
// the content means renumbering the groups.
void ReadVolumes(dm::JsonFields& top, EnemyEntry& e) {
  const json* list = top.List("meleeVolumes", 0, kMaxTriggers);
  if (list == nullptr) return;
  for (size_t i = 0; i < list->size(); ++i) {
    dm::JsonFields f((*list)[i], top.At("meleeVolumes") + "[" + std::to_string(i) + "]",
                     top.check());
    RobotVolume v;
    f.Text("parent", v.parent);
    f.Vec2("size", v.size, 0.02f, 20.0f);
    f.Vec2("center", v.center, -20.0f, 20.0f);
    f.NoOthers();
    // Without a rig there is nothing to compare the name with; ReadEntry refuses such an entry
    // anyway.
    if (e.rig != nullptr) PartName(f, "parent", v.parent, *e.rig);
    e.meleeVolumes.push_back(v);
  }
}

// Each gun ties two rig parts to one aim clip, so the names are checked against both the part list
// and the clip list.
void ReadGuns(dm::JsonFields& top, EnemyEntry& e) {
  const json* list = top.List("guns", 0, 8);
  if (list == nullptr) return;
  for (size_t i = 0; i < list->size(); ++i) {
    dm::JsonFields f((*list)[i], top.At("guns") + "[" + std::to_string(i) + "]", top.check());
    RobotGun g;
    f.String("root", g.root);
    f.String("firePoint", g.firePoint);
    f.String("aim", g.aim);
    f.NoOthers();
    if (e.rig != nullptr) {
      PartName(f, "root", g.root, *e.rig);
      PartName(f, "firePoint", g.firePoint, *e.rig);
      ClipName(f, "aim", g.aim, *e.rig);
    }
    e.guns.push_back(g);
  }
}

// Parallel tables must agree in length; each message names the longer field.
void SameLength(dm::JsonFields& f, const char* a, size_t na, const char* b, size_t nb) {
  // The message is filed under the second field: three attacks and two meleeDamage values give
  // "holds 2 entries but "attacks" holds 3" on meleeDamage.
  if (na == nb) return;
  f.Fail(b,
         "holds " + std::to_string(nb) + " entries but \"" + a + "\" holds " + std::to_string(na));
}

// Reads the tables that are matched by index: a distance row with its action, an attack with its
// trigger group, delay and damage, and a cooldown length with its starting value. Adding an attack
// means adding a row to each of its tables.
void ReadTables(dm::JsonFields& f, EnemyEntry& e) {
  if (Vec2List(f, "aiDisArray", e.aiDisArray, -kFar, kFar)) {
    for (size_t k = 0; k < e.aiDisArray.size(); ++k) {
      // A row from 2 to 5 or from 2 to 2 is accepted; one from 5 to 2 is refused, since no
      // distance could lie in it.
      if (e.aiDisArray[k].x > e.aiDisArray[k].y)
        f.Fail("aiDisArray", "row " + std::to_string(k) + " runs backwards (from above to)");
    }
  }
  f.IntArray("aiActionArray", e.aiActionArray, 0, 99, 1);
  SameLength(f, "aiDisArray", e.aiDisArray.size(), "aiActionArray", e.aiActionArray.size());

  f.Strings("attacks", e.attacks, 0);
  // The volume count sets the allowed range, so ReadVolumes has to run before this.
  GroupList(f, e.meleeTriggerGroup, static_cast<int>(e.meleeVolumes.size()));
  Vec2List(f, "meleeTriggerDelay", e.meleeTriggerDelay, 0.0f, 60.0f);
  f.FloatArray("meleeDamage", e.meleeDamage, 0.0f, kBig, 0);
  SameLength(f, "attacks", e.attacks.size(), "meleeTriggerGroup", e.meleeTriggerGroup.size());
  SameLength(f, "attacks", e.attacks.size(), "meleeTriggerDelay", e.meleeTriggerDelay.size());
  SameLength(f, "attacks", e.attacks.size(), "meleeDamage", e.meleeDamage.size());
  f.FloatArray("coolDownTime", e.coolDownTime, 0.0f, 600.0f, 0);
  f.FloatArray("coolDown", e.coolDown, -600.0f, 600.0f, 0);
  SameLength(f, "coolDownTime", e.coolDownTime.size(), "coolDown", e.coolDown.size());
}

// Runs after ReadTables, because the attack names collected there are checked against the rig's
// clips here, together with the scrap and explosion points that ReadEntry read earlier.
void ReadLooks(dm::JsonFields& f, EnemyEntry& e) {
  f.Text("walk", e.walk);
  if (f.Has("death")) f.String("death", e.death);
  if (f.Has("flinch")) f.String("flinch", e.flinch);
  f.Bool("haveDamageSpark", e.haveDamageSpark);
  f.Float("damageSparkTime", e.damageSparkTime, 0.05f, 60.0f);
  f.Strings("sparkPoints", e.sparkPoints, 0, 16);
  // The names are consumed two at a time, so an odd count would leave the last emission point
  // without the one behind it.
  if (e.sparkPoints.size() % 2 != 0)
    f.Fail("sparkPoints", "must hold pairs: a point, then the point behind it");
  Vec2List(f, "exploType", e.exploType, 0.0f, 1000.0f);
  for (const glm::vec2& row : e.exploType) {
    if (row.x >= kScrapKinds) f.Fail("exploType", "scrap kinds run from 0 to 7");
  }
  // The checks above need only the entry itself; those below look names up in the rig.
  if (e.rig == nullptr) return;
  const RobotRig& rig = *e.rig;
  ClipName(f, "walk", e.walk, rig);
  ClipName(f, "death", e.death, rig);
  ClipName(f, "flinch", e.flinch, rig);
  for (const std::string& a : e.attacks) ClipName(f, "attacks", a, rig);
  for (const std::string& p : e.sparkPoints) PartName(f, "sparkPoints", p, rig);
  PartName(f, "scrapPoint", e.scrapPoint, rig);
  PartName(f, "exploPoint", e.exploPoint, rig);
}

// Fills one entry and returns whether it can be used. Fields keep being read after a failure, so
// later mistakes in the same entry are reported too.
bool ReadEntry(const json& j, const std::string& where, const std::string& contentDir,
               EnemyEntry& e, dm::ContentCheck& check) {
  dm::JsonFields f(j, where, check);
  f.Int("type", e.type, 0, kMaxType);
  f.String("name", e.name);
  int kind = 0;
  // The choice list below holds bare pointers into these strings, so this vector must stay alive
  // and unchanged until the choice has been made.
  const std::vector<std::string> kinds = RobotKinds::Names();
  std::vector<const char*> kindChoices;
  for (const std::string& k : kinds) kindChoices.push_back(k.c_str());
  if (kinds.empty())
    f.Fail("kind", "no robot kind is registered");
  else if (f.Choice("kind", kind, kindChoices))
    e.kind = kinds[static_cast<size_t>(kind)];
  // Null when the kind was refused. The rig is then not read at all, and the kind's own fields are
  // skipped.
  const RobotKind* builder = RobotKinds::Find(e.kind);
  if (f.String("rig", e.rigName) && builder != nullptr) {
    // Each entry reads its own copy, even when two entries name the same rig. The pointer is
    // stored only on success, so a rig that is set has passed ReadRig.
    auto rig = std::make_shared<RobotRig>();
    if (ReadRig(contentDir, e.rigName, *rig, check)) e.rig = rig;
  }
  f.Int("layer", e.layer, 0, 31);
  ReadBody(f, e);
  f.Float("HPMax", e.HPMax, 1.0f, kBig);
  f.Float("genHeight", e.genHeight, -20.0f, 20.0f);
  f.Float("genHeightOffset", e.genHeightOffset, 0.0f, 20.0f);
  f.Bool("useGravity", e.useGravity);
  f.Text("scrapPoint", e.scrapPoint);
  f.Float("shakePower", e.shakePower, 0.0f, 5.0f);
  f.Text("exploPoint", e.exploPoint);
  f.Int("myMoney", e.myMoney, 0, 100000);
  f.Float("moveSpeed", e.moveSpeed, 0.0f, 50.0f);
  ReadVolumes(f, e);
  f.Float("meleePower", e.meleePower, 0.0f, 100.0f);
  ReadGuns(f, e);
  f.FloatArray("rangeDamage", e.rangeDamage, 0.0f, kBig, 0);
  f.Bool("needCapMove", e.needCapMove);
  f.Vec2("capPower", e.capPower, 0.0f, 60.0f);
  f.Bool("facingLeft", e.facingLeft);
  f.Float("selfDestroyDis", e.selfDestroyDis, 1.0f, kFar);
  ReadTables(f, e);
  ReadLooks(f, e);
  const json* fields = f.Child("fields", false);
  if (builder != nullptr && builder->read && fields != nullptr) {
    dm::JsonFields kf(*fields, f.At("fields"), check);
    // The kind's reader runs last so that it sees the shared fields already filled in. It has to
    // ask for each key it supports, because the check that follows refuses leftovers.
    e.kindData = builder->read(kf, e);
    kf.NoOthers();
    if (!kf.ok()) f.Fail("fields", "see above");
  }
  f.NoOthers();
  // Faults inside the rig are reported under the rig's own file and not on this reader, so the
  // missing rig has to be tested separately.
  return f.ok() && (builder == nullptr || e.rig != nullptr);
}

}  // namespace

bool RobotRig::Has(const std::string& path) const {
  // The empty path stands for no named part and counts as present.
  if (path.empty()) return true;
  return std::any_of(parts.begin(), parts.end(),
                     [&](const RobotPart& p) { return p.path == path; });
}

// Compares the name held by the loaded clip. The list has no null pointers, since ReadRig adds a
// clip only after it has loaded.
bool RobotRig::HasClip(const std::string& name) const {
  return std::any_of(
      clips.begin(), clips.end(),
      [&](const std::shared_ptr<const dm::AnimationClip>& c) { return c->name() == name; });
}

std::vector<std::string> RobotKinds::Names() {
  return Table().Names();
}

dm::KindRegistry<RobotKind>& RobotKinds::Table() {
  // Created on first use, so kinds can register during static initialisation whatever order the
  // source files start in.
  static dm::KindRegistry<RobotKind> table;
  return table;
}

void RobotKinds::Register(const std::string& name, RobotKind kind) {
  Table().Register(name, std::move(kind));
}

const RobotKind* RobotKinds::Find(const std::string& name) {
  return Table().Find(name);
}

// Builds a separate catalogue and moves it to the output only at the end, so a failed read leaves
// the previous contents in place.
bool EnemyCatalogue::FromJson(const json& doc, const std::string& shownName,
                              const std::string& contentDir, EnemyCatalogue& out,
                              dm::ContentCheck& check) {
  dm::JsonFields top(doc, shownName, check);
  std::string about;
  top.String("about", about);
  const json* types = top.List("types", 1, kMaxType + 1);
  top.NoOthers();
  if (types == nullptr) return false;
  EnemyCatalogue catalogue;
  bool good = top.ok();
  std::set<int> seen;
  for (size_t i = 0; i < types->size(); ++i) {
    const json& j = (*types)[i];
    std::string where = shownName + ": entry " + std::to_string(i);
    // The entry's name is added to the label only when it is really a string, since converting
    // another JSON type would throw.
    if (j.is_object() && j.contains("name") && j["name"].is_string())
      where += " (\"" + j["name"].get<std::string>() + "\")";
    EnemyEntry e;
    const bool read = ReadEntry(j, where, contentDir, e, check);
    // Only entries that were read successfully take part, so a broken entry still holding the
    // default type 0 is not mistaken for a duplicate of the real type 0.
    if (read && !seen.insert(e.type).second) {
      check.Problem(where + ", field \"type\": a second entry for type " + std::to_string(e.type));
      good = false;
    }
    good = read && good;
    catalogue.entries_.push_back(std::move(e));
  }
  if (!good) return false;
  std::sort(catalogue.entries_.begin(), catalogue.entries_.end(),
            [](const EnemyEntry& a, const EnemyEntry& b) { return a.type < b.type; });
  out = std::move(catalogue);
  return true;
}

bool EnemyCatalogue::Load(const std::string& contentDir, EnemyCatalogue& out,
                          dm::ContentCheck& check) {
  const std::string shown = "content/enemies/catalogue.json";
  json doc;
  if (!dm::LoadJsonFile(contentDir + "/enemies/catalogue.json", shown, doc, check)) return false;
  return FromJson(doc, shown, contentDir, out, check);
}

bool EnemyCatalogue::CheckTypes(const std::vector<int>& types, const std::string& where,
                                dm::ContentCheck& check) const {
  bool good = true;
  for (int t : types) {
    if (Find(t) != nullptr) continue;
    check.Problem(where + ": enemy type " + std::to_string(t) + " is not in the catalogue");
    good = false;
  }
  return good;
}

bool EnemyCatalogue::CheckLevels(const LevelTable& levels, const std::string& shownName,
                                 dm::ContentCheck& check) const {
  bool good = true;
  for (size_t i = 0; i < levels.rows().size(); ++i) {
    const LevelDiffData& row = levels.rows()[i];
    const std::string where =
        shownName + ": row " + std::to_string(i) + " (\"" + row.levelName[0] + "\"), field ";
    // The check stands before "&& good" on purpose: the other way round, the first failure would
    // short-circuit the remaining rows and leave them unreported.
    good = CheckTypes(row.randomEnemyArray, where + "\"randomEnemyArray\"", check) && good;
    good = CheckTypes(row.bigWaveType, where + "\"bigWaveType\"", check) && good;
  }
  return good;
}

// The pointer leads into the catalogue's own list, so it must not be kept beyond the catalogue or
// across a reload into it.
const EnemyEntry* EnemyCatalogue::Find(int type) const {
  for (const EnemyEntry& e : entries_) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

std::vector<dm::Template> EnemyCatalogue::MakeTemplates() const {
  std::vector<dm::Template> out;
  for (const EnemyEntry& e : entries_) {
    // Slots are indexed by type: types 0 and 3 give four templates, with 1 and 2 left empty.
    if (static_cast<int>(out.size()) <= e.type) out.resize(static_cast<size_t>(e.type) + 1);
    dm::Template& t = out[static_cast<size_t>(e.type)];
    t.name = e.name;
    t.data["genHeight"] = e.genHeight;
    t.data["genHeightOffset"] = e.genHeightOffset;
    const RobotKind* kind = RobotKinds::Find(e.kind);
    // The template keeps its name and spawn heights but gets no build step.
    if (kind == nullptr || !kind->add) continue;
    // The template owns a copy of the entry, so it keeps working after the catalogue is gone.
    auto entry = std::make_shared<const EnemyEntry>(e);
    // The return type is spelled out because a lambda would otherwise deduce a plain object and
    // lose the reference.
    t.build = [entry](dm::Engine& engine) -> dm::GameObject& { return BuildRobot(engine, *entry); };
  }
  return out;
}

}  // namespace dunmarch
