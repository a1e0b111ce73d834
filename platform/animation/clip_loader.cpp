#include "platform/animation/clip_loader.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace dm {

namespace {

using nlohmann::json;

// Collects the first problem with the field path it was found at.
class ClipReader {
 public:
  explicit ClipReader(std::string source) : source_(std::move(source)) {}

  std::shared_ptr<AnimationClip> Read(const json& doc);
  const std::string& error() const { return error_; }

 private:
  bool Fail(const std::string& field, const std::string& problem) {
    if (error_.empty()) error_ = source_ + ": " + field + ": " + problem;
    return false;
  }
  bool ReadWrap(const json& doc, WrapMode& wrap);
  bool ReadTrack(const json& doc, const std::string& field, AnimationClip& clip);
  bool ReadKey(const json& doc, const std::string& field, AnimProperty property, Keyframe& key);
  bool ReadValue(const json& v, const std::string& field, AnimProperty property, glm::vec4& out);
  bool ReadNumbers(const json& v, const std::string& field, size_t min, size_t max,
                   const char* what, float* out, size_t& count);

  std::string source_;
  std::string error_;
};

std::optional<AnimProperty> PropertyNamed(const std::string& name) {
  for (AnimProperty p :
       {AnimProperty::kPosition, AnimProperty::kEulerRotation, AnimProperty::kQuaternionRotation,
        AnimProperty::kScale, AnimProperty::kColor}) {
    if (name == AnimPropertyName(p)) return p;
  }
  return std::nullopt;
}

std::string StemOf(const std::string& source) {
  return std::filesystem::path(source).stem().string();
}

std::shared_ptr<AnimationClip> ClipReader::Read(const json& doc) {
  if (!doc.is_object()) {
    Fail("(document)", "expected an object");
    return nullptr;
  }
  std::string name = StemOf(source_);
  if (doc.contains("name")) {
    if (!doc["name"].is_string() || doc["name"].get<std::string>().empty()) {
      Fail("name", "expected a non-empty string");
      return nullptr;
    }
    name = doc["name"].get<std::string>();
  }
  WrapMode wrap = WrapMode::kLoop;
  if (!ReadWrap(doc, wrap)) return nullptr;
  auto clip = std::make_shared<AnimationClip>(name, wrap);
  if (doc.contains("length")) {
    const json& len = doc["length"];
    if (!len.is_number() || len.get<float>() < 0.0f) {
      Fail("length", "expected a number of seconds, 0 or more");
      return nullptr;
    }
    clip->setLength(len.get<float>());
  }
  if (!doc.contains("tracks") || !doc["tracks"].is_array() || doc["tracks"].empty()) {
    Fail("tracks", "expected a non-empty array");
    return nullptr;
  }
  const json& tracks = doc["tracks"];
  for (size_t i = 0; i < tracks.size(); ++i) {
    if (!ReadTrack(tracks[i], "tracks[" + std::to_string(i) + "]", *clip)) return nullptr;
  }
  return clip;
}

bool ClipReader::ReadWrap(const json& doc, WrapMode& wrap) {
  if (!doc.contains("wrap")) return true;
  const json& w = doc["wrap"];
  const std::string s = w.is_string() ? w.get<std::string>() : "";
  if (s == "loop") {
    wrap = WrapMode::kLoop;
  } else if (s == "clamp") {
    wrap = WrapMode::kClamp;
  } else if (s == "once") {
    wrap = WrapMode::kOnce;
  } else {
    return Fail("wrap", "expected \"loop\", \"clamp\" or \"once\"");
  }
  return true;
}

bool ClipReader::ReadTrack(const json& doc, const std::string& field, AnimationClip& clip) {
  if (!doc.is_object()) return Fail(field, "expected an object");
  if (!doc.contains("path") || !doc["path"].is_string())
    return Fail(field + ".path", "expected a child path (\"\" for the animated object)");
  if (!doc.contains("property") || !doc["property"].is_string())
    return Fail(field + ".property", "expected a property name");
  std::optional<AnimProperty> property = PropertyNamed(doc["property"].get<std::string>());
  if (!property)
    return Fail(field + ".property", "unknown property \"" + doc["property"].get<std::string>() +
                                         "\" (position, rotation, quaternion, scale, color)");
  if (!doc.contains("keys") || !doc["keys"].is_array() || doc["keys"].empty())
    return Fail(field + ".keys", "expected a non-empty array");
  clip.AddTrack(doc["path"].get<std::string>(), *property);
  const AnimationTrack& track = clip.tracks().back();
  const json& keys = doc["keys"];
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string keyField = field + ".keys[" + std::to_string(i) + "]";
    Keyframe key;
    if (!ReadKey(keys[i], keyField, *property, key)) return false;
    if (!track.keys.empty() && key.time <= track.keys.back().time)
      return Fail(keyField + ".t", "key times must increase");
    clip.Key(key.time, key.value, key.interpolation);
  }
  return true;
}

bool ClipReader::ReadKey(const json& doc, const std::string& field, AnimProperty property,
                         Keyframe& key) {
  if (!doc.is_object()) return Fail(field, "expected an object with \"t\" and \"v\"");
  if (!doc.contains("t") || !doc["t"].is_number() || doc["t"].get<float>() < 0.0f)
    return Fail(field + ".t", "expected a time in seconds, 0 or more");
  key.time = doc["t"].get<float>();
  if (!doc.contains("v")) return Fail(field + ".v", "missing");
  if (!ReadValue(doc["v"], field + ".v", property, key.value)) return false;
  if (!doc.contains("interp")) return true;
  const json& interp = doc["interp"];
  const std::string s = interp.is_string() ? interp.get<std::string>() : "";
  if (s == "linear") {
    key.interpolation = KeyInterpolation::kLinear;
  } else if (s == "step") {
    key.interpolation = KeyInterpolation::kStep;
  } else if (s == "smooth") {
    key.interpolation = KeyInterpolation::kSmooth;
  } else {
    return Fail(field + ".interp", "expected \"linear\", \"step\" or \"smooth\"");
  }
  return true;
}

bool ClipReader::ReadNumbers(const json& v, const std::string& field, size_t min, size_t max,
                             const char* what, float* out, size_t& count) {
  if (v.is_number() && min == 1) {
    out[0] = v.get<float>();
    count = 1;
    return true;
  }
  if (!v.is_array() || v.size() < min || v.size() > max) return Fail(field, what);
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return Fail(field, what);
    out[i] = v[i].get<float>();
  }
  count = v.size();
  return true;
}

bool ClipReader::ReadValue(const json& v, const std::string& field, AnimProperty property,
                           glm::vec4& out) {
  float n[4] = {0, 0, 0, 0};
  size_t count = 0;
  switch (property) {
    case AnimProperty::kPosition:
      if (!ReadNumbers(v, field, 2, 3, "expected [x, y] or [x, y, z]", n, count)) return false;
      out = glm::vec4(n[0], n[1], n[2], 0.0f);
      return true;
    case AnimProperty::kEulerRotation:
      if (!ReadNumbers(v, field, 1, 3, "expected z degrees or [x, y, z] degrees", n, count) ||
          count == 2)
        return Fail(field, "expected z degrees or [x, y, z] degrees");
      out = count == 1 ? glm::vec4(0.0f, 0.0f, n[0], 0.0f) : glm::vec4(n[0], n[1], n[2], 0.0f);
      return true;
    case AnimProperty::kQuaternionRotation:
      if (!ReadNumbers(v, field, 4, 4, "expected [x, y, z, w]", n, count)) return false;
      if (n[0] == 0 && n[1] == 0 && n[2] == 0 && n[3] == 0)
        return Fail(field, "a rotation quaternion cannot be all zeros");
      out = glm::vec4(n[0], n[1], n[2], n[3]);
      return true;
    case AnimProperty::kScale:
      if (!ReadNumbers(v, field, 1, 3, "expected s, [x, y] or [x, y, z]", n, count)) return false;
      if (count == 1) out = glm::vec4(n[0], n[0], n[0], 0.0f);
      if (count == 2) out = glm::vec4(n[0], n[1], 1.0f, 0.0f);
      if (count == 3) out = glm::vec4(n[0], n[1], n[2], 0.0f);
      return true;
    case AnimProperty::kColor:
      if (!ReadNumbers(v, field, 3, 4, "expected [r, g, b] or [r, g, b, a]", n, count))
        return false;
      out = glm::vec4(n[0], n[1], n[2], count == 4 ? n[3] : 1.0f);
      return true;
  }
  return Fail(field, "unknown property");
}

}  // namespace

std::shared_ptr<AnimationClip> ParseAnimationClip(const json& doc, const std::string& source,
                                                  std::string& error) {
  ClipReader reader(source);
  std::shared_ptr<AnimationClip> clip = reader.Read(doc);
  if (!clip) error = reader.error();
  return clip;
}

std::shared_ptr<AnimationClip> LoadAnimationClip(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open the file";
    return nullptr;
  }
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    error = path + ": not valid JSON";
    return nullptr;
  }
  return ParseAnimationClip(doc, path, error);
}

}  // namespace dm
