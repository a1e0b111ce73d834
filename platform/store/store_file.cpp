/*
 * Opens, checks, copies and sets aside the SQLite file that holds saved values. Both ways of
 * opening follow one path: look at the file and its side files by name, open it with SQLite,
 * compare its schema, run the integrity check, then load the rows into memory. The first step that
 * fails goes through Fail, which records a verdict and a reason, drops the values and closes the
 * handle, so callers look at the verdict before using the database. The free functions below the
 * class work on paths or on a handle the caller already has open, and report failure through their
 * return value and mostly a reason string.
 */
#include "platform/store/store_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/core/file_paths.h"
#include "platform/core/log.h"

namespace dm::store {

namespace {

// The value column has no declared type, so SQLite keeps each value as the integer, real or text
// it was saved as, and LoadValues picks the C++ type from that. WITHOUT ROWID also matters to
// CheckSchema: an ordinary table with a text primary key gets an automatic index with its own
// schema row, which would be counted there as a foreign object.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL

std::string ErrnoText(int err) {
  return std::strerror(err);
}

// Syncs a folder so a rename in it survives a power cut.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Syncing the folder is best effort: the rename has already happened by then, so a failure here
  // is not reported to the caller.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool SyncFile(const std::string& path, std::string& why) {
  // A read-only descriptor is enough, because fsync flushes the file's data no matter which
  // descriptor wrote it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    why = ErrnoText(errno);
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  // errno is turned into text before close, which may overwrite it.
  if (!ok) why = ErrnoText(errno);
  ::close(fd);
  return ok;
}

// A path as an SQLite file URI: everything but plain characters escaped.
std::string FileUri(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    // Escaping keeps characters of the path from being read as URI syntax: a '?' would start the
    // parameters and a '#' would end the path. A space is byte 0x20, so its high half gives '2'
    // and its low half '0', and "/a b" becomes "file:/a%20b".
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

// Copies one regular file to a new owner-only file, never through links.
bool CopyPlainFile(const std::string& from, const std::string& to, std::string& why) {
  int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) {
    why = from + ": " + ErrnoText(errno);
    return false;
  }
  // O_EXCL makes the call fail if the name already exists, so nothing is overwritten. When the
  // copy fails later on, the partial file stays and the caller has to remove it; OpenForReading
  // does so by removing the whole folder.
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    why = to + ": " + ErrnoText(errno);
    ::close(in);
    return false;
  }
  char buffer[1 << 15];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      why = from + ": " + ErrnoText(errno);
      ok = false;
      break;
    }
    // A write may take fewer bytes than asked. With 32768 bytes read and 20000 written, the next
    // round writes the remaining 12768 from offset 20000.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        why = to + ": " + ErrnoText(errno);
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  ::close(in);
  // Some file systems report a failed write only at close, so its result counts too. An earlier
  // error keeps its own message.
  if (::close(out) != 0 && ok) {
    why = to + ": " + ErrnoText(errno);
    ok = false;
  }
  return ok;
}

// Goes one level deep, which is enough for the flat folder made by OpenForReading. A subfolder
// would survive unlink and so keep rmdir from removing the parent.
void RemoveFolder(const std::string& folder) {
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(d);
  }
  ::rmdir(folder.c_str());
}

// Saved data takes a few kilobytes; a file past this is never opened (SQLite
// would check every page of it at the start).
constexpr off_t kMostStoreBytes = off_t{64} << 20;

std::string TooLarge() {
  return "is larger than 64 MiB, far more than saved data ever takes";
}

// Reads the first bytes of a file: the SQLite header, or damage, or trouble.
Verdict CheckHeader(const std::string& path, std::string& why) {
  // O_NONBLOCK matters if the name turns out to be a pipe: a plain open for reading would wait
  // until someone opened the other end.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = ErrnoText(errno);
    return Verdict::kTrouble;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > kMostStoreBytes) {
    ::close(fd);
    why = TooLarge();
    return Verdict::kTrouble;
  }
  // 100 bytes is the full length of an SQLite database header, so a file too short to hold one is
  // told apart as damage without asking SQLite.
  char header[100];
  ssize_t n;
  do {
    n = ::read(fd, header, sizeof header);
  } while (n < 0 && errno == EINTR);
  // Saved before close can change it; the value is used only when the read failed.
  int err = errno;
  ::close(fd);
  if (n < 0) {
    why = ErrnoText(err);
    return Verdict::kTrouble;
  }
  // The comparison covers all 16 bytes of the magic, its closing NUL included. A file of 1 to 99
  // bytes fails on length even if it starts correctly. An empty one would as well, which is why
  // OpenForWriting skips this check for it.
  if (n < static_cast<ssize_t>(sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    why = "not a database (no SQLite header)";
    return Verdict::kDamaged;
  }
  return Verdict::kSound;
}

// The side files SQLite opens by name: never a link or a special file.
bool SideFilesPlain(const std::string& path, std::string& why) {
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    FileInfo info = Inspect(path + side);
    // A missing, empty or ordinary side file passes. The names are the ones SQLite derives from
    // the main path by itself, so they have to be looked at before it opens the database.
    if (info.kind == FileKind::kNotRegular || info.kind == FileKind::kUnreadable) {
      why = path + side + " " + info.why;
      return false;
    }
  }
  return true;
}

std::string Text(sqlite3_stmt* st, int column) {
  // The text is fetched before its length because the first call may convert the column, and the
  // byte count then refers to the converted form. Using the count keeps any NUL inside the text.
  const unsigned char* text = sqlite3_column_text(st, column);
  if (text == nullptr) return "";
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(st, column)));
}

// Stored keys are outside text: shown with odd bytes escaped.
std::string Shown(const std::string& text) {
  return log::Printable(text);
}

}  // namespace

FileInfo Inspect(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {FileKind::kMissing, ""};
    return {FileKind::kUnreadable, "cannot be examined: " + ErrnoText(errno)};
  }
  if (S_ISLNK(st.st_mode)) return {FileKind::kNotRegular, "is a symbolic link"};
  if (!S_ISREG(st.st_mode)) return {FileKind::kNotRegular, "is not a plain file"};
  if (st.st_size == 0) return {FileKind::kEmpty, ""};
  // An oversized file is reported under the same kind as a link or a device, so callers that
  // refuse kNotRegular refuse it too. Exactly 64 MiB still passes.
  if (st.st_size > kMostStoreBytes) return {FileKind::kNotRegular, TooLarge()};
  return {FileKind::kRegular, ""};
}

Verdict VerdictOf(int sqliteCode) {
  // Extended codes keep the primary code in their low byte. SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff is 11, SQLITE_CORRUPT, so it counts as damage. SQLITE_IOERR_READ is 266, which gives 10,
  // SQLITE_IOERR, and counts as trouble.
  switch (sqliteCode & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return Verdict::kDamaged;
    default:
      return Verdict::kTrouble;
  }
}

StoreFile::~StoreFile() {
  Close();
}

// The member initialisers run first, so the assignment finds no handle and no private folder to
// release.
StoreFile::StoreFile(StoreFile&& other) noexcept {
  *this = std::move(other);
}

StoreFile& StoreFile::operator=(StoreFile&& other) noexcept {
  if (this == &other) return *this;
  Close();
  db_ = other.db_;
  verdict_ = other.verdict_;
  why_ = std::move(other.why_);
  values_ = std::move(other.values_);
  privateCopy_ = std::move(other.privateCopy_);
  // Ownership moves with the handle and the folder name. If the source kept them, its destructor
  // would close the same database again and delete a folder still in use.
  other.db_ = nullptr;
  other.privateCopy_.clear();
  return *this;
}

// The database is closed before its private folder is removed, since SQLite may still work on the
// files while closing. Calling this twice is harmless, and the verdict, reason and values stay
// readable afterwards.
void StoreFile::Close() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
  if (!privateCopy_.empty()) RemoveFolder(privateCopy_);
  privateCopy_.clear();
}

// The reason arrives as a string of its own, so text taken from sqlite3_errmsg outlives the handle
// that Close releases here.
void StoreFile::Fail(Verdict verdict, std::string why) {
  verdict_ = verdict;
  why_ = std::move(why);
  values_.clear();
  Close();
}

namespace {

// Which tables the file holds: ours, none, or another program's.
Verdict CheckSchema(sqlite3* db, std::string& why) {
  sqlite3_stmt* st = nullptr;
  // sqlite3_open_v2 does not read the file's contents, so this query is where a locked or
  // malformed database first tends to show itself.
  int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema;", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    why = sqlite3_errmsg(db);
    return VerdictOf(sqlite3_extended_errcode(db));
  }
  bool ours = false;
  std::string others;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::string type = Text(st, 0), name = Text(st, 1);
    if (type == "table" && name == "kv") {
      ours = true;
    } else {
      // Everything except the table kv counts, indexes, views and triggers included. A file with
      // kv and one extra table is therefore foreign, not partly ours.
      others += (others.empty() ? "" : ", ") + type + " " + Shown(name);
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    why = sqlite3_errmsg(db);
    return VerdictOf(sqlite3_extended_errcode(db));
  }
  if (!others.empty()) {
    why = "it belongs to another program (it holds " + others + ")";
    return Verdict::kForeign;
  }
  // Reached with no foreign objects found, so the lack of kv means the schema is empty.
  if (!ours) return Verdict::kBlank;
  std::vector<std::string> columns;
  rc = sqlite3_prepare_v2(db, "PRAGMA table_info(kv);", -1, &st, nullptr);
  while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) columns.push_back(Text(st, 1));
  sqlite3_finalize(st);
  // Both names and their order must match. Declared types and constraints are not compared, so
  // LoadValues can't rely on them.
  if (columns != std::vector<std::string>{"key", "value"}) {
    why = "it belongs to another program (its table kv has other columns)";
    return Verdict::kForeign;
  }
  return Verdict::kSound;
}

bool Exec(sqlite3* db, const char* sql, std::string& why, int& code) {
  char* err = nullptr;
  code = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (code == SQLITE_OK) return true;
  // The extended code replaces the plain one so the caller can pass it to VerdictOf. The message
  // SQLite allocated belongs to this function and is freed once copied.
  code = sqlite3_extended_errcode(db);
  why = err ? err : sqlite3_errstr(code);
  sqlite3_free(err);
  return false;
}

}  // namespace

bool StoreFile::CheckAndLoad() {
  // The full check, not quick_check: only it finds rows out of key order,
  // on which a save would add a second row for a key instead of updating it.
  // The store is a few hundred rows, so it costs nothing to speak of.
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check;", -1, &check, nullptr);
  // One step is enough: a sound database gives a single row "ok", and otherwise the first row
  // already describes a problem.
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  std::string result = rc == SQLITE_ROW ? Text(check, 0) : "";
  // Code and message are taken before the statement is finalized, as later calls on the handle may
  // replace them.
  int code = sqlite3_extended_errcode(db_);
  std::string message = sqlite3_errmsg(db_);
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) {
    Fail(VerdictOf(code), "integrity check failed: " + message);
    return false;
  }
  if (result != "ok") {
    Fail(Verdict::kDamaged, "integrity check failed: " + Shown(result));
    return false;
  }
  std::string why;
  // A read that breaks off half-way may leave some values in the map; Fail clears them, so a
  // partial load is never handed out.
  if (!LoadValues(db_, sqlite3_db_filename(db_, "main"), values_, why, code)) {
    Fail(VerdictOf(code), "cannot read its values: " + why);
    return false;
  }
  verdict_ = Verdict::kSound;
  return true;
}

StoreFile StoreFile::OpenForWriting(const std::string& path, bool initialiseBlank) {
  StoreFile f;
  std::string why;
  // SQLite takes an empty file for an empty database.
  const bool empty = Inspect(path).kind == FileKind::kEmpty;
  // A missing file is not created: opening it in CheckHeader fails and gives kTrouble.
  Verdict header = empty ? Verdict::kSound : CheckHeader(path, why);
  if (header != Verdict::kSound) {
    f.Fail(header, why);
    return f;
  }
  if (!SideFilesPlain(path, why)) {
    f.Fail(Verdict::kTrouble, why + "; not following it");
    return f;
  }
  // SQLite usually supplies a handle even when opening fails. It carries the detailed error, and
  // Fail then closes it; without one, only the returned code is left to explain the failure.
  int rc =
      sqlite3_open_v2(path.c_str(), &f.db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    int code = f.db_ ? sqlite3_extended_errcode(f.db_) : rc;
    f.Fail(VerdictOf(code), f.db_ ? sqlite3_errmsg(f.db_) : sqlite3_errstr(rc));
    return f;
  }
  sqlite3_extended_result_codes(f.db_, 1);
  // Waits up to a second for another holder's lock. After that the statement fails with
  // SQLITE_BUSY, which VerdictOf turns into kTrouble, so the file is not taken for damaged.
  sqlite3_busy_timeout(f.db_, 1000);
  int code = SQLITE_OK;
  // Exclusive locking keeps the WAL index in memory: no "-shm" file to map
  // (a full disk can't fault it) and a second copy of the game is told the
  // store is in use instead of writing alongside.
  if (!Exec(f.db_, "PRAGMA locking_mode=EXCLUSIVE;", why, code)) {
    f.Fail(VerdictOf(code), why);
    return f;
  }
  // The schema is judged before the journal mode is set, because switching to WAL writes to the
  // file and would alter a database that is not ours.
  Verdict schema = CheckSchema(f.db_, why);
  if (schema == Verdict::kBlank && !initialiseBlank) {
    f.Fail(Verdict::kBlank, "it holds no saved data");
    return f;
  }
  if (schema != Verdict::kSound && schema != Verdict::kBlank) {
    f.Fail(schema, why);
    return f;
  }
  // WAL with full sync: a commit is on disk when Save returns, and a crash
  // mid-write leaves the previous commit readable.
  sqlite3_stmt* mode = nullptr;
  rc = sqlite3_prepare_v2(f.db_, "PRAGMA journal_mode=WAL;", -1, &mode, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(mode);
  std::string journal = rc == SQLITE_ROW ? Text(mode, 0) : "";
  code = sqlite3_extended_errcode(f.db_);
  why = sqlite3_errmsg(f.db_);
  sqlite3_finalize(mode);
  if (rc != SQLITE_ROW) {
    f.Fail(VerdictOf(code), "cannot set the journal mode: " + why);
    return f;
  }
  if (journal != "wal") {
    f.Fail(Verdict::kTrouble, "cannot keep a write-ahead log (journal mode " + journal + ")");
    return f;
  }
  if (!Exec(f.db_, "PRAGMA synchronous=FULL;", why, code) ||
      (schema == Verdict::kBlank && !Exec(f.db_, kSchema, why, code))) {
    f.Fail(VerdictOf(code), why);
    return f;
  }
  // The result needs no test here: the verdict stored in f says the same.
  f.CheckAndLoad();
  return f;
}

StoreFile StoreFile::OpenForReading(const std::string& path) {
  StoreFile f;
  FileInfo info = Inspect(path);
  if (info.kind == FileKind::kMissing || info.kind == FileKind::kEmpty) {
    f.Fail(Verdict::kBlank, info.kind == FileKind::kMissing ? "missing" : "empty");
    return f;
  }
  if (info.kind != FileKind::kRegular) {
    f.Fail(Verdict::kTrouble, info.why);
    return f;
  }
  std::string why;
  Verdict header = CheckHeader(path, why);
  if (header != Verdict::kSound) {
    f.Fail(header, why);
    return f;
  }
  if (!SideFilesPlain(path, why)) {
    f.Fail(Verdict::kTrouble, why + "; not following it");
    return f;
  }
  std::string opened = path;
  int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI;
  // With immutable set, SQLite takes no locks, looks for no changes and ignores any write-ahead
  // log, so nothing appears in the folder. That is complete only if no log holds newer saves,
  // which is checked next. An empty log holds none and needs no copy.
  std::string uri = FileUri(path) + "?immutable=1";
  if (Inspect(path + "-wal").kind == FileKind::kRegular) {
    // Saves since the last checkpoint are in the write-ahead log, which
    // SQLite reads only with a writable folder: read a private copy of both.
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/dunmarch-read-XXXXXX";
    std::vector<char> name(folder.begin(), folder.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) != nullptr) {
      f.privateCopy_ = name.data();
      std::string copy = f.privateCopy_ + "/store.db";
      // The log's copy must be named after the database's copy with "-wal" added, because SQLite
      // finds it by that name alone.
      if (CopyPlainFile(path, copy, why) && CopyPlainFile(path + "-wal", copy + "-wal", why)) {
        uri = FileUri(copy);
        // The copy is opened for writing because SQLite has to recover the log and build its
        // index; the original files stay untouched.
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI;
        opened = copy;
      } else {
        RemoveFolder(f.privateCopy_);
        f.privateCopy_.clear();
      }
    }
    // Without a private copy, uri and flags still hold the immutable, read-only settings from
    // above, so the open below goes ahead on the main file.
    if (f.privateCopy_.empty()) {
      log::Warn("cannot copy " + path + " to read its write-ahead log (" + why +
                "); reading the main file only");
    }
  }
  int rc = sqlite3_open_v2(uri.c_str(), &f.db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    int code = f.db_ ? sqlite3_extended_errcode(f.db_) : rc;
    f.Fail(VerdictOf(code), f.db_ ? sqlite3_errmsg(f.db_) : sqlite3_errstr(rc));
    return f;
  }
  sqlite3_extended_result_codes(f.db_, 1);
  int code = SQLITE_OK;
  if (!Exec(f.db_, "PRAGMA locking_mode=EXCLUSIVE;", why, code)) {
    f.Fail(VerdictOf(code), why);
    return f;
  }
  Verdict schema = CheckSchema(f.db_, why);
  // CheckSchema gives no reason for a blank file, so it is filled in here.
  if (schema == Verdict::kBlank) why = "it holds no saved data";
  if (schema != Verdict::kSound) {
    f.Fail(schema, why);
    return f;
  }
  f.CheckAndLoad();
  return f;
}

bool LoadValues(sqlite3* db, const std::string& path, Values& out, std::string& why, int& code) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv;", -1, &st, nullptr) != SQLITE_OK) {
    code = sqlite3_extended_errcode(db);
    why = sqlite3_errmsg(db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    // Possible because CheckSchema compares column names only, so a table kv declared without NOT
    // NULL gets this far.
    if (sqlite3_column_type(st, 0) == SQLITE_NULL) {
      log::Warn("saved data at " + path + ": skipped a value stored without a key");
      continue;
    }
    std::string key = Text(st, 0);
    switch (sqlite3_column_type(st, 1)) {
      case SQLITE_INTEGER: {
        const int64_t v = sqlite3_column_int64(st, 1);
        const int64_t lo = std::numeric_limits<int32_t>::min();
        const int64_t hi = std::numeric_limits<int32_t>::max();
        // Clamping happens in 64 bits, before the narrowing cast. A stored 3000000000 reads as
        // 2147483647 and -3000000000 as -2147483648; a plain cast would give an unrelated number.
        const int64_t clamped = std::clamp(v, lo, hi);
        if (clamped != v) {
          log::Warn("saved data at " + path + ": \"" + Shown(key) + "\" = " + std::to_string(v) +
                    " is beyond a whole number's range; read as " + std::to_string(clamped));
        }
        out[key] = static_cast<int32_t>(clamped);
        break;
      }
      case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(st, 1);
        // Converting a double outside float's range is undefined behaviour, so 1e300 is first
        // brought down to FLT_MAX. Infinity ends there as well.
        const double clamped =
            std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX));
        if (clamped != v) {
          log::Warn("saved data at " + path + ": \"" + Shown(key) +
                    "\" is beyond a real number's range; read as the nearest one");
        }
        out[key] = static_cast<float>(clamped);
        break;
      }
      case SQLITE_TEXT:
        out[key] = Text(st, 1);
        break;
      // NULL and blob values land here. The key is left out of the map instead of being given a
      // made-up value.
      default:
        log::Warn("saved data at " + path + ": \"" + Shown(key) +
                  "\" holds no number or text; it reads as its default");
        break;
    }
  }
  code = sqlite3_extended_errcode(db);
  why = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  // The loop also ends on an error, so only SQLITE_DONE means every row was seen. On false, `out`
  // may hold the rows read so far.
  return rc == SQLITE_DONE;
}

bool CreateOwnerOnly(const std::string& path) {
  // O_CREAT with O_EXCL tests for the name and creates it in one step, so two callers can't both
  // succeed.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool FolderWritable(const std::string& folder, std::string& why) {
  std::string probe = folder + "/.dunmarch-probe-XXXXXX";
  std::vector<char> name(probe.begin(), probe.end());
  name.push_back('\0');
  // Making a real file also catches refusals that permission bits don't show, such as a read-only
  // mount. mkstemp writes the chosen name over the X's, hence the writable, NUL-terminated buffer.
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    why = ErrnoText(errno);
    return false;
  }
  ::close(fd);
  ::unlink(name.data());
  return true;
}

// Moves `from` to `to` unless `to` exists (then fails with EEXIST). The
// browser's file system has no renameat2; a page is one process, so looking
// first and then renaming cannot race another writer there.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  // The kernel checks for the target and renames in one step, so another process can't slip a file
  // in between.
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
#endif
}

std::string SetAside(const std::string& path, const std::string& suffix, std::string& why) {
  const bool hasMain = Inspect(path).kind != FileKind::kMissing;
  for (int n = 1; n < 10000; ++n) {
    std::string target = path + suffix + std::to_string(n);
    // The side names must be free too, or an old log left at the target would be paired with the
    // database moved there. If "x.damaged-1-wal" alone exists, number 1 is skipped and 2 is tried.
    if (Inspect(target).kind != FileKind::kMissing ||
        Inspect(target + "-wal").kind != FileKind::kMissing ||
        Inspect(target + "-shm").kind != FileKind::kMissing) {
      continue;
    }
    if (hasMain && RenameNoReplace(path, target) != 0) {
      // The name was taken after the look above, so the next number is tried. Other errors would
      // repeat for every number and end the search.
      if (errno == EEXIST) continue;
      why = ErrnoText(errno);
      return "";
    }
    // The side files take the same number as the main file, so the log stays with its database.
    // Left behind, it could be picked up by a new database created at the old path.
    for (const char* side : {"-wal", "-shm"}) {
      if (Inspect(path + side).kind == FileKind::kMissing) continue;
      if (RenameNoReplace(path + side, target + side) != 0) {
        why = path + side + ": " + ErrnoText(errno);
        return "";
      }
    }
    SyncFolder(FolderOf(path));
    return target;
  }
  why = "too many set-aside copies";
  return "";
}

bool CopyStoreTo(sqlite3* from, const std::string& target, std::string& why) {
  // The temporary file sits beside the target because rename works only within one file system.
  std::string pattern = target + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());  // owner-only, never an existing file
  if (fd < 0) {
    why = ErrnoText(errno);
    return false;
  }
  ::close(fd);
  const std::string temp = name.data();
  sqlite3* out = nullptr;
  bool ok = sqlite3_open_v2(temp.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                            nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* b = sqlite3_backup_init(out, "main", from, "main");
    // -1 copies all pages in a single step. Reading through the open connection includes commits
    // still in its write-ahead log, which copying the main file alone would miss. A busy or failed
    // step gives something other than SQLITE_DONE and fails the copy.
    ok = b != nullptr && sqlite3_backup_step(b, -1) == SQLITE_DONE;
    if (b) sqlite3_backup_finish(b);
    // The backup leaves its errors on the destination handle, so the message is read from there,
    // before the handle is closed.
    if (!ok) why = sqlite3_errmsg(out);
  } else {
    why = out ? sqlite3_errmsg(out) : "cannot open a temporary file";
  }
  if (out) sqlite3_close_v2(out);
  // The data is synced before the rename. In the other order, a power cut could leave the target's
  // name on a file whose contents never reached the disk.
  ok = ok && SyncFile(temp, why);
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    why = ErrnoText(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    ::unlink((temp + "-journal").c_str());
    return false;
  }
  SyncFolder(FolderOf(target));
  return true;
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  const size_t slash = path.find_last_of('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    // rfind with position 0 tests for a prefix. For "store.db" it matches "store.db.tmp-Ab12Cd"
    // and its "-journal" as well. A copy still in progress matches too, so this must not run
    // alongside CopyStoreTo for the same path.
    if (name.rfind(base + ".tmp-", 0) != 0 && name.rfind(base + ".good.tmp-", 0) != 0) continue;
    std::string full = (slash == std::string::npos ? "" : folder + "/") + name;
    if (Inspect(full).kind == FileKind::kNotRegular) continue;
    ::unlink(full.c_str());
  }
  ::closedir(d);
}

std::vector<std::string> DamagedCopies(const std::string& path) {
  const std::string folder = FolderOf(path);
  const size_t slash = path.find_last_of('/');
  const std::string prefix =
      (slash == std::string::npos ? path : path.substr(slash + 1)) + ".damaged-";
  struct Copy {
    std::string path;
    int64_t mtime;
    long n;
  };
  std::vector<Copy> copies;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name.rfind(prefix, 0) != 0) continue;
      std::string digits = name.substr(prefix.size());
      // Only digits may follow the prefix, which leaves out side files: "store.db.damaged-3-wal"
      // gives "3-wal" and is skipped. Six digits at most also keeps the number well within a long.
      if (digits.empty() || digits.size() > 6 ||
          !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        continue;
      std::string full = (slash == std::string::npos ? "" : folder + "/") + name;
      struct stat st;
      if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      copies.push_back({full,
                        static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                        std::strtol(digits.c_str(), nullptr, 10)});
    }
    ::closedir(d);
  }
  // Renaming a file keeps its modification time, so the order follows when each copy was last
  // written, not when it was set aside. Equal times fall back to the higher number first.
  std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
    return a.mtime != b.mtime ? a.mtime > b.mtime : a.n > b.n;
  });
  std::vector<std::string> paths;
  for (const Copy& c : copies) paths.push_back(c.path);
  return paths;
}

}  // namespace dm::store
