/*
 * Keeps a whole SQLite table of values in memory, serves reads from that map and writes changes
 * back in one transaction. Opening sorts the store file by kind, then by the verdict on its
 * contents, and ends with an adopted writable file, values loaded read-only, or memory alone. Only
 * the first of these sets `file_`, and a null `file_` is what stops later saves from reaching
 * disk. Writes go both to `values_`, which the getters read, and to `dirty_`, which Save replays;
 * a full wipe is a flag that Save applies before those entries.
 */
#include "platform/store/kv_store.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/file_paths.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"

namespace dm {

using store::FileKind;
using store::StoreFile;
using store::Verdict;

namespace {

// Makes the data folder (owner-only) when it is missing. A folder that is a
// file, or that cannot be made, leaves the store in memory.
bool EnsureFolder(const std::string& folder, std::string& why) {
  struct stat st;
  if (::stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    why = "the data folder " + folder + " is not a folder";
    return false;
  }
  // The error_code overload reports failure instead of throwing, so opening can go on in memory.
  // Missing parent folders are made too, but the chmod below touches only the last one, and a
  // folder that already existed keeps its mode.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    why = "cannot make the data folder " + folder + ": " + ec.message();
    return false;
  }
  ::chmod(folder.c_str(), 0700);
  return true;
}

}  // namespace

// With `path_` empty and `file_` null, Save returns true without writing, and the outcome keeps
// its kMemoryOnly default. The constructor is private, so make_unique cannot be used here.
std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
  return std::unique_ptr<KeyValueStore>(new KeyValueStore());
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  store->path_ = path;
  store->OpenFiles();
  return store;
}

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::OpenFiles() {
  const std::string folder = FolderOf(path_);
  std::string why;
  if (!EnsureFolder(folder, why)) {
    outcome_ = OpenOutcome::kMemoryOnly;
    trouble_ = why;
    log::Error(why + "; progress will not be kept");
    return;
  }
  // This comes before anything that deletes, renames or creates files, since those steps need a
  // writable folder.
  if (!store::FolderWritable(folder, why)) {
    folderWritable_ = false;
    OpenReadOnly("the data folder " + folder + " cannot be written (" + why + ")", true);
    return;
  }
  store::RemoveStaleTemporaries(path_);
  PruneDamagedCopies();
  const store::FileInfo main = store::Inspect(path_);
  // Passing false keeps the main path out of the read-only search, so something that is not a
  // plain file is not opened even for reading; only the copies beside it are tried.
  if (main.kind == FileKind::kNotRegular || main.kind == FileKind::kUnreadable) {
    OpenReadOnly(path_ + " " + main.why + "; not using it", false);
    return;
  }
  if (main.kind == FileKind::kMissing) {
    StartFromCopies(path_ + " is missing", false);
    return;
  }
  if (main.kind == FileKind::kEmpty) {
    // NeverHeldData also deletes the empty file when it returns true, so call it only when a fresh
    // start follows. The false makes the outcome kCreated rather than kStartedEmpty.
    if (NeverHeldData()) return StartFresh(false);
    StartFromCopies(path_ + " is empty", true);
    return;
  }
  StoreFile file = StoreFile::OpenForWriting(path_, false);
  switch (file.verdict()) {
    case Verdict::kSound:
      Adopt(std::move(file), OpenOutcome::kOpened);
      // Must follow Adopt: the good copy is made from the connection in `file_` and is skipped
      // while `values_` is empty.
      RefreshGoodCopy();
      return;
    case Verdict::kBlank:
      // Closed first because both ways on from here may unlink, move or replace the file at this
      // path.
      file.Close();
      if (NeverHeldData()) return StartFresh(false);
      StartFromCopies(path_ + " holds no saved data", true);
      return;
    case Verdict::kTrouble:
      OpenReadOnly("cannot open " + path_ + " (" + file.why() + ")", true);
      return;
    case Verdict::kDamaged:
    case Verdict::kForeign:
      break;
  }
  const bool foreign = file.verdict() == Verdict::kForeign;
  log::Error("saved data at " + path_ + (foreign ? " is not the game's: " : " is damaged: ") +
             file.why());
  file.Close();
  // The handle is closed before the move. If the move fails the file stays where it is and the run
  // turns read-only, so nothing new is written over it.
  setAside_ = store::SetAside(path_, foreign ? ".foreign-" : ".damaged-", why);
  if (setAside_.empty()) {
    OpenReadOnly("cannot move " + path_ + " aside (" + why + ")", false);
    return;
  }
  log::Error(std::string(foreign ? "left the other program's file untouched as "
                                 : "kept the damaged file as ") +
             setAside_);
  StartFromCopies(path_ + (foreign ? " was another program's" : " was damaged"), true);
}

// The values are moved out before the StoreFile itself is moved into `file_`, so from here on
// `values_` is the live set. This is the one place that sets `file_`, and so the one that makes
// savesToDisk() true.
void KeyValueStore::Adopt(StoreFile file, OpenOutcome outcome) {
  values_ = std::move(file.values());
  file_ = std::make_unique<StoreFile>(std::move(file));
  outcome_ = outcome;
}

// Damaged copies are kept for a player to send or restore from, the newest
// few only: thousands of them once made thousands of lines at every start.
void KeyValueStore::PruneDamagedCopies() {
  // Relies on DamagedCopies listing the newest first: with five copies, indexes 3 and 4 are
  // removed. A copy that cannot be unlinked is not counted and keeps its side files.
  constexpr size_t kKept = 3;
  const std::vector<std::string> copies = store::DamagedCopies(path_);
  if (copies.size() <= kKept) return;
  size_t removed = 0;
  for (size_t i = kKept; i < copies.size(); ++i) {
    if (::unlink(copies[i].c_str()) != 0) continue;
    ++removed;
    for (const char* side : {"-wal", "-shm"}) {
      if (store::Inspect(copies[i] + side).kind != FileKind::kNotRegular)
        ::unlink((copies[i] + side).c_str());
    }
  }
  if (removed > 0) {
    log::Warn("removed " + std::to_string(removed) + " older damaged copies of " + path_ +
              " (kept the newest " + std::to_string(kKept) + ")");
  }
}

// A game killed in its first moments leaves an empty or blank store file,
// perhaps with side files of a table and no values. With no copy of any
// kind beside it, nothing was ever saved: that is a fresh install, and the
// side files, which hold nothing, go.
bool KeyValueStore::NeverHeldData() {
  // Any good or damaged copy means something may have been saved once, so the answer is no before
  // any file is touched.
  if (store::Inspect(path_ + ".good").kind != FileKind::kMissing) return false;
  if (!store::DamagedCopies(path_).empty()) return false;
  const bool sideFiles = store::Inspect(path_ + "-wal").kind != FileKind::kMissing ||
                         store::Inspect(path_ + "-shm").kind != FileKind::kMissing;
  if (sideFiles) {
    // A log beside an empty file cannot be read as a store: only one that
    // holds no frame (its 32-byte header at most) is surely nothing.
    struct stat wal {};
    if (store::Inspect(path_).kind == FileKind::kEmpty &&
        ::lstat((path_ + "-wal").c_str(), &wal) == 0 && wal.st_size > 32)
      return false;
    StoreFile read = StoreFile::OpenForReading(path_);
    // A sound store without values counts as nothing, the same as a blank one. Any other verdict
    // might hide data, so it gives false and leaves the files alone.
    const bool nothing = read.verdict() == Verdict::kBlank ||
                         (read.verdict() == Verdict::kSound && read.values().empty());
    read.Close();
    if (!nothing) return false;
    for (const char* side : {"-wal", "-shm"}) {
      if (store::Inspect(path_ + side).kind == FileKind::kRegular ||
          store::Inspect(path_ + side).kind == FileKind::kEmpty)
        ::unlink((path_ + side).c_str());
    }
  }
  ::unlink(path_.c_str());
  return true;
}

// Tries the good copy first, then the damaged copies in listed order. A sound copy without values
// is passed over so that a later one with values can still be used. The first copy that has values
// ends the search, whether or not it could be written back.
void KeyValueStore::StartFromCopies(const std::string& reason, bool anythingWasThere) {
  std::vector<std::string> copies = {path_ + ".good"};
  for (const std::string& c : store::DamagedCopies(path_)) copies.push_back(c);
  for (const std::string& copyPath : copies) {
    if (store::Inspect(copyPath).kind == FileKind::kMissing) continue;
    // Even an unreadable copy counts as something found, so an empty start is then reported as
    // kStartedEmpty with a warning, not as a fresh install.
    anythingWasThere = true;
    StoreFile copy = StoreFile::OpenForReading(copyPath);
    if (copy.verdict() == Verdict::kSound && !copy.values().empty()) {
      log::Warn(reason + "; restoring saved data from " + copyPath);
      if (RestoreFrom(copy, copyPath)) return;
      return;  // RestoreFrom fell back to a read-only store
    }
    log::Warn("cannot restore from " + copyPath + " (" +
              (copy.verdict() == Verdict::kSound ? "it holds no values" : copy.why()) + ")");
  }
  if (anythingWasThere) log::Warn(reason + "; no copy holds saved data");
  StartFresh(anythingWasThere);
}

// Returns true with the restored file open for writing. On false the copy's values are still in
// memory, the outcome is kReadOnly and `file_` is null, so the caller has nothing left to do.
bool KeyValueStore::RestoreFrom(StoreFile& copy, const std::string& copyPath) {
  std::string why;
  // Side files of a missing or empty store file would be replayed onto the
  // restored one: move them aside first.
  if (store::Inspect(path_ + "-wal").kind != FileKind::kMissing ||
      store::Inspect(path_ + "-shm").kind != FileKind::kMissing) {
    std::string aside = store::SetAside(path_, ".damaged-", why);
    if (aside.empty()) {
      // Taken before the call because OpenReadOnly fills `values_` only when it is empty; these
      // values therefore stay.
      values_ = std::move(copy.values());
      OpenReadOnly("cannot move the old side files of " + path_ + " aside (" + why + ")", false);
      return false;
    }
    // Keeps the path OpenFiles may already have recorded for the main file, which matters more
    // than its side files.
    if (setAside_.empty()) setAside_ = aside;
  }
  // Stays default-constructed when the copying fails, so the check below needs a default StoreFile
  // to have a verdict other than kSound. `why` then holds the copying error, otherwise the reason
  // from reopening.
  StoreFile restored;
  if (store::CopyStoreTo(copy.db(), path_, why)) {
    restored = StoreFile::OpenForWriting(path_, false);
    why = restored.why();
  }
  if (restored.verdict() != Verdict::kSound) {
    log::Error("cannot restore " + path_ + " from " + copyPath + " (" + why + ")");
    trouble_ = "cannot restore saved data (" + why + ")";
    values_ = std::move(copy.values());
    recoveredFrom_ = copyPath;
    outcome_ = OpenOutcome::kReadOnly;
    log::Error("loaded the progress in " + copyPath + " read-only; it won't be saved");
    return false;
  }
  copy.Close();
  Adopt(std::move(restored), OpenOutcome::kRecoveredFromCopy);
  recoveredFrom_ = copyPath;
  log::Warn("restored saved data from " + copyPath);
  // A copy of a damaged file that proved sound becomes the new good copy.
  if (copyPath != path_ + ".good") RefreshGoodCopy();
  return true;
}

void KeyValueStore::StartFresh(bool anythingWasThere) {
  std::string why;
  if (store::Inspect(path_ + "-wal").kind != FileKind::kMissing ||
      store::Inspect(path_ + "-shm").kind != FileKind::kMissing) {
    std::string aside = store::SetAside(path_, ".damaged-", why);
    if (aside.empty()) {
      OpenReadOnly("cannot move the old side files of " + path_ + " aside (" + why + ")", false);
      return;
    }
    if (setAside_.empty()) setAside_ = aside;
  }
  // Made before SQLite opens it, because SQLite would otherwise create the file with its own
  // default permissions. A failure here shows up in the verdict of the open that follows.
  if (store::Inspect(path_).kind == FileKind::kMissing) store::CreateOwnerOnly(path_);
  StoreFile file = StoreFile::OpenForWriting(path_, true);
  if (file.verdict() != Verdict::kSound) {
    // Unlike an InMemory store this one has a path, so Save will return false and log the trouble
    // instead of reporting success.
    outcome_ = OpenOutcome::kMemoryOnly;
    trouble_ = "cannot make saved data at " + path_ + " (" + file.why() + ")";
    log::Error(trouble_ + "; progress will not be kept");
    return;
  }
  Adopt(std::move(file), anythingWasThere ? OpenOutcome::kStartedEmpty : OpenOutcome::kCreated);
  if (anythingWasThere) log::Warn("starting with empty saved data at " + path_);
}

// Loads values without ever setting `file_`, so changes made later stay in memory and Save returns
// false. The first acceptable source wins, with the main file ahead of its copies when it may be
// tried.
void KeyValueStore::OpenReadOnly(const std::string& reason, bool tryMainFile) {
  outcome_ = OpenOutcome::kReadOnly;
  trouble_ = reason;
  log::Error(reason + "; progress is loaded read-only and won't be saved until this is fixed");
  std::vector<std::string> sources;
  if (tryMainFile) sources.push_back(path_);
  sources.push_back(path_ + ".good");
  for (const std::string& c : store::DamagedCopies(path_)) sources.push_back(c);
  for (const std::string& source : sources) {
    if (store::Inspect(source).kind == FileKind::kMissing) continue;
    StoreFile file = StoreFile::OpenForReading(source);
    if (file.verdict() != Verdict::kSound) {
      log::Warn("cannot read " + source + " (" + file.why() + ")");
      continue;
    }
    // A sound main file is accepted even when empty, since that is the true state of the store. An
    // empty copy proves nothing, so the search goes on.
    if (source != path_ && file.values().empty()) continue;
    if (values_.empty()) values_ = std::move(file.values());
    if (source != path_) recoveredFrom_ = source;
    log::Warn("loaded the progress in " + source + " read-only");
    return;
  }
  if (values_.empty()) log::Warn("no readable saved data; this run starts from nothing");
}

void KeyValueStore::RefreshGoodCopy() {
  // A failed refresh below is only logged, since the store itself is not affected by it.
  if (!file_ || values_.empty()) return;  // an empty store is never worth a copy
  std::string why;
  if (!store::CopyStoreTo(file_->db(), path_ + ".good", why)) {
    log::Warn("cannot refresh the good copy " + path_ + ".good (" + why + "); kept the old one");
  }
}

void KeyValueStore::NoteOddRead(const std::string& key, const char* what) const {
  WarnOnce(key, "saved value \"" + log::Printable(key) + "\" " + what);
}

void KeyValueStore::WarnOnce(const std::string& key, const std::string& line) const {
  // insert().second is true only for a key not yet in the set. All messages share that one entry
  // per key, so a second, different warning stays silent until Put erases the key.
  if (oddReads_.insert(key).second) log::Warn(line);
}

// A stored 2.5 reads as 2 in the default rounding mode (ties go to even), 3e9 is clamped to
// 2147483647, and the text "7" reads as 7.
int32_t KeyValueStore::GetInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const int32_t* v = std::get_if<int32_t>(&it->second)) return *v;
  double real = 0.0;
  if (const float* f = std::get_if<float>(&it->second)) {
    real = *f;
  } else {
    const std::string& text = std::get<std::string>(it->second);
    if (!ParseReal(text, real) || !std::isfinite(real)) {
      NoteOddRead(key, "is text, not a whole number; it reads as its default");
      return fallback;
    }
  }
  NoteOddRead(key, "is stored as a real number; it reads as the nearest whole number");
  // NaN passes through clamp unchanged and casting it to an integer is undefined, so it must leave
  // here. Infinities are fine: they clamp to the limits.
  if (std::isnan(real)) return fallback;
  // Double holds both int32 limits exactly; float would round 2147483647 up to 2147483648, which
  // does not fit the cast.
  const double lo = std::numeric_limits<int32_t>::min();
  const double hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(std::nearbyint(real), lo, hi));
}

float KeyValueStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const float* v = std::get_if<float>(&it->second)) return *v;
  if (const int32_t* i = std::get_if<int32_t>(&it->second)) {
    NoteOddRead(key, "is stored as a whole number; it reads as that real number");
    // Whole numbers beyond 2^24 may lose their last digits: 16777217 reads as 16777216.
    return static_cast<float>(*i);
  }
  const std::string& text = std::get<std::string>(it->second);
  float real = 0.0f;
  if (!ParseReal(text, real) || !std::isfinite(real)) {
    NoteOddRead(key, "is text, not a real number; it reads as its default");
    return fallback;
  }
  NoteOddRead(key, "is a number stored as text; it reads as that number");
  return real;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  NoteOddRead(key, "is a number, not text; it reads as its default");
  return fallback;
}

// Only the latest value per key is kept in `dirty_`, so ten writes between saves cost one row. It
// also replaces a pending deletion of the same key.
void KeyValueStore::Put(const std::string& key, Value value) {
  oddReads_.erase(key);  // a new value may need a word of its own
  values_[key] = value;
  dirty_[key] = std::move(value);
}

void KeyValueStore::DeleteKey(const std::string& key) {
  // A key that is neither held nor pending is ignored, so deleting an unknown key does not leave
  // unsaved changes behind.
  if (values_.erase(key) == 0 && dirty_.count(key) == 0) return;
  dirty_[key] = std::nullopt;
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  // Pending entries can go because the table wipe covers them. Writes made after this call collect
  // in `dirty_` again and are applied after the wipe.
  dirty_.clear();
  clearAll_ = true;
}

// Needs `file_` to be set. The message is allocated by SQLite and must go back through
// sqlite3_free, which accepts null.
bool KeyValueStore::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(file_->db(), sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  log::Error("saving to " + path_ + " failed: " + std::string(err ? err : "unknown error"));
  sqlite3_free(err);
  return false;
}

bool KeyValueStore::Save() {
  if (!hasUnsavedChanges()) return true;
  if (!file_) {
    if (path_.empty()) return true;  // a store that never had a file
    // Logged once per run, as the flag is not reset, while each call still returns false.
    if (!troubleLogged_) log::Error("progress not saved: " + trouble_);
    troubleLogged_ = true;
    return false;
  }
  sqlite3* db = file_->db();
  // IMMEDIATE takes the write lock at once, so a database locked by another connection fails here,
  // before any row has changed.
  if (!Exec("BEGIN IMMEDIATE;")) {
    trouble_ = "progress could not be saved (" + std::string(sqlite3_errmsg(db)) + ")";
    return false;
  }
  // The wipe comes first and in the same transaction: after DeleteAll and SetInt("a", 1), the
  // table ends up with just "a".
  bool ok = !clearAll_ || Exec("DELETE FROM kv;");
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  // Once `ok` is false the later steps are skipped and the statements may still be null, which
  // sqlite3_finalize accepts.
  ok = ok && sqlite3_prepare_v2(db,
                                "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                                -1, &put, nullptr) == SQLITE_OK;
  ok = ok &&
       sqlite3_prepare_v2(db, "DELETE FROM kv WHERE key = ?1;", -1, &del, nullptr) == SQLITE_OK;
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* st = value ? put : del;
    // A statement that has been stepped must be reset before it can be bound again for the next
    // key.
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
      if (const int32_t* i = std::get_if<int32_t>(&*value)) sqlite3_bind_int64(st, 2, *i);
      if (const float* f = std::get_if<float>(&*value))
        sqlite3_bind_double(st, 2, static_cast<double>(*f));
      if (const std::string* s = std::get_if<std::string>(&*value)) {
        sqlite3_bind_text(st, 2, s->c_str(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      }
    }
    ok = sqlite3_step(st) == SQLITE_DONE;
  }
  // Copied before the finalize calls, because later calls on the connection can replace the
  // message.
  std::string why = sqlite3_errmsg(db);
  if (!ok) log::Error("saving to " + path_ + " failed: " + why);
  sqlite3_finalize(put);
  sqlite3_finalize(del);
  if (ok && !Exec("COMMIT;")) {
    why = sqlite3_errmsg(db);
    ok = false;
  }
  if (!ok) {
    // Without this a failed save could leave its transaction open, and the next BEGIN would fail.
    // `dirty_` and `clearAll_` are left as they were, so the next Save retries everything.
    Exec("ROLLBACK;");
    trouble_ = "progress could not be saved (" + why + ")";
    return false;
  }
  // Cleared only after COMMIT succeeded. The callback runs last, so it sees no unsaved changes,
  // and a reason it passes to SetTrouble is not wiped by this save.
  dirty_.clear();
  clearAll_ = false;
  trouble_.clear();
  if (afterCommit_) afterCommit_();
  return true;
}

void KeyValueStore::SetTrouble(const std::string& why) {
  trouble_ = why;
}

}  // namespace dm
