/*
 * Turns content files into checked values in three layers. A file is read under a size limit and
 * parsed; its top-level object goes to a reader callback; and a JsonFields wraps an object and
 * copies fields out one call at a time. The field readers find their value through Field, which
 * notes the name as read, then test type and range and report a failure through Fail, which also
 * clears ok_. NoOthers compares the object's keys with the names noted, so it has to run after
 * every other read of that object.
 */
#include "platform/content/json_fields.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "platform/core/bounded_file.h"
#include "platform/core/log.h"

namespace dm {

namespace {

using nlohmann::json;

// Streams print six significant digits and drop trailing zeros, so a bound of 0.1f widened to
// double shows as 0.1, where std::to_string would show 0.100000.
std::string Show(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// A value as the designer wrote it, shortened, for "(got ...)".
std::string Shown(const json& v) {
  std::string s = v.dump();
  // 37 bytes and three dots make 40, so a long list or object cannot flood the message.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

std::string FloatRange(float lo, float hi) {
  return "must be from " + Show(lo) + " to " + Show(hi);
}

std::string IntRange(long long lo, long long hi) {
  return "must be from " + std::to_string(lo) + " to " + std::to_string(hi);
}

// Edit distance, for suggesting the field a misspelt key meant.
size_t Distance(const std::string& a, const std::string& b) {
  // Only one row of the edit table is kept. Before row i is worked out, row[j] holds the cost of
  // turning the first i-1 letters of a into the first j of b; at the start that is j insertions.
  // Comparing "hp" with "hq" takes the row from 0 1 2 to 1 0 1 and then 2 1 1, so the distance is
  // 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, because the next column needs the previous row's value as
      // its diagonal.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Equal limits are tested first: 3 and 3 give "3 entries", 1 and kAnyCount give "at least 1
// entry", 2 and 5 give "2 to 5 entries".
std::string Count(size_t minCount, size_t maxCount) {
  const std::string entries = maxCount == 1 ? " entry" : " entries";
  if (minCount == maxCount) return std::to_string(minCount) + entries;
  if (maxCount == JsonFields::kAnyCount)
    return "at least " + std::to_string(minCount) + (minCount == 1 ? " entry" : " entries");
  return std::to_string(minCount) + " to " + std::to_string(maxCount) + entries;
}

}  // namespace

// The unsigned branch has to come first, because the library's is_number_integer is also true for
// unsigned values. A value above the signed range would turn negative if read as int64. `out` may
// already be overwritten when the final range test fails, so callers that must keep an old value
// pass a scratch variable, as Int and IntArray do.
bool ReadWholeNumber(const json& v, long long lo, long long hi, long long& out, std::string& why) {
  if (v.is_number_unsigned()) {
    const std::uint64_t u = v.get<std::uint64_t>();
    // A negative `hi` is refused before the cast, which would turn it into a huge limit that lets
    // nearly every value through.
    if (hi < 0 || u > static_cast<std::uint64_t>(hi)) {
      why = IntRange(lo, hi) + " (got " + std::to_string(u) + ")";
      return false;
    }
    out = static_cast<long long>(u);
  } else if (v.is_number_integer()) {
    out = v.get<std::int64_t>();
  } else {
    // The library stores 3.0 as a floating-point number, so it ends here although its value is
    // whole.
    why = "must be a whole number (got " + Shown(v) + ")";
    return false;
  }
  if (out < lo || out > hi) {
    why = IntRange(lo, hi) + " (got " + std::to_string(out) + ")";
    return false;
  }
  return true;
}

// Whole JSON numbers are accepted too, since they convert to double. `out` is written only after
// every test has passed, so Float can hand the caller's variable straight in.
bool ReadNumber(const json& v, float lo, float hi, float& out, std::string& why) {
  if (!v.is_number()) {
    why = "must be a number (got " + Shown(v) + ")";
    return false;
  }
  const double d = v.get<double>();
  if (!std::isfinite(d)) {
    why = "must be a finite number";
    return false;
  }
  // Converting a double beyond the float range is undefined behaviour, so such a value is turned
  // away while still a double.
  if (std::fabs(d) > static_cast<double>(FLT_MAX)) {
    why = "is too large for this field (got " + Show(d) + ")";
    return false;
  }
  if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi))) {
    why = FloatRange(lo, hi) + " (got " + Show(d) + ")";
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

namespace {
// "line 12, field \"enemyHPMulit\": the number 1e400 is too large to read",
// from the library's message, which names the number only.
std::string TooLargeNumber(const std::string& text, const std::string& what,
                           const std::string& key) {
  // The library puts the offending number in single quotes, so the text between the first pair is
  // taken. Without such a pair the number stays empty, and the message shows "?" and no line.
  const size_t open = what.find('\'');
  const size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
  const std::string number =
      close == std::string::npos ? std::string() : what.substr(open + 1, close - open - 1);
  std::string where;
  // The first place the number stands after its field's name.
  size_t at = key.empty() ? 0 : text.find("\"" + key + "\"");
  // The search starts at the field's name so that the same digits earlier in the file are not
  // matched. If the name isn't found as written, for instance because the file escapes a character
  // in it, the whole text is searched.
  at = number.empty() ? std::string::npos : text.find(number, at == std::string::npos ? 0 : at);
  if (at != std::string::npos) {
    const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
    where = "line " + std::to_string(line) + ", ";
  }
  // The key is empty when the number came before any field, as in a top-level list.
  if (!key.empty()) where += "field \"" + log::Printable(key) + "\": ";
  return where + "the number " + log::Printable(number.empty() ? "?" : number) +
         " is too large to read";
}
}  // namespace

bool ParseJsonText(const std::string& text, const std::string& shownName, json& out,
                   ContentCheck& check) {
  // The library keeps the last of two equal keys without a word; a designer
  // who wrote one twice meant one of them, so both are reported.
  std::vector<std::set<std::string>> open;
  // `open` is a stack with one set of keys per object being parsed, so {"a":{"x":1},"b":{"x":2}}
  // is fine while {"x":1,"x":2} puts x in `twice`. Being a set, `twice` yields one message per key
  // however often it recurs.
  std::set<std::string> twice;
  std::string lastKey;  // the field a number too large to read belongs to
  const json::parser_callback_t noteKeys = [&](int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) open.emplace_back();
    if (event == json::parse_event_t::object_end && !open.empty()) open.pop_back();
    if (event == json::parse_event_t::key && !open.empty() && parsed.is_string()) {
      const std::string& key = parsed.get_ref<const std::string&>();
      lastKey = key;
      if (!open.back().insert(key).second) twice.insert(key);
    }
    // Returning false would make the parser discard the value; this callback only watches.
    return true;
  };
  try {
    out = json::parse(text, noteKeys);
  } catch (const json::out_of_range& e) {
    // out_of_range derives from json::exception, so its handler must stay ahead of the general one
    // or this more helpful message would not be reached.
    check.Problem(shownName + ": " + TooLargeNumber(text, e.what(), lastKey));
    return false;
  } catch (const json::exception& e) {
    check.Problem(shownName + ": not valid JSON: " + e.what());
    return false;
  } catch (const std::exception& e) {
    // Catches what is not the library's own, such as running out of memory.
    check.Problem(shownName + ": could not be read: " + e.what());
    return false;
  }
  // Repeated keys don't end the check at once, so a wrong top level is reported in the same run.
  // `out` then holds the parsed document even though the result is false.
  for (const std::string& key : twice)
    check.Problem(shownName + ": the key \"" + key + "\" appears twice in one object");
  if (!out.is_object()) {
    check.Problem(shownName + ": the top level must be an object");
    return false;
  }
  return twice.empty();
}

bool ReadContentText(const std::string& path, const std::string& shownName, std::string& text,
                     ContentCheck& check) {
  BoundedFile file = ReadBoundedFile(path, kMaxContentFileBytes, "a content file");
  using R = BoundedFile::Result;
  // Only these two results mention the path tried; the others, such as a file over the limit,
  // explain themselves through `why`.
  if (file.result == R::kMissing || file.result == R::kError) {
    check.Problem(shownName + ": cannot open the file (looked at " + log::Printable(path) + ")" +
                  (file.result == R::kError ? ": " + file.why : std::string()));
    return false;
  }
  if (!file.ok()) {
    check.Problem(shownName + ": " + file.why);
    return false;
  }
  text = std::move(file.text);
  return true;
}

bool LoadJsonFile(const std::string& path, const std::string& shownName, json& out,
                  ContentCheck& check) {
  // Noted before reading, so a file that fails to open or parse is still listed among the files.
  check.NoteFile(shownName);
  std::string text;
  if (!ReadContentText(path, shownName, text, check)) return false;
  return ParseJsonText(text, shownName, out, check);
}

bool ReadContentFile(const std::string& path, const std::string& shownName, ContentCheck& check,
                     const std::function<bool(const json&)>& read) {
  json doc;
  if (!LoadJsonFile(path, shownName, doc, check)) return false;
  try {
    // A false from `read` is passed on without a message, so the callback must report its own
    // problems.
    return read(doc);
  } catch (const std::exception& e) {
    check.Problem(shownName + ": could not be read: " + e.what());
  }
  return false;
}

// The object and the check are held by reference and must outlive this reader; only `where` is
// kept as its own string.
JsonFields::JsonFields(const json& object, std::string where, ContentCheck& check)
    : object_(object), where_(std::move(where)), check_(check) {}

std::string JsonFields::At(const char* name) const {
  return where_ + ", field \"" + name + "\"";
}

// Returns false so that a reader can report and leave in one statement. Nothing sets ok_ back to
// true, so one failure marks the object for good.
bool JsonFields::Fail(const char* name, const std::string& problem) {
  check_.Problem(At(name) + ": " + problem);
  ok_ = false;
  return false;
}

bool JsonFields::FailHere(const std::string& problem) {
  check_.Problem(where_ + ": " + problem);
  ok_ = false;
  return false;
}

bool JsonFields::Has(const char* name) const {
  // Kept apart from read_, so a field that was only asked about and then left unread is still
  // reported by NoOthers.
  asked_.insert(name);
  return object_.is_object() && object_.contains(name);
}

const json* JsonFields::Field(const char* name) {
  // Noted before the lookup: a field with a bad value isn't reported again as unknown, and a
  // missing one becomes a candidate for the misspelling hint.
  read_.insert(name);
  if (!object_.is_object()) {
    // Every reader passes through here, so without the flag a row that is a number instead of an
    // object would repeat this message for each field. The pointer returned below points into the
    // document and is good only while that stays unchanged.
    if (!reportedNotObject_) FailHere("must be an object (got " + Shown(object_) + ")");
    reportedNotObject_ = true;
    return nullptr;
  }
  auto it = object_.find(name);
  if (it == object_.end()) {
    Fail(name, "missing");
    return nullptr;
  }
  return &*it;
}

bool JsonFields::Int(const char* name, int& out, int lo, int hi) {
  const json* v = Field(name);
  if (v == nullptr) return false;
  long long n = 0;
  std::string why;
  if (!ReadWholeNumber(*v, lo, hi, n, why)) return Fail(name, why);
  // Cannot lose anything, since the value has been checked against limits that are ints
  // themselves.
  out = static_cast<int>(n);
  return true;
}

bool JsonFields::Float(const char* name, float& out, float lo, float hi) {
  const json* v = Field(name);
  if (v == nullptr) return false;
  std::string why;
  // Fail runs only when ReadNumber returned false, and its own false becomes the result.
  return ReadNumber(*v, lo, hi, out, why) || Fail(name, why);
}

bool JsonFields::Bool(const char* name, bool& out) {
  const json* v = Field(name);
  if (v == nullptr) return false;
  if (!v->is_boolean()) return Fail(name, "must be true or false (got " + Shown(*v) + ")");
  out = v->get<bool>();
  return true;
}

bool JsonFields::String(const char* name, std::string& out) {
  const json* v = Field(name);
  if (v == nullptr) return false;
  // The type is tested first because get_ref throws on a value that is not a string.
  if (!v->is_string() || v->get_ref<const std::string&>().empty())
    return Fail(name, "must be a non-empty text (got " + Shown(*v) + ")");
  out = v->get<std::string>();
  return true;
}

bool JsonFields::Text(const char* name, std::string& out) {
  const json* v = Field(name);
  if (v == nullptr) return false;
  if (!v->is_string()) return Fail(name, "must be a text (got " + Shown(*v) + ")");
  out = v->get<std::string>();
  return true;
}

bool JsonFields::Choice(const char* name, int& out,
                        std::initializer_list<std::string_view> choices) {
  const std::vector<std::string_view> list(choices);
  std::vector<const char*> texts;
  // A string_view need not end in a zero byte, so each is copied into a string first. `held` must
  // be complete before the pointers are taken and must live until the call below returns.
  std::vector<std::string> held(list.begin(), list.end());
  for (const std::string& h : held) texts.push_back(h.c_str());
  return Choice(name, out, std::span<const char* const>(texts));
}

bool JsonFields::Choice(const char* name, int& out, std::span<const char* const> choices) {
  const json* v = Field(name);
  if (v == nullptr) return false;
  std::string list;
  for (size_t i = 0; i < choices.size(); ++i) {
    // The match is exact, case included. With the choices "low", "mid", "high", the text "high"
    // gives 2. A value that matches none, or isn't a text, runs through the loop and leaves `list`
    // complete for the message.
    if (v->is_string() && v->get_ref<const std::string&>() == choices[i]) {
      out = static_cast<int>(i);
      return true;
    }
    list += (i == 0 ? "\"" : ", \"") + std::string(choices[i]) + "\"";
  }
  return Fail(name, "must be one of " + list + " (got " + Shown(*v) + ")");
}

bool JsonFields::StringPair(const char* name, std::array<std::string, 2>& out) {
  const json* v = Field(name);
  if (v == nullptr) return false;
  if (!v->is_array() || v->size() != 2)
    return Fail(name, "must be two texts, English then Chinese");
  // Filled on the side so that a bad second entry doesn't leave `out` half replaced.
  std::array<std::string, 2> read;
  for (size_t i = 0; i < 2; ++i) {
    if (!(*v)[i].is_string() || (*v)[i].get_ref<const std::string&>().empty())
      return Fail(name, "entry " + std::to_string(i) + " must be a non-empty text");
    read[i] = (*v)[i].get<std::string>();
  }
  out = std::move(read);
  return true;
}

bool JsonFields::Strings(const char* name, std::vector<std::string>& out, size_t minCount,
                         size_t maxCount) {
  const json* v = List(name, minCount, maxCount);
  if (v == nullptr) return false;
  std::vector<std::string> read;
  bool good = true;
  for (size_t i = 0; i < v->size(); ++i) {
    const json& e = (*v)[i];
    if (!e.is_string() || e.get_ref<const std::string&>().empty()) {
      // The loop goes on after a bad entry, so each one gets its own message, numbered from 0.
      // `out` is replaced only when all entries passed.
      good = Fail(
          name, "entry " + std::to_string(i) + " must be a non-empty text (got " + Shown(e) + ")");
      continue;
    }
    read.push_back(e.get<std::string>());
  }
  if (good) out = std::move(read);
  return good;
}

bool JsonFields::IntArray(const char* name, std::vector<int>& out, int lo, int hi, size_t minCount,
                          size_t maxCount) {
  const json* v = List(name, minCount, maxCount);
  if (v == nullptr) return false;
  std::vector<int> read;
  bool good = true;
  for (size_t i = 0; i < v->size(); ++i) {
    long long n = 0;
    std::string why;
    if (!ReadWholeNumber((*v)[i], lo, hi, n, why)) {
      // `why` starts with "must", so the message reads: entry 2 must be from 0 to 9 (got 12).
      good = Fail(name, "entry " + std::to_string(i) + " " + why);
      continue;
    }
    read.push_back(static_cast<int>(n));
  }
  if (good) out = std::move(read);
  return good;
}

bool JsonFields::FloatArray(const char* name, std::vector<float>& out, float lo, float hi,
                            size_t minCount, size_t maxCount) {
  const json* v = List(name, minCount, maxCount);
  if (v == nullptr) return false;
  std::vector<float> read;
  bool good = true;
  for (size_t i = 0; i < v->size(); ++i) {
    float f = 0.0f;
    std::string why;
    if (!ReadNumber((*v)[i], lo, hi, f, why)) {
      good = Fail(name, "entry " + std::to_string(i) + " " + why);
      continue;
    }
    read.push_back(f);
  }
  if (good) out = std::move(read);
  return good;
}

template <typename Vec>
bool JsonFields::VecN(const char* name, Vec& out, float lo, float hi) {
  // Passing n as both the least and the greatest count means v has exactly n entries once
  // FloatArray succeeds, so the indexing stays in bounds. A vec3 given two numbers fails with
  // "must hold 3 entries (got 2)" and is left untouched.
  constexpr size_t n = static_cast<size_t>(Vec::length());
  std::vector<float> v;
  if (!FloatArray(name, v, lo, hi, n, n)) return false;
  for (size_t i = 0; i < n; ++i) out[static_cast<typename Vec::length_type>(i)] = v[i];
  return true;
}

bool JsonFields::Vec2(const char* name, glm::vec2& out, float lo, float hi) {
  return VecN(name, out, lo, hi);
}
bool JsonFields::Vec3(const char* name, glm::vec3& out, float lo, float hi) {
  return VecN(name, out, lo, hi);
}
bool JsonFields::Vec4(const char* name, glm::vec4& out, float lo, float hi) {
  return VecN(name, out, lo, hi);
}

bool JsonFields::Ref(const char* name, std::string_view kind, std::string& out) {
  // The use is recorded only after a successful read, so a missing or empty name gets one message
  // here and none later from resolving uses.
  if (!String(name, out)) return false;
  Use(name, kind, out);
  return true;
}

void JsonFields::Use(const char* name, std::string_view kind, const std::string& value) {
  check_.Use(kind, value, At(name));
}

const json* JsonFields::Raw(const char* name) {
  return Field(name);
}

const json* JsonFields::Child(const char* name, bool wantArray) {
  const json* v = Field(name);
  if (v == nullptr) return nullptr;
  if (wantArray ? !v->is_array() : !v->is_object()) {
    Fail(name, (wantArray ? "must be a list (got " : "must be an object (got ") + Shown(*v) + ")");
    return nullptr;
  }
  return v;
}

const json* JsonFields::List(const char* name, size_t minCount, size_t maxCount) {
  const json* v = Child(name, true);
  if (v == nullptr) return nullptr;
  // Both limits are inclusive. kAnyCount is the largest size_t, so with it the upper test cannot
  // fail.
  if (v->size() < minCount || v->size() > maxCount) {
    Fail(name,
         "must hold " + Count(minCount, maxCount) + " (got " + std::to_string(v->size()) + ")");
    return nullptr;
  }
  return v;
}

bool JsonFields::NoOthers() {
  // Keys exist only in objects, and the library throws when asked for the key of another value's
  // iterator.
  if (!object_.is_object()) return ok_;
  bool good = true;
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    if (read_.count(it.key()) != 0) continue;
    std::string hint;
    for (const std::set<std::string>* names : {&read_, &asked_}) {
      for (const std::string& known : *names) {
        // Takes the first name within two edits, names read before names only asked about, each
        // set in sorted order. Two edits cover a pair of swapped letters, such as "Mulit" for
        // "Multi". A name the object already holds is skipped, since the unknown key can't be
        // standing in for it: "sped" suggests "speed" only when "speed" is absent.
        if (hint.empty() && Distance(it.key(), known) <= 2 && object_.find(known) == object_.end())
          hint = " (did you mean \"" + known + "\"?)";
      }
    }
    good = Fail(it.key().c_str(), "is not a known field" + hint);
  }
  // Covers the unknown fields alone; earlier failures show in ok(), which Fail has cleared for
  // these as well.
  return good;
}

}  // namespace dm
