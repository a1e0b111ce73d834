/*
 * Reads a JSON document from disk and takes typed, range-checked values out of one of its objects.
 * LoadJsonFile gives an object or an error text; a JsonFields built on such an object then serves
 * one reader call per field. The readers fetch their value through Field, which also notes the
 * name as known, and report problems through Fail. NoOthers compares the object's keys with those
 * noted names, so it belongs after the last reader call.
 */
#include "game/json_fields.h"

#include <fstream>
#include <sstream>

namespace dunmarch {

namespace {
// Default stream formatting keeps the limits short in messages: 0.1f prints as 0.1, where
// std::to_string would print 0.100000.
std::string Show(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

bool LoadJsonFile(const std::string& path, const std::string& shownName, nlohmann::json& out,
                  std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = shownName + ": cannot open the file (looked at " + path + ")";
    return false;
  }
  try {
    // A syntax error throws, and is turned into a message here so that the caller just sees false.
    out = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    error = shownName + ": not valid JSON: " + e.what();
    return false;
  }
  // Valid JSON may still be a list or a bare number, which has no fields to look up.
  if (!out.is_object()) {
    error = shownName + ": the top level must be an object";
    return false;
  }
  return true;
}

// The object and the error text are held by reference, so both must outlive this reader.
JsonFields::JsonFields(const nlohmann::json& object, std::string where, std::string& error)
    : object_(object), where_(std::move(where)), error_(error) {}

// Returns false so that a reader can report and leave in one statement. The text is overwritten
// each time, so a caller that wants the first problem must stop at the first false.
bool JsonFields::Fail(const char* name, const std::string& problem) {
  error_ = where_ + ", field \"" + name + "\": " + problem;
  return false;
}

const nlohmann::json* JsonFields::Field(const char* name) {
  // Noted before any check, so a field that is missing or has a bad value still counts as known to
  // NoOthers.
  read_.insert(name);
  if (!object_.is_object()) {
    error_ = where_ + ": must be an object";
    return nullptr;
  }
  auto it = object_.find(name);
  if (it == object_.end()) {
    Fail(name, "missing");
    return nullptr;
  }
  // Points into the caller's document, not at a copy, so it is good for as long as that document
  // stays unchanged.
  return &*it;
}

bool JsonFields::Int(const char* name, int& out, int lo, int hi) {
  const nlohmann::json* v = Field(name);
  if (v == nullptr) return false;
  // A number written with a fraction part, even 2.0, is stored as floating point and refused here.
  if (!v->is_number_integer()) return Fail(name, "must be a whole number");
  // Compared in 64 bits before narrowing: 3000000000 is reported as out of range instead of
  // wrapping into a valid int.
  const long long n = v->get<long long>();
  if (n < lo || n > hi) {
    return Fail(name, "must be from " + std::to_string(lo) + " to " + std::to_string(hi) +
                          " (got " + std::to_string(n) + ")");
  }
  out = static_cast<int>(n);
  return true;
}

bool JsonFields::Float(const char* name, float& out, float lo, float hi) {
  const nlohmann::json* v = Field(name);
  if (v == nullptr) return false;
  // Whole numbers pass as well, so 5 is read as 5.0.
  if (!v->is_number()) return Fail(name, "must be a number");
  const double d = v->get<double>();
  // Phrased as "not inside" because comparisons with NaN are false, so a NaN is refused too.
  if (!(d >= lo && d <= hi)) {
    return Fail(name, "must be from " + Show(lo) + " to " + Show(hi) + " (got " +
                          Show(static_cast<float>(d)) + ")");
  }
  out = static_cast<float>(d);
  return true;
}

bool JsonFields::Bool(const char* name, bool& out) {
  const nlohmann::json* v = Field(name);
  if (v == nullptr) return false;
  if (!v->is_boolean()) return Fail(name, "must be true or false");
  out = v->get<bool>();
  return true;
}

bool JsonFields::String(const char* name, std::string& out) {
  const nlohmann::json* v = Field(name);
  if (v == nullptr) return false;
  if (!v->is_string() || v->get<std::string>().empty())
    return Fail(name, "must be a non-empty text");
  out = v->get<std::string>();
  return true;
}

bool JsonFields::StringPair(const char* name, std::array<std::string, 2>& out) {
  const nlohmann::json* v = Field(name);
  if (v == nullptr) return false;
  if (!v->is_array() || v->size() != 2)
    return Fail(name, "must be two texts, English then Chinese");
  for (size_t i = 0; i < 2; ++i) {
    // Entry 0 is stored before entry 1 is checked, so a failure on the second leaves the first
    // already replaced.
    if (!(*v)[i].is_string() || (*v)[i].get<std::string>().empty())
      return Fail(name, "entry " + std::to_string(i) + " must be a non-empty text");
    out[i] = (*v)[i].get<std::string>();
  }
  return true;
}

bool JsonFields::IntArray(const char* name, std::vector<int>& out, int lo, int hi,
                          size_t minCount) {
  const nlohmann::json* v = Field(name);
  if (v == nullptr) return false;
  if (!v->is_array()) return Fail(name, "must be a list of whole numbers");
  if (v->size() < minCount)
    return Fail(name, "must hold at least " + std::to_string(minCount) + " entries");
  // Cleared after the shape and count checks, so those failures keep the old contents. A bad entry
  // further on leaves the entries before it: with limits 0 to 9, [1, 2, 50] fails with out holding
  // 1 and 2.
  out.clear();
  for (size_t i = 0; i < v->size(); ++i) {
    const nlohmann::json& e = (*v)[i];
    if (!e.is_number_integer() || e.get<long long>() < lo || e.get<long long>() > hi) {
      return Fail(name, "entry " + std::to_string(i) + " must be a whole number from " +
                            std::to_string(lo) + " to " + std::to_string(hi));
    }
    out.push_back(e.get<int>());
  }
  return true;
}

bool JsonFields::FloatArray(const char* name, std::vector<float>& out, float lo, float hi,
                            size_t minCount) {
  const nlohmann::json* v = Field(name);
  if (v == nullptr) return false;
  if (!v->is_array()) return Fail(name, "must be a list of numbers");
  if (v->size() < minCount)
    return Fail(name, "must hold at least " + std::to_string(minCount) + " entries");
  out.clear();
  for (size_t i = 0; i < v->size(); ++i) {
    const nlohmann::json& e = (*v)[i];
    // Same negated range test as in Float, applied to each entry.
    if (!e.is_number() || !(e.get<double>() >= lo && e.get<double>() <= hi)) {
      return Fail(name, "entry " + std::to_string(i) + " must be a number from " + Show(lo) +
                            " to " + Show(hi));
    }
    out.push_back(e.get<float>());
  }
  return true;
}

bool JsonFields::Vec3(const char* name, float out[3]) {
  const nlohmann::json* v = Field(name);
  if (v == nullptr) return false;
  if (!v->is_array() || v->size() != 3) return Fail(name, "must be three numbers [x, y, z]");
  for (size_t i = 0; i < 3; ++i) {
    // Checked one by one while storing, so [1, 2, "a"] fails with x and y already written.
    if (!(*v)[i].is_number()) return Fail(name, "must be three numbers [x, y, z]");
    out[i] = (*v)[i].get<float>();
  }
  return true;
}

// Null means the problem has been reported. Otherwise the nested value can feed another
// JsonFields, which keeps its own set of known names.
const nlohmann::json* JsonFields::Child(const char* name, bool wantArray) {
  const nlohmann::json* v = Field(name);
  if (v == nullptr) return nullptr;
  if (wantArray ? !v->is_array() : !v->is_object()) {
    Fail(name, wantArray ? "must be a list" : "must be an object");
    return nullptr;
  }
  return v;
}

bool JsonFields::NoOthers() {
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    // Stops at the first unknown key. A misspelt "bonusRat" is caught here, while the absent
    // "bonusRate" is caught by its own reader.
    if (read_.count(it.key()) == 0) return Fail(it.key().c_str(), "is not a known field");
  }
  return true;
}

}  // namespace dunmarch
