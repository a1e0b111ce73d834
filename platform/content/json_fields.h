#pragma once
// Reads the fields of one JSON object with type and range checks. Every
// problem goes to the ContentCheck as a message naming the file, the row or
// entry, and the field:
//   content/levels/levels.json: row 3 ("Iron Gorge"), field "enemyCreatDelay":
//   must be from 0.1 to 600 (got -1)
// A reader keeps going after a problem, so one run reports all of a file's
// faults. A field that fails keeps the value it had (the caller's default).
//
//   dm::JsonFields f(row, where, check);
//   f.Float("speed", out.speed, 0.0f, 50.0f);
//   if (f.Has("art")) f.String("art", out.art);
//   f.NoOthers();
//   return f.ok();
//
// Numbers: a whole-number field takes only whole JSON numbers that fit its
// range (never wrapped), a number field only finite values that fit a float
// and its range. Parsing catches every exception the JSON library throws.
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/content/content_check.h"

namespace dm {

// The largest content file read: every real one is a few dozen KiB, so a
// bigger one is damage (or not ours), refused before it fills memory.
inline constexpr size_t kMaxContentFileBytes = size_t{4} << 20;

// Reads a whole content file into `text`: a plain file (a pipe, a device or
// a folder is refused without waiting on it) of at most kMaxContentFileBytes.
// False after reporting why, naming `shownName`.
bool ReadContentText(const std::string& path, const std::string& shownName, std::string& text,
                     ContentCheck& check);
// Reads and parses a whole file (as ReadContentText); false after reporting why, naming
// `shownName` (the path as the designer knows it, "content/levels/levels.json").
bool LoadJsonFile(const std::string& path, const std::string& shownName, nlohmann::json& out,
                  ContentCheck& check);
// Parses a text the same way (for tests and documents held in memory).
bool ParseJsonText(const std::string& text, const std::string& shownName, nlohmann::json& out,
                   ContentCheck& check);

class JsonFields {
 public:
  static constexpr size_t kAnyCount = static_cast<size_t>(-1);

  // `where` opens every message, e.g. `content/levels/levels.json: row 3`.
  JsonFields(const nlohmann::json& object, std::string where, ContentCheck& check);

  bool Int(const char* name, int& out, int lo, int hi);
  bool Float(const char* name, float& out, float lo, float hi);
  bool Bool(const char* name, bool& out);
  // A non-empty text.
  bool String(const char* name, std::string& out);
  // Any text, "" included (a path where "" means the object itself).
  bool Text(const char* name, std::string& out);
  // One of `choices`; `out` gets its index.
  bool Choice(const char* name, int& out, std::initializer_list<std::string_view> choices);
  bool Choice(const char* name, int& out, std::span<const char* const> choices);
  bool StringPair(const char* name, std::array<std::string, 2>& out);
  bool Strings(const char* name, std::vector<std::string>& out, size_t minCount,
               size_t maxCount = kAnyCount);
  bool IntArray(const char* name, std::vector<int>& out, int lo, int hi, size_t minCount,
                size_t maxCount = kAnyCount);
  bool FloatArray(const char* name, std::vector<float>& out, float lo, float hi, size_t minCount,
                  size_t maxCount = kAnyCount);
  // Exactly two, three or four numbers, each in [lo, hi].
  bool Vec2(const char* name, glm::vec2& out, float lo, float hi);
  bool Vec3(const char* name, glm::vec3& out, float lo, float hi);
  bool Vec4(const char* name, glm::vec4& out, float lo, float hi);

  // A non-empty text naming a thing of `kind` defined by some content file
  // or registration; checked once every file is read.
  bool Ref(const char* name, std::string_view kind, std::string& out);
  // Records that this object's field `name` names `value` of `kind`.
  void Use(const char* name, std::string_view kind, const std::string& value);

  // The field's value whatever its shape (a number or a list, say), for a
  // caller that checks it itself; null after reporting it missing.
  const nlohmann::json* Raw(const char* name);
  // The nested object or array under `name`, for loaders of nested rows.
  const nlohmann::json* Child(const char* name, bool wantArray);
  // The array under `name` holding minCount to maxCount entries.
  const nlohmann::json* List(const char* name, size_t minCount, size_t maxCount = kAnyCount);
  // Whether the object has the field (an optional one); marks nothing as
  // read, but remembers the name for suggestions after a misspelling.
  bool Has(const char* name) const;
  // Reports every field that no call above asked for (a misspelt name).
  bool NoOthers();

  // Reports a problem found by the caller about one field.
  bool Fail(const char* name, const std::string& problem);
  // Reports a problem about the whole object.
  bool FailHere(const std::string& problem);

  // No problem was found in this object so far.
  bool ok() const { return ok_; }
  const std::string& where() const { return where_; }
  // "<where>, field "name"": the place a nested row's messages start with.
  std::string At(const char* name) const;
  ContentCheck& check() { return check_; }

 private:
  const nlohmann::json* Field(const char* name);
  template <typename Vec>
  bool VecN(const char* name, Vec& out, float lo, float hi);

  const nlohmann::json& object_;
  std::string where_;
  ContentCheck& check_;
  std::set<std::string> read_;
  mutable std::set<std::string> asked_;
  bool ok_ = true;
  bool reportedNotObject_ = false;
};

// The checks behind the readers, for values that are not object fields
// (an array's entries, a file's own numbers): false with the reason in `why`.
bool ReadWholeNumber(const nlohmann::json& v, long long lo, long long hi, long long& out,
                     std::string& why);
bool ReadNumber(const nlohmann::json& v, float lo, float hi, float& out, std::string& why);

// Loads the file and hands its document to `read`. Whatever `read` throws
// is reported as a problem of the file, never let out.
bool ReadContentFile(const std::string& path, const std::string& shownName, ContentCheck& check,
                     const std::function<bool(const nlohmann::json&)>& read);

}  // namespace dm
