#pragma once
// The persistent key-value store that holds all progress and settings.
//
// Reads take a default for keys never written. A write is visible to every
// later read at once; Save() puts all writes on disk in one SQLite
// transaction, so a process killed at any moment reopens with everything
// saved before intact. Values go to SQL only as bound parameters.
//
// Opening tells damage from trouble. A damaged file (not a store, or failing
// its integrity check) is moved aside as "<file>.damaged-<n>"; a sound
// database of another program as "<file>.foreign-<n>", untouched. Either,
// and a missing or empty file, is then restored from the last good copy
// ("<file>.good", refreshed only when the store opened cleanly with values
// in it), else from the newest readable ".damaged-<n>", else started empty.
// Trouble (an I/O error, a full disk, a read-only folder, a link in the
// folder, a file in use) never moves or replaces a file: the best readable
// copy is loaded read-only and `trouble()` says progress won't be kept. The
// game always starts. Files are made owner-only and links are not followed.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "platform/store/store_file.h"

namespace dm {

class KeyValueStore {
 public:
  using Value = store::Value;

  // Opens (or creates) the store file. Never fails: see above.
  static std::unique_ptr<KeyValueStore> Open(const std::string& path);
  // A store that lives only as long as the process (tests, headless runs
  // with no data folder).
  static std::unique_ptr<KeyValueStore> InMemory();
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A key stored with another type reads as the nearest sound value (a real
  // rounded to the nearest whole number within range, a whole number as a
  // real, a number written as text), with one log line per key; a value
  // that cannot be read so gives the default.
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  // Logs `line` as a warning unless something was already said about `key`
  // since it was last written, so a damaged value read every frame is named
  // once.
  void WarnOnce(const std::string& key, const std::string& line) const;

  void SetInt(const std::string& key, int32_t value) { Put(key, value); }
  void SetFloat(const std::string& key, float value) { Put(key, value); }
  void SetString(const std::string& key, const std::string& value) { Put(key, value); }
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes every change since the last save to disk. Returns false (and logs
  // why) when the disk refused or the store is read-only; the values stay in
  // memory and the next save tries again.
  bool Save();
  bool hasUnsavedChanges() const { return !dirty_.empty() || clearAll_; }
  // Called after each save that reached the file: where the file system is
  // itself a copy (the browser's, kept in IndexedDB) this writes it through.
  void SetAfterCommit(std::function<void()> afterCommit) { afterCommit_ = std::move(afterCommit); }
  // Says progress is not being kept for a reason found outside the file (the
  // browser refused its storage); the next successful save clears it.
  void SetTrouble(const std::string& why);

  const std::string& path() const { return path_; }
  // What happened when the file was opened, for the log and for tests.
  enum class OpenOutcome {
    kOpened,             // the file was sound
    kCreated,            // a fresh install: nothing was there
    kRecoveredFromCopy,  // restored from `recoveredFrom()`
    kStartedEmpty,       // nothing readable was left; a new empty store
    kReadOnly,           // trouble: values from `recoveredFrom()` (or none), nothing saved
    kMemoryOnly,         // no file at all (a test store, or no usable folder)
  };
  OpenOutcome openOutcome() const { return outcome_; }
  // The damaged or foreign file moved aside at this open ("" if none).
  const std::string& setAsidePath() const { return setAside_; }
  // The file the values came from when it was not the store file itself.
  const std::string& recoveredFrom() const { return recoveredFrom_; }
  // Why progress is not being kept right now, for the player: a read-only
  // or unusable folder, or the last save failing. Empty when all is well.
  const std::string& trouble() const { return trouble_; }
  bool savesToDisk() const { return file_ != nullptr; }
  // False when the data folder refused a new file at open (read-only).
  bool folderWritable() const { return folderWritable_; }

 private:
  KeyValueStore() = default;
  void Put(const std::string& key, Value value);
  void OpenFiles();
  void Adopt(store::StoreFile file, OpenOutcome outcome);
  bool NeverHeldData();
  void PruneDamagedCopies();
  void StartFromCopies(const std::string& reason, bool anythingWasThere);
  bool RestoreFrom(store::StoreFile& copy, const std::string& copyPath);
  void StartFresh(bool anythingWasThere);
  void OpenReadOnly(const std::string& reason, bool tryMainFile);
  void RefreshGoodCopy();
  bool Exec(const char* sql);
  void NoteOddRead(const std::string& key, const char* what) const;

  std::string path_;
  std::unique_ptr<store::StoreFile> file_;
  std::map<std::string, Value> values_;
  std::map<std::string, std::optional<Value>> dirty_;  // nullopt: deleted
  bool clearAll_ = false;
  OpenOutcome outcome_ = OpenOutcome::kMemoryOnly;
  std::string setAside_;
  std::string recoveredFrom_;
  std::string trouble_;
  std::function<void()> afterCommit_;
  bool troubleLogged_ = false;
  bool folderWritable_ = true;
  mutable std::set<std::string> oddReads_;  // keys already logged as read with another type
};

}  // namespace dm
