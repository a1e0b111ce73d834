/*
 * Turns a JSON document into an animation clip, checking it on the way. Control goes from the
 * clip's own fields to each track, each key and its value, whose accepted shape depends on the
 * track's property. A failure is reported and remembered while reading goes on, so one pass can
 * report several problems. The clip is filled as tracks are read and handed out only if nothing
 * failed.
 */
#include "platform/animation/clip_loader.h"

#include <filesystem>
#include <optional>

#include "platform/content/json_fields.h"

namespace dm {

namespace {

using nlohmann::json;

// Keys hold positions, angles, scales and colours: anything a designer means
// fits well inside this, and anything beyond it is a typo.
constexpr float kBig = 1e6f;

// The name tables and the enum tables below are parallel: a choice yields an index into the names,
// which then picks the enum value. Entries must be added or moved in both, and index 0 of the
// wraps is the default.
const char* const kWraps[] = {"loop", "clamp", "once"};
const char* const kInterps[] = {"linear", "step", "smooth"};
const char* const kProperties[] = {"position", "rotation", "quaternion", "scale", "color"};
constexpr AnimProperty kPropertyOf[] = {AnimProperty::kPosition, AnimProperty::kEulerRotation,
                                        AnimProperty::kQuaternionRotation, AnimProperty::kScale,
                                        AnimProperty::kColor};
constexpr WrapMode kWrapOf[] = {WrapMode::kLoop, WrapMode::kClamp, WrapMode::kOnce};
constexpr KeyInterpolation kInterpOf[] = {KeyInterpolation::kLinear, KeyInterpolation::kStep,
                                          KeyInterpolation::kSmooth};

// The default clip name: "clips/walk.json" gives "walk".
std::string StemOf(const std::string& source) {
  return std::filesystem::path(source).stem().string();
}

// A number or a list of `min` to `max` numbers, each finite and in range.
bool ReadNumbers(JsonFields& f, const json& v, size_t min, size_t max, const char* what, float* out,
                 size_t& count) {
  std::string why;
  // A bare number passes only where a single value is allowed, so 30 is accepted for a rotation
  // but not for a position.
  if (v.is_number() && min == 1) {
    count = 1;
    return ReadNumber(v, -kBig, kBig, out[0], why) || f.Fail("v", why);
  }
  if (!v.is_array() || v.size() < min || v.size() > max) return f.Fail("v", what);
  for (size_t i = 0; i < v.size(); ++i) {
    if (!ReadNumber(v[i], -kBig, kBig, out[i], why))
      return f.Fail("v", "entry " + std::to_string(i) + " " + why);
  }
  count = v.size();
  return true;
}

bool ReadValue(JsonFields& f, const json& v, AnimProperty property, glm::vec4& out) {
  // Entries the document leaves out stay 0, so a position of [1, 2] becomes (1, 2, 0).
  float n[4] = {0, 0, 0, 0};
  size_t count = 0;
  switch (property) {
    case AnimProperty::kPosition:
      if (!ReadNumbers(f, v, 2, 3, "expected [x, y] or [x, y, z]", n, count)) return false;
      out = glm::vec4(n[0], n[1], n[2], 0.0f);
      return true;
    case AnimProperty::kEulerRotation:
      if (!ReadNumbers(f, v, 1, 3, "expected z degrees or [x, y, z] degrees", n, count))
        return false;
      // Two numbers fit the 1 to 3 range checked above but are no valid rotation, so they are
      // refused here.
      if (count == 2) return f.Fail("v", "expected z degrees or [x, y, z] degrees");
      // A single number is a turn about z: 30 becomes (0, 0, 30).
      out = count == 1 ? glm::vec4(0.0f, 0.0f, n[0], 0.0f) : glm::vec4(n[0], n[1], n[2], 0.0f);
      return true;
    case AnimProperty::kQuaternionRotation:
      if (!ReadNumbers(f, v, 4, 4, "expected [x, y, z, w]", n, count)) return false;
      // An all-zero quaternion has no direction to normalise. Other lengths are accepted, since
      // sampling normalises them.
      if (n[0] == 0 && n[1] == 0 && n[2] == 0 && n[3] == 0)
        return f.Fail("v", "a rotation quaternion cannot be all zeros");
      out = glm::vec4(n[0], n[1], n[2], n[3]);
      return true;
    case AnimProperty::kScale:
      if (!ReadNumbers(f, v, 1, 3, "expected s, [x, y] or [x, y, z]", n, count)) return false;
      // A scale of 2 becomes (2, 2, 2), while [2, 3] becomes (2, 3, 1) and leaves depth unscaled.
      if (count == 1) out = glm::vec4(n[0], n[0], n[0], 0.0f);
      if (count == 2) out = glm::vec4(n[0], n[1], 1.0f, 0.0f);
      if (count == 3) out = glm::vec4(n[0], n[1], n[2], 0.0f);
      return true;
    case AnimProperty::kColor:
      if (!ReadNumbers(f, v, 3, 4, "expected [r, g, b] or [r, g, b, a]", n, count)) return false;
      // A colour without alpha is opaque.
      out = glm::vec4(n[0], n[1], n[2], count == 4 ? n[3] : 1.0f);
      return true;
  }
  return f.Fail("v", "unknown property");
}

bool ReadKey(const json& doc, const std::string& where, AnimProperty property, Keyframe& key,
             ContentCheck& check) {
  JsonFields f(doc, where, check);
  f.Float("t", key.time, 0.0f, kBig);
  // The result of reading the value is not used here; the key's outcome is taken from the field
  // reader at the end.
  if (const json* v = f.Raw("v")) ReadValue(f, *v, property, key.value);
  int interp = 0;
  if (f.Has("interp") && f.Choice("interp", interp, kInterps))
    key.interpolation = kInterpOf[interp];
  f.NoOthers();
  return f.ok();
}

bool ReadTrack(const json& doc, const std::string& where, AnimationClip& clip,
               ContentCheck& check) {
  JsonFields f(doc, where, check);
  std::string path;
  int property = 0;
  f.Text("path", path);
  const bool known = f.Choice("property", property, kProperties);
  const json* keys = f.List("keys", 1);
  f.NoOthers();
  // Without a known property the shape of the values is undecided, so the keys are not read and no
  // track is added.
  if (!known || keys == nullptr || !f.ok()) return false;
  clip.AddTrack(path, kPropertyOf[property]);
  bool good = true;
  // Below the smallest time a key may have, so a first key at 0 passes the order check.
  float last = -1.0f;
  for (size_t i = 0; i < keys->size(); ++i) {
    const std::string keyWhere = where + ".keys[" + std::to_string(i) + "]";
    Keyframe key;
    if (!ReadKey((*keys)[i], keyWhere, kPropertyOf[property], key, check)) {
      good = false;
      continue;
    }
    // Checked before the key is added, because the clip asserts rising times. A refused key does
    // not move the last time: after 0 and 2, keys at 1 and 1.5 are both reported against 2.
    if (key.time <= last) {
      check.Problem(keyWhere + ", field \"t\": key times must increase");
      good = false;
      continue;
    }
    last = key.time;
    clip.Key(key.time, key.value, key.interpolation);
  }
  return good;
}

}  // namespace

std::shared_ptr<AnimationClip> ParseAnimationClip(const json& doc, const std::string& source,
                                                  ContentCheck& check) {
  JsonFields f(doc, source, check);
  std::string name = StemOf(source);
  int wrap = 0;
  // Negative means no length was given, and the clip then uses its last key's time.
  float length = -1.0f;
  if (f.Has("name")) f.String("name", name);
  if (f.Has("wrap")) f.Choice("wrap", wrap, kWraps);
  if (f.Has("length")) f.Float("length", length, 0.0f, kBig);
  const json* tracks = f.List("tracks", 1);
  f.NoOthers();
  auto clip = std::make_shared<AnimationClip>(name, kWrapOf[wrap]);
  if (length >= 0.0f) clip->setLength(length);
  bool good = f.ok();
  if (tracks != nullptr) {
    // The track is read on the left of the "and", so it is still checked after an earlier one has
    // failed.
    for (size_t i = 0; i < tracks->size(); ++i)
      good =
          ReadTrack((*tracks)[i], source + ": tracks[" + std::to_string(i) + "]", *clip, check) &&
          good;
  }
  return good ? clip : nullptr;
}

std::shared_ptr<AnimationClip> LoadAnimationClip(const std::string& path,
                                                 const std::string& shownName,
                                                 ContentCheck& check) {
  json doc;
  if (!LoadJsonFile(path, shownName, doc, check)) return nullptr;
  return ParseAnimationClip(doc, shownName, check);
}

}  // namespace dm
