/*
 * Turns the layers document into a BattleLayers and applies its untouching pairs to a physics
 * world. Load reads the file and passes the document to FromJson, which fills the layer table
 * first, because masks and pairs are resolved by name through it. Problems gather in the check
 * instead of stopping at the first, and the caller's object is replaced only when the document
 * passes.
 */
#include "game/battle_layers.h"

#include "platform/content/json_fields.h"
#include "platform/physics/physics_world.h"

namespace dunmarch {

namespace {

constexpr const char* kShownName = "content/physics/layers.json";

void Mask(dm::JsonFields& f, const char* name, const BattleLayers& out, dm::LayerMask& mask) {
  std::vector<std::string> names;
  if (!f.Strings(name, names, 1)) return;
  mask = 0;
  for (const std::string& n : names) {
    const int layer = out.Layer(n);
    // Layer gives -1 for an unknown name, which must not reach LayerBit. Going on to the next name
    // lets one run report every unknown one.
    if (layer < 0) {
      f.Fail(name, "\"" + n + "\" is not a layer of \"layers\"");
      continue;
    }
    mask |= dm::LayerBit(layer);
  }
}

}  // namespace

int BattleLayers::Layer(const std::string& name) const {
  auto it = layers.find(name);
  return it != layers.end() ? it->second : -1;
}

// Only switches pairs off; pairs not listed keep whatever setting the world already has.
void BattleLayers::ApplyTo(dm::PhysicsWorld& world) const {
  for (const auto& [a, b] : noCollision) world.SetLayerCollision(a, b, false);
}

bool BattleLayers::FromJson(const nlohmann::json& doc, const std::string& shownName,
                            BattleLayers& out, dm::ContentCheck& check) {
  dm::JsonFields f(doc, shownName, check);
  std::string comment;
  if (f.Has("comment")) f.Text("comment", comment);
  BattleLayers result;
  if (const nlohmann::json* names = f.Child("layers", false)) {
    dm::JsonFields layerFields(*names, f.At("layers"), check);
    for (auto it = names->begin(); it != names->end(); ++it) {
      int layer = -1;
      // The range 0 to 31 gives each layer its own bit in a 32-bit mask. A rejected number is not
      // stored, so later uses of that name fail too.
      if (layerFields.Int(it.key().c_str(), layer, 0, 31)) result.layers[it.key()] = layer;
    }
  }
  Mask(f, "playerGunMask", result, result.playerGunMask);
  Mask(f, "enemyMask", result, result.enemyMask);
  if (const nlohmann::json* pairs = f.Child("noCollision", true)) {
    for (const nlohmann::json& pair : *pairs) {
      // The tests run left to right, so the entries are indexed only once the size is known to be
      // two, and read as text only once both are strings.
      const bool named =
          pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string();
      const int a = named ? result.Layer(pair[0].get<std::string>()) : -1;
      const int b = named ? result.Layer(pair[1].get<std::string>()) : -1;
      if (a < 0 || b < 0) {
        f.Fail("noCollision", "every entry must be two names of \"layers\"");
        continue;
      }
      result.noCollision.emplace_back(a, b);
    }
  }
  f.NoOthers();
  if (!f.ok()) return false;
  out = std::move(result);
  return true;
}

bool BattleLayers::Load(const std::string& path, BattleLayers& out, dm::ContentCheck& check) {
  return dm::ReadContentFile(path, kShownName, check, [&](const nlohmann::json& doc) {
    return FromJson(doc, kShownName, out, check);
  });
}

}  // namespace dunmarch
