#pragma once
// The persistent key-value store that holds all progress and settings.
//
// Reads take a default for keys never written. A write is visible to every
// later read at once; Save() puts all writes on disk in one SQLite
// transaction, so a process killed at any moment reopens with everything
// saved before intact. Values go to SQL only as bound parameters.
//
// A damaged or unreadable database file is logged with its path, moved aside
// as "<file>.damaged-<n>", and replaced by the last good copy
// ("<file>.good", refreshed each time the store opens cleanly) or, failing
// that, by an empty store. The game always starts.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace dm {

class KeyValueStore {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  // Opens (or creates) the store file. Never fails: see above.
  static std::unique_ptr<KeyValueStore> Open(const std::string& path);
  // A store that lives only as long as the process (tests, headless runs
  // with no data folder).
  static std::unique_ptr<KeyValueStore> InMemory();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A key written with another type reads as the default.
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }

  void SetInt(const std::string& key, int32_t value) { Put(key, value); }
  void SetFloat(const std::string& key, float value) { Put(key, value); }
  void SetString(const std::string& key, const std::string& value) { Put(key, value); }
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes every change since the last save to disk. Returns false (and logs
  // why) when the disk refused; the values stay in memory and the next save
  // tries again.
  bool Save();
  bool hasUnsavedChanges() const { return !dirty_.empty() || clearAll_; }

  const std::string& path() const { return path_; }
  // What happened when the file was opened, for the log and for tests.
  enum class OpenOutcome { kOpened, kCreated, kRecoveredFromCopy, kStartedEmpty, kMemoryOnly };
  OpenOutcome openOutcome() const { return outcome_; }
  const std::string& setAsidePath() const { return setAside_; }

 private:
  KeyValueStore() = default;
  void Put(const std::string& key, Value value);
  bool LoadAll();
  bool Exec(const char* sql);

  std::string path_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value> values_;
  std::map<std::string, std::optional<Value>> dirty_;  // nullopt: deleted
  bool clearAll_ = false;
  OpenOutcome outcome_ = OpenOutcome::kMemoryOnly;
  std::string setAside_;
};

}  // namespace dm
