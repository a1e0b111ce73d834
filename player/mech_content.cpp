#include "player/mech_content.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/animation/clip_loader.h"

namespace dunmarch {

namespace {

using nlohmann::json;

// Reads one JSON document field by field; the first problem is kept with the
// path of the field that caused it.
class Reader {
 public:
  Reader(std::string file, std::string& error) : file_(std::move(file)), error_(error) {}

  bool Fail(const std::string& where, const std::string& what) {
    if (error_.empty()) error_ = file_ + ": " + where + ": " + what;
    return false;
  }
  const json* Get(const json& j, const char* key, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) {
      Fail(where + key, "is missing");
      return nullptr;
    }
    return &j[key];
  }
  bool Number(const json& j, const char* key, const std::string& where, float& out, float lo,
              float hi) {
    const json* v = Get(j, key, where);
    if (v == nullptr) return false;
    if (!v->is_number()) return Fail(where + key, "must be a number");
    const float f = v->get<float>();
    if (f < lo || f > hi)
      return Fail(where + key, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = f;
    return true;
  }
  bool Int(const json& j, const char* key, const std::string& where, int& out, int lo, int hi) {
    float f = 0.0f;
    if (!Number(j, key, where, f, static_cast<float>(lo), static_cast<float>(hi))) return false;
    if (f != static_cast<float>(static_cast<int>(f))) return Fail(where + key, "must be whole");
    out = static_cast<int>(f);
    return true;
  }
  bool Text(const json& j, const char* key, const std::string& where, std::string& out) {
    const json* v = Get(j, key, where);
    if (v == nullptr) return false;
    if (!v->is_string()) return Fail(where + key, "must be a string");
    out = v->get<std::string>();
    return true;
  }
  bool Floats(const json& j, const char* key, const std::string& where, std::vector<float>& out,
              size_t count) {
    const json* v = Get(j, key, where);
    if (v == nullptr) return false;
    if (!v->is_array() || (count != 0 && v->size() != count))
      return Fail(where + key, "must be an array of " + std::to_string(count) + " numbers");
    out.clear();
    for (const json& e : *v) {
      if (!e.is_number()) return Fail(where + key, "must hold numbers only");
      out.push_back(e.get<float>());
    }
    return true;
  }
  bool Vec2(const json& j, const char* key, const std::string& where, glm::vec2& out) {
    std::vector<float> v;
    if (!Floats(j, key, where, v, 2)) return false;
    out = {v[0], v[1]};
    return true;
  }
  bool Vec3(const json& j, const char* key, const std::string& where, glm::vec3& out) {
    std::vector<float> v;
    if (!Floats(j, key, where, v, 3)) return false;
    out = {v[0], v[1], v[2]};
    return true;
  }
  bool Vec4(const json& j, const char* key, const std::string& where, glm::vec4& out) {
    std::vector<float> v;
    if (!Floats(j, key, where, v, 4)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }

 private:
  std::string file_;
  std::string& error_;
};

bool ReadParts(Reader& r, const json& doc, MechContent& m) {
  const json* parts = r.Get(doc, "parts", "");
  if (parts == nullptr) return false;
  std::set<std::string> known{""};
  for (size_t i = 0; i < parts->size(); ++i) {
    const json& p = (*parts)[i];
    const std::string at = "parts[" + std::to_string(i) + "].";
    MechPart part;
    if (!r.Text(p, "name", at, part.name) || !r.Text(p, "parent", at, part.parent) ||
        !r.Vec3(p, "position", at, part.position))
      return false;
    if (known.count(part.parent) == 0) return r.Fail(at + "parent", "names no earlier part");
    if (p.contains("art") && !r.Text(p, "art", at, part.art)) return false;
    if (p.contains("cells") && !r.Int(p, "cells", at, part.cells, 1, 64)) return false;
    if (p.contains("pivot") && !r.Vec2(p, "pivot", at, part.pivot)) return false;
    if (p.contains("scale") && !r.Vec2(p, "scale", at, part.scale)) return false;
    known.insert(part.parent.empty() ? part.name : part.parent + "/" + part.name);
    m.parts.push_back(std::move(part));
  }
  return true;
}

bool ReadAnimation(Reader& r, const json& doc, const char* key, const std::string& clipDir,
                   MechAnimation& out, std::string& error) {
  const json* animations = r.Get(doc, "animations", "");
  if (animations == nullptr) return false;
  const json* a = r.Get(*animations, key, "animations.");
  if (a == nullptr) return false;
  const std::string at = std::string("animations.") + key + ".";
  if (!r.Text(*a, "part", at, out.part) || !r.Text(*a, "default", at, out.defaultState))
    return false;
  const json* clips = r.Get(*a, "clips", at);
  if (clips == nullptr) return false;
  for (const json& c : *clips) {
    if (!c.is_string()) return r.Fail(at + "clips", "must hold clip names");
    std::string clipError;
    auto clip = dm::LoadAnimationClip(clipDir + "/" + c.get<std::string>() + ".json", clipError);
    if (clip == nullptr) {
      error = clipError;
      return false;
    }
    out.clips.push_back(std::move(clip));
  }
  return true;
}

bool ReadSlots(Reader& r, const json& doc, MechContent& m) {
  const json* slots = r.Get(doc, "slots", "");
  if (slots == nullptr) return false;
  for (size_t i = 0; i < slots->size(); ++i) {
    const json& s = (*slots)[i];
    const std::string at = "slots[" + std::to_string(i) + "].";
    MechSlot slot;
    const json* single = r.Get(s, "singleShot", at);
    if (single == nullptr) return false;
    if (!single->is_boolean()) return r.Fail(at + "singleShot", "must be true or false");
    slot.singleShot = single->get<bool>();
    if (!r.Text(s, "name", at, slot.name) || !r.Int(s, "record", at, slot.record, 1, 99) ||
        !r.Text(s, "aim", at, slot.aim) || !r.Vec2(s, "zone", at, slot.zone) ||
        !r.Number(s, "maxDis", at, slot.maxDis, 0.1f, 100.0f) ||
        !r.Int(s, "maxAmmo", at, slot.maxAmmo, -1, 100000) ||
        !r.Number(s, "shootSpeed", at, slot.shootSpeed, 0.0f, 10.0f) ||
        !r.Vec2(s, "muzzle", at, slot.muzzle))
      return false;
    if (slot.zone.x < 0.0f || slot.zone.y > 1.0f || slot.zone.x > slot.zone.y)
      return r.Fail(at + "zone", "must be [low, high] within 0..1");
    m.slots.push_back(std::move(slot));
  }
  if (m.startSlot >= static_cast<int>(m.slots.size())) return r.Fail("startSlot", "names no slot");
  return true;
}

bool ReadBody(Reader& r, const json& doc, MechContent& m) {
  const json* body = r.Get(doc, "body", "");
  if (body == nullptr) return false;
  const json* capsule = r.Get(*body, "capsule", "body.");
  const json* foot = r.Get(*body, "foot", "body.");
  return capsule != nullptr && foot != nullptr &&
         r.Number(*body, "mass", "body.", m.mass, 0.01f, 1000.0f) &&
         r.Number(*capsule, "radius", "body.capsule.", m.capsuleRadius, 0.05f, 5.0f) &&
         r.Number(*capsule, "height", "body.capsule.", m.capsuleHeight, 0.1f, 10.0f) &&
         r.Vec2(*capsule, "center", "body.capsule.", m.capsuleCenter) &&
         r.Vec2(*foot, "size", "body.foot.", m.footSize) &&
         r.Vec2(*foot, "center", "body.foot.", m.footCenter);
}

bool ReadTables(Reader& r, const json& doc, MechContent& m) {
  if (!r.Floats(doc, "health", "", m.health, MechContent::kLevels) ||
      !r.Floats(doc, "shield", "", m.shield, MechContent::kLevels))
    return false;
  for (float v : m.health) {
    if (v <= 0.0f) return r.Fail("health", "every level needs health above 0");
  }
  for (float v : m.shield) {
    if (v <= 0.0f) return r.Fail("shield", "every level needs a shield above 0");
  }
  const json* colors = r.Get(doc, "colors", "");
  return colors != nullptr && r.Vec4(*colors, "normal", "colors.", m.normalColor) &&
         r.Vec4(*colors, "shieldInjury", "colors.", m.shieldInjuryColor) &&
         r.Vec4(*colors, "healthInjury", "colors.", m.healthInjuryColor);
}

bool ReadSpecials(Reader& r, const json& doc, MechContent& m) {
  const json* specials = r.Get(doc, "specials", "");
  if (specials == nullptr) return false;
  for (size_t i = 0; i < specials->size(); ++i) {
    const std::string at = "specials[" + std::to_string(i) + "].";
    MechSpecial s;
    if (!r.Text((*specials)[i], "name", at, s.name) ||
        !r.Int((*specials)[i], "layer", at, s.layer, 1, 16))
      return false;
    m.specials.push_back(std::move(s));
  }
  return true;
}

bool ReadController(Reader& r, const json& doc, MechContent& m) {
  const json* c = r.Get(doc, "controller", "");
  if (c == nullptr) return false;
  std::vector<float> layers;
  if (!r.Vec3(*c, "moveSpeed", "controller.", m.moveSpeed) ||
      !r.Number(*c, "jumpPower", "controller.", m.jumpPower, 0.0f, 50.0f) ||
      !r.Number(*c, "findRange", "controller.", m.findRange, 0.0f, 100.0f) ||
      !r.Number(*c, "maxAss", "controller.", m.maxAss, 0.0f, 180.0f) ||
      !r.Floats(*c, "enemyLayers", "controller.", layers, 0))
    return false;
  for (float l : layers) {
    if (l < 0.0f || l > 31.0f) return r.Fail("controller.enemyLayers", "layers run from 0 to 31");
    m.enemyLayers.push_back(static_cast<int>(l));
  }
  return true;
}

}  // namespace

bool MechContent::Load(const std::string& path, MechContent& out, std::string& error) {
  error.clear();
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = path + ": is not a JSON object";
    return false;
  }
  Reader r(path, error);
  MechContent m;
  const std::string clipDir = (std::filesystem::path(path).parent_path() / "clips").string();
  const bool ok = r.Number(doc, "pixelsPerUnit", "", m.pixelsPerUnit, 1.0f, 4096.0f) &&
                  r.Number(doc, "depth", "", m.depth, -100.0f, 100.0f) &&
                  r.Int(doc, "layer", "", m.layer, 0, 31) && ReadBody(r, doc, m) &&
                  ReadParts(r, doc, m) && ReadAnimation(r, doc, "legs", clipDir, m.legs, error) &&
                  ReadAnimation(r, doc, "body", clipDir, m.body, error) &&
                  ReadAnimation(r, doc, "arm", clipDir, m.arm, error) && ReadSpecials(r, doc, m) &&
                  ReadTables(r, doc, m) && r.Int(doc, "startSlot", "", m.startSlot, 0, 63) &&
                  ReadSlots(r, doc, m) && ReadController(r, doc, m);
  if (!ok) return false;
  out = std::move(m);
  return true;
}

}  // namespace dunmarch
