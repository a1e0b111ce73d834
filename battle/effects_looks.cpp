/*
 * Turns the effects JSON into one `EffectLook` per emitter and copies a look onto a live emitter.
 * `Load` hands the parsed file to `FromJson`, which walks `EffectKinds()` and sends each row
 * through `ReadOne` or `ReadMany` to `ReadLook`. Problems go to the shared `ContentCheck` while
 * reading carries on, so one run can report several. The caller's looks are replaced only when the
 * whole document passed.
 */
#include "battle/effects_looks.h"

#include "platform/content/json_fields.h"
#include "platform/particles/particle_emitter.h"
#include "platform/render/textures.h"

namespace dunmarch {

namespace {

constexpr float kBig = 1e4f;

// Reads the field only when the entry names it; the look's default stays otherwise.
class LookReader {
 public:
  LookReader(const nlohmann::json& j, const std::string& where, dm::ContentCheck& check)
      : f_(j, where, check) {}

  void Float(const char* name, float& out, float lo, float hi) {
    if (f_.Has(name)) f_.Float(name, out, lo, hi);
  }
  void Int(const char* name, int& out, int lo, int hi) {
    if (f_.Has(name)) f_.Int(name, out, lo, hi);
  }
  void Bool(const char* name, bool& out) {
    if (f_.Has(name)) f_.Bool(name, out);
  }
  void Vec3(const char* name, glm::vec3& out) {
    if (f_.Has(name)) f_.Vec3(name, out, -kBig, kBig);
  }
  // Reads into a copy, so a bad or reversed pair leaves the default in place. [0.1, 0.3] is taken,
  // [0.3, 0.1] fails, and an equal pair such as [0.2, 0.2] passes as a fixed value.
  void Range(const char* name, glm::vec2& out, float lo, float hi) {
    glm::vec2 v = out;
    if (!f_.Has(name) || !f_.Vec2(name, v, lo, hi)) return;
    if (v.x > v.y) {
      f_.Fail(name, "must be [smallest, largest]");
      return;
    }
    out = v;
  }
  // The colours are one flat list of five RGBA groups, so colour 2 is numbers 8 to 11. The count
  // is held to exactly 20 because the loop reads up to index 19.
  void Colors(std::array<glm::vec4, 5>& out) {
    std::vector<float> v;
    if (!f_.Has("colors") || !f_.FloatArray("colors", v, 0.0f, 1.0f, 20, 20)) return;
    for (size_t k = 0; k < 5; ++k) out[k] = {v[k * 4], v[k * 4 + 1], v[k * 4 + 2], v[k * 4 + 3]};
  }
  void Sheet(EffectLook& look) {
    glm::vec3 v{0.0f};
    if (!f_.Has("uvAnimation") || !f_.Vec3("uvAnimation", v, 0.0f, 64.0f)) return;
    // The numbers arrive as floats, so wholeness is tested by a trip through int: 4 comes back as
    // 4, but 4.5 comes back as 4 and is refused. Cycles may be fractional.
    if (v.x < 1 || v.y < 1 || v.x != static_cast<float>(static_cast<int>(v.x)) ||
        v.y != static_cast<float>(static_cast<int>(v.y))) {
      f_.Fail("uvAnimation", "must be [columns, rows, cycles] with whole columns and rows from 1");
      return;
    }
    look.uvTiles = {static_cast<int>(v.x), static_cast<int>(v.y)};
    look.uvCycles = v.z;
  }
  // The position of a word in its list is its meaning: render 1 is stretched, 2 is stretched and
  // ahead. Reordering the words would change the looks without any error. A missing field counts
  // as position 0, so an entry naming neither is an additive billboard.
  void Mode(EffectLook& look) {
    int blend = 0, render = 0;
    if (f_.Has("blend")) f_.Choice("blend", blend, {"additive", "alpha"});
    look.blend = blend == 1 ? dm::BlendMode::kAlpha : dm::BlendMode::kAdditive;
    if (f_.Has("render")) f_.Choice("render", render, {"billboard", "stretched", "stretchedAhead"});
    look.stretched = render != 0;
    look.stretchAhead = render == 2;
  }
  dm::JsonFields& fields() { return f_; }

 private:
  dm::JsonFields f_;
};

// Keeps reading after a problem, so `look` may be half filled when this returns false. For a
// flash, `frames` is read after `tiling` because it replaces the x tiling: 4 frames give 0.25, the
// width of one frame.
bool ReadLook(const nlohmann::json& j, const std::string& where, bool isFlash, EffectLook& look,
              dm::ContentCheck& check) {
  LookReader r(j, where, check);
  // A picture rasterised from content/art, named as the renderer loads it.
  if (r.fields().String("texture", look.texture)) {
    const std::string png = ".png";
    // The name must be longer than the ending, which refuses a bare ".png" and keeps the
    // subtraction below from wrapping under zero. "effects/spark.png" is passed on as
    // "effects/spark".
    const bool isPng = look.texture.size() > png.size() &&
                       look.texture.compare(look.texture.size() - png.size(), png.size(), png) == 0;
    if (isPng)
      r.fields().Use("texture", "picture",
                     look.texture.substr(0, look.texture.size() - png.size()));
    else
      r.fields().Fail("texture", "must name a .png picture (got \"" + look.texture + "\")");
  }
  r.Mode(look);
  r.Float("lengthScale", look.lengthScale, 0.0f, 100.0f);
  r.Float("velocityScale", look.velocityScale, 0.0f, 1000.0f);
  r.Range("size", look.size, 0.0f, 100.0f);
  r.Range("life", look.life, 0.001f, 60.0f);
  r.Vec3("localVelocity", look.localVelocity);
  r.Vec3("worldVelocity", look.worldVelocity);
  r.Vec3("rndVelocity", look.rndVelocity);
  r.Vec3("ellipsoid", look.ellipsoid);
  r.Vec3("force", look.force);
  r.Float("damping", look.damping, 0.0f, 1.0f);
  r.Float("sizeGrow", look.sizeGrow, -10.0f, 100.0f);
  r.Bool("rndRotation", look.rndRotation);
  r.Float("angularVelocity", look.angularVelocity, -kBig, kBig);
  r.Float("rndAngularVelocity", look.rndAngularVelocity, 0.0f, kBig);
  r.Bool("useWorldSpace", look.useWorldSpace);
  r.Int("maxParticles", look.maxParticles, 1, 4096);
  r.Colors(look.colors);
  // Tiling is [x, y]; Range checks it holds two numbers in order, which a
  // tiling need not, so it is read as a plain pair.
  if (r.fields().Has("tiling")) r.fields().Vec2("tiling", look.tiling, 0.001f, 100.0f);
  r.Sheet(look);
  r.Float("depth", look.depth, -9.0f, 100.0f);
  r.Int("sortingOrder", look.sortingOrder, -1000, 1000);
  // The strip's frames sit side by side, one texture width each.
  if (isFlash && r.fields().Int("frames", look.frames, 1, 64))
    look.tiling.x = 1.0f / static_cast<float>(look.frames);
  // Has to stay below the reads, since a field counts as known only once it has been asked for.
  r.fields().NoOthers();
  return r.fields().ok();
}

bool ReadOne(dm::JsonFields& top, const EffectKind& kind, std::vector<EffectLook>& looks) {
  const nlohmann::json* j = top.Child(kind.name, false);
  if (j == nullptr) return false;
  looks.assign(1, EffectLook());
  return ReadLook(*j, top.where() + ": " + kind.name, false, looks[0], top.check());
}

// An entry's place in the list becomes its variant number, the index that calls such as
// `CallExplo` take.
bool ReadMany(dm::JsonFields& top, const EffectKind& kind, std::vector<EffectLook>& looks) {
  const nlohmann::json* list = top.List(kind.name, kind.leastVariants);
  if (list == nullptr) return false;
  looks.clear();
  bool good = true;
  for (size_t i = 0; i < list->size(); ++i) {
    EffectLook look;
    // `ReadLook` stands left of the `&&` so that it runs for every entry. With `good` first, one
    // broken entry would hide the problems of those after it.
    good = ReadLook((*list)[i], top.where() + ": " + kind.name + " " + std::to_string(i),
                    kind.flashStrip, look, top.check()) &&
           good;
    looks.push_back(std::move(look));
  }
  return good;
}

}  // namespace

// Two fields are not applied here: `depth` goes to the object's transform and `frames` to
// `gunFirePatType`, both in `BuildEffects`. The material is new on each call, so the tiling set on
// it stays with this emitter.
void EffectLook::ApplyTo(dm::ParticleEmitter& e, dm::Textures& textures) const {
  e.material = dm::Material::Make(textures.Get(texture), glm::vec4(1.0f), blend);
  e.material->mainTextureScale = tiling;
  e.renderMode =
      stretched ? dm::ParticleRenderMode::kStretched : dm::ParticleRenderMode::kBillboard;
  e.stretchAhead = stretchAhead;
  e.lengthScale = lengthScale;
  e.velocityScale = velocityScale;
  e.minSize = size.x;
  e.maxSize = size.y;
  e.minEnergy = life.x;
  e.maxEnergy = life.y;
  e.localVelocity = localVelocity;
  e.worldVelocity = worldVelocity;
  e.rndVelocity = rndVelocity;
  e.ellipsoid = ellipsoid;
  e.force = force;
  e.damping = damping;
  e.sizeGrow = sizeGrow;
  e.rndRotation = rndRotation;
  e.angularVelocity = angularVelocity;
  e.rndAngularVelocity = rndAngularVelocity;
  e.useWorldSpace = useWorldSpace;
  e.setMaxParticles(maxParticles);
  for (size_t k = 0; k < colors.size(); ++k) e.colorAnimation[k] = colors[k];
  e.setUvAnimation(uvTiles.x, uvTiles.y, uvCycles);
  e.sortingOrder = sortingOrder;
}

// An unknown name gets a shared empty list, so the result is always a valid reference. A found one
// points into `byName` and lasts only as long as that entry.
const std::vector<EffectLook>& EffectLooks::Of(std::string_view name) const {
  static const std::vector<EffectLook> none;
  auto it = byName.find(name);
  return it == byName.end() ? none : it->second;
}

// Finds the row by comparing member pointers, so `&BattleEffects::exploPatEmitter` gives the
// number of "exploPat" looks. Single rows hold null there and never match a list field.
size_t EffectLooks::Count(EffectKind::ManyEmitters emitters) const {
  for (const EffectKind& kind : EffectKinds()) {
    if (kind.emitters == emitters) return Of(kind.name).size();
  }
  return 0;
}

bool EffectLooks::FromJson(const nlohmann::json& doc, const std::string& shownName,
                           EffectLooks& out, dm::ContentCheck& check) {
  dm::JsonFields top(doc, shownName, check);
  // Everything is read into a local set, so a failed load leaves `out` as it was.
  EffectLooks l;
  bool good = true;
  for (const EffectKind& kind : EffectKinds()) {
    std::vector<EffectLook>& looks = l.byName[kind.name];
    // The read comes before `&& good` for the same reason as in `ReadMany`: later effects are
    // still checked after one fails.
    good = (kind.HasVariants() ? ReadMany(top, kind, looks) : ReadOne(top, kind, looks)) && good;
  }
  top.NoOthers();
  if (!good || !top.ok()) return false;
  out = std::move(l);
  return true;
}

bool EffectLooks::Load(const std::string& path, EffectLooks& out, dm::ContentCheck& check) {
  nlohmann::json doc;
  return dm::LoadJsonFile(path, path, doc, check) && FromJson(doc, path, out, check);
}

}  // namespace dunmarch
