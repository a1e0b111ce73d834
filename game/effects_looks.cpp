/*
 * Turns the JSON description of the battle effects into EffectLooks, then copies a look onto a
 * particle emitter. Load opens the document and hands each named entry to ReadOne or each list to
 * ReadMany; both go through ReadLook, which uses a LookReader to fill one EffectLook field by
 * field. Each step returns false on failure, and the && chains pass that straight up, so reading
 * stops at the first failed check and the one error string describes it. ApplyTo is separate from
 * reading and works from a look that is already filled.
 */
#include "game/effects_looks.h"

#include "game/json_fields.h"
#include "platform/particles/particle_emitter.h"
#include "platform/render/textures.h"

namespace dunmarch {

namespace {

// Bound for the spin fields: angularVelocity may run from -10000 to 10000, rndAngularVelocity from
// 0 to 10000.
constexpr float kBig = 1e4f;

// Reads the field only when the entry names it; the look's default stays otherwise.
class LookReader {
 public:
  // Keeps references to the entry and the error string, so both must outlive the reader. In Load
  // the parsed document stays alive until all the entries are read.
  LookReader(const nlohmann::json& j, const std::string& where, std::string& error)
      : j_(j), f_(j, where, error) {}

  // An entry that is not a JSON object counts as naming nothing.
  bool Has(const char* name) const { return j_.is_object() && j_.contains(name); }
  // An absent field is a success that leaves out untouched; a present one must pass the check
  // against lo and hi. Int and Bool follow the same pattern.
  bool Float(const char* name, float& out, float lo, float hi) {
    return !Has(name) || f_.Float(name, out, lo, hi);
  }
  bool Int(const char* name, int& out, int lo, int hi) {
    return !Has(name) || f_.Int(name, out, lo, hi);
  }
  bool Bool(const char* name, bool& out) { return !Has(name) || f_.Bool(name, out); }
  // Reads into a plain array first, so out keeps its old value when the field is refused.
  bool Vec3(const char* name, glm::vec3& out) {
    if (!Has(name)) return true;
    float v[3];
    if (!f_.Vec3(name, v)) return false;
    out = {v[0], v[1], v[2]};
    return true;
  }
  bool Range(const char* name, glm::vec2& out, float lo, float hi) {
    if (!Has(name)) return true;
    std::vector<float> v;
    if (!f_.FloatArray(name, v, lo, hi, 2)) return false;
    // Equal ends are allowed and give a fixed value: [0.5, 0.5] passes, [0.5, 0.2] is refused, and
    // so is a list of one number.
    if (v.size() != 2 || v[0] > v[1]) return f_.Fail(name, "must be [smallest, largest]");
    out = {v[0], v[1]};
    return true;
  }
  bool Colors(std::array<glm::vec4, 5>& out) {
    if (!Has("colors")) return true;
    std::vector<float> v;
    if (!f_.FloatArray("colors", v, 0.0f, 1.0f, 20)) return false;
    // A partial list is refused rather than padded, because the loop below reads all 20 numbers.
    if (v.size() != 20) return f_.Fail("colors", "must be five [r, g, b, a] keys, 20 numbers");
    // The flat list is cut into groups of four: key 2, for instance, takes numbers 8 to 11 as its
    // r, g, b and a.
    for (size_t k = 0; k < 5; ++k) out[k] = {v[k * 4], v[k * 4 + 1], v[k * 4 + 2], v[k * 4 + 3]};
    return true;
  }
  bool Sheet(EffectLook& look) {
    if (!Has("uvAnimation")) return true;
    std::vector<float> v;
    if (!f_.FloatArray("uvAnimation", v, 0.0f, 64.0f, 3)) return false;
    // Columns and rows must be at least 1, while cycles may be 0. This also keeps a file from
    // spelling out the 0 tiles that mean no sheet; leaving the field out does that.
    if (v.size() != 3 || v[0] < 1 || v[1] < 1)
      return f_.Fail("uvAnimation", "must be [columns, rows, cycles]");
    // The cast drops any fraction, so [4, 2.5, 1] gives 4 columns, 2 rows and 1 cycle.
    look.uvTiles = {static_cast<int>(v[0]), static_cast<int>(v[1])};
    look.uvCycles = v[2];
    return true;
  }
  // Unlike the other readers this one writes its fields even when the entry names neither: the
  // local defaults then give an additive, unstretched look, matching a fresh EffectLook.
  bool Mode(EffectLook& look) {
    std::string blend = "additive", render = "billboard";
    if (Has("blend") && !f_.String("blend", blend)) return false;
    if (blend != "additive" && blend != "alpha")
      return f_.Fail("blend", "must be \"additive\" or \"alpha\"");
    look.blend = blend == "alpha" ? dm::BlendMode::kAlpha : dm::BlendMode::kAdditive;
    if (Has("render") && !f_.String("render", render)) return false;
    if (render != "billboard" && render != "stretched" && render != "stretchedAhead")
      return f_.Fail("render", "must be \"billboard\", \"stretched\" or \"stretchedAhead\"");
    // One word sets two flags: "stretched" gives stretched alone, "stretchedAhead" gives both,
    // "billboard" clears both.
    look.stretched = render != "billboard";
    look.stretchAhead = render == "stretchedAhead";
    return true;
  }
  // Gives direct access for fields read without the Has test, where no default stands in silently,
  // and for the closing NoOthers check.
  JsonFields& fields() { return f_; }

 private:
  const nlohmann::json& j_;
  JsonFields f_;
};

// Fills look in place, so a failure part way leaves it half written. The callers cope by reading
// into objects that are dropped on failure.
bool ReadLook(const nlohmann::json& j, const std::string& where, bool isFlash, EffectLook& look,
              std::string& error) {
  LookReader r(j, where, error);
  glm::vec2 tiling = look.tiling;
  // The texture is read without the Has test, unlike the optional fields after it.
  if (!(r.fields().String("texture", look.texture) && r.Mode(look) &&
        r.Float("lengthScale", look.lengthScale, 0.0f, 100.0f) &&
        r.Float("velocityScale", look.velocityScale, 0.0f, 1000.0f) &&
        r.Range("size", look.size, 0.0f, 100.0f) && r.Range("life", look.life, 0.001f, 60.0f) &&
        r.Vec3("localVelocity", look.localVelocity) &&
        r.Vec3("worldVelocity", look.worldVelocity) && r.Vec3("rndVelocity", look.rndVelocity) &&
        r.Vec3("ellipsoid", look.ellipsoid) && r.Vec3("force", look.force) &&
        r.Float("damping", look.damping, 0.0f, 1.0f) &&
        r.Float("sizeGrow", look.sizeGrow, -10.0f, 100.0f) &&
        r.Bool("rndRotation", look.rndRotation) &&
        r.Float("angularVelocity", look.angularVelocity, -kBig, kBig) &&
        r.Float("rndAngularVelocity", look.rndAngularVelocity, 0.0f, kBig) &&
        r.Bool("useWorldSpace", look.useWorldSpace) &&
        r.Int("maxParticles", look.maxParticles, 1, 4096) && r.Colors(look.colors) &&
        r.Range("tiling", tiling, 0.001f, 100.0f) && r.Sheet(look) &&
        r.Float("depth", look.depth, -9.0f, 100.0f) &&
        r.Int("sortingOrder", look.sortingOrder, -1000, 1000))) {
    return false;
  }
  // Tiling is [x, y]; Range only checks it holds two numbers in range.
  look.tiling = tiling;
  if (isFlash) {
    // The lower bound of 1 also protects the division below. A strip of 4 frames gets tiling.x
    // 0.25, replacing whatever x the entry's own tiling gave.
    if (!r.fields().Int("frames", look.frames, 1, 64)) return false;
    // The strip's frames sit side by side, one texture width each.
    look.tiling.x = 1.0f / static_cast<float>(look.frames);
  }
  // Comes last, once the fields above have been asked for, including frames, which is read for
  // flashes alone.
  return r.fields().NoOthers();
}

bool ReadOne(JsonFields& top, const std::string& path, const char* name, EffectLook& look,
             std::string& error) {
  const nlohmann::json* j = top.Child(name, false);
  return j != nullptr && ReadLook(*j, path + ": " + name, false, look, error);
}

// Reads a list of variants whose order matters, since callers pick one by its index. The label
// passed down carries that index, so a fault in the fourth explosion is reported under "exploPat
// 3".
bool ReadMany(JsonFields& top, const std::string& path, const char* name, size_t atLeast,
              bool isFlash, std::vector<EffectLook>& looks, std::string& error) {
  const nlohmann::json* list = top.Child(name, true);
  if (list == nullptr) return false;
  // More variants than atLeast are accepted. With kFlashKinds at 8, a list of 7 flashes is refused
  // because index 7 would not exist.
  if (list->size() < atLeast)
    return top.Fail(name, "must hold at least " + std::to_string(atLeast) + " variants");
  looks.clear();
  for (size_t i = 0; i < list->size(); ++i) {
    // A fresh look for each variant, so fields left out fall back to the defaults and not to the
    // previous variant's values.
    EffectLook look;
    if (!ReadLook((*list)[i], path + ": " + name + " " + std::to_string(i), isFlash, look, error))
      return false;
    looks.push_back(std::move(look));
  }
  return true;
}

}  // namespace

// Copies the look onto the emitter. depth and frames are not applied here, so a caller that needs
// them must read them from the look.
void EffectLook::ApplyTo(dm::ParticleEmitter& e, dm::Textures& textures) const {
  // The material is made anew on each call and then given this look's tiling, so emitters sharing
  // a picture can still differ in scale and blending.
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

bool EffectLooks::Load(const std::string& path, EffectLooks& out, std::string& error) {
  nlohmann::json doc;
  if (!LoadJsonFile(path, path, doc, error)) return false;
  JsonFields top(doc, path, error);
  // Everything is read into a local set and moved to out at the end, so a failed load leaves the
  // caller's looks as they were.
  EffectLooks l;
  if (!(ReadOne(top, path, "gunLinePat", l.gunLinePat, error) &&
        ReadMany(top, path, "gunFirePat", kFlashKinds, true, l.gunFirePat, error) &&
        ReadOne(top, path, "gunHitSparkPat", l.gunHitSparkPat, error) &&
        ReadOne(top, path, "missileSmokePat", l.missileSmokePat, error) &&
        ReadOne(top, path, "missileExploPat", l.missileExploPat, error) &&
        ReadOne(top, path, "missileTagPat", l.missileTagPat, error) &&
        ReadMany(top, path, "gunShellPat", kShellKinds, false, l.gunShellPat, error) &&
        ReadMany(top, path, "scrapPat", 1, false, l.scrapPat, error) &&
        ReadOne(top, path, "damageSparkPat", l.damageSparkPat, error) &&
        ReadMany(top, path, "exploPat", kExplosionKinds, false, l.exploPat, error) &&
        ReadOne(top, path, "sawPat", l.sawPat, error) &&
        ReadOne(top, path, "laserPat", l.laserPat, error) &&
        ReadOne(top, path, "gaussPat", l.gaussPat, error) &&
        ReadMany(top, path, "butPat", 1, false, l.butPat, error) &&
        ReadOne(top, path, "enemyMissilePat", l.enemyMissilePat, error) &&
        ReadOne(top, path, "enemyFlame", l.enemyFlame, error) &&
        ReadOne(top, path, "bonusPat", l.bonusPat, error) && top.NoOthers())) {
    return false;
  }
  out = std::move(l);
  return true;
}

}  // namespace dunmarch
