#pragma once
// The files of the saved store, one at a time: what a file is, whether it is
// a sound store of ours, and the few ways the store touches files beside it.
//
// A check never follows a symbolic link and tells damage (the bytes are not a
// sound store) from trouble (the disk or the folder refused: an I/O error, a
// full disk, a read-only folder, a file in use). Only damage ever leads to a
// file being moved aside; trouble leaves every file as it is.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace dm::store {

using Value = std::variant<int32_t, float, std::string>;
using Values = std::map<std::string, Value>;

enum class FileKind {
  kMissing,
  kEmpty,       // a regular file of 0 bytes
  kRegular,     // a regular file with something in it
  kNotRegular,  // a link, a folder, a pipe, a device: never opened
  kUnreadable,  // the folder refused to say (an I/O error, no permission)
};

struct FileInfo {
  FileKind kind = FileKind::kMissing;
  std::string why;  // for kNotRegular and kUnreadable
};

// lstat: looks at the name itself, never at a link's target.
FileInfo Inspect(const std::string& path);

enum class Verdict {
  kSound,    // our table, integrity ok
  kBlank,    // a database with no tables at all (never initialised)
  kDamaged,  // not a database, or a damaged one
  kForeign,  // a sound database of some other program
  kTrouble,  // the disk or the folder refused; says nothing about the bytes
};

// Damage or trouble, from an SQLite result code.
Verdict VerdictOf(int sqliteCode);

// An open store file. Closes itself; a read-only one made from a private copy
// removes that copy too.
class StoreFile {
 public:
  StoreFile() = default;
  ~StoreFile();
  StoreFile(StoreFile&& other) noexcept;
  StoreFile& operator=(StoreFile&& other) noexcept;
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  // Opens an existing file for reading and writing and checks it. A blank
  // one gets the game's table when `initialiseBlank`, else reads kBlank.
  // Only a kSound result leaves the file open.
  static StoreFile OpenForWriting(const std::string& path, bool initialiseBlank);
  // Opens a file without writing anything in its folder, checks it and
  // reads its values. Only a kSound result leaves the file open.
  static StoreFile OpenForReading(const std::string& path);

  Verdict verdict() const { return verdict_; }
  const std::string& why() const { return why_; }
  sqlite3* db() const { return db_; }
  // Filled by OpenForReading, and by OpenForWriting once the check passed.
  Values& values() { return values_; }
  void Close();

 private:
  void Fail(Verdict verdict, std::string why);
  bool CheckAndLoad();

  sqlite3* db_ = nullptr;
  Verdict verdict_ = Verdict::kTrouble;
  std::string why_;
  Values values_;
  std::string privateCopy_;  // a folder to remove on close
};

// Reads every row of an open store. Rows that make no sense are skipped or
// read as the nearest sound value, each with a log line naming `path`.
bool LoadValues(sqlite3* db, const std::string& path, Values& out, std::string& why, int& code);

// Creates an empty file only the owner can read and write, never through a
// link. Returns false (and errno set) when the file exists or cannot be made.
bool CreateOwnerOnly(const std::string& path);

// Whether a new file can be made in `folder` now; `why` says what refused.
bool FolderWritable(const std::string& folder, std::string& why);

// Moves `path` and its "-wal" and "-shm" side files to "<path><suffix><n>"
// with the first n that is free, never overwriting. Returns the new name of
// the main file ("" and `why` when the move failed). A missing main file
// moves only the side files.
std::string SetAside(const std::string& path, const std::string& suffix, std::string& why);

// Copies an open store to `target` through a private temporary file that is
// synced and then renamed into place, so `target` is either the old file or
// the whole copy.
bool CopyStoreTo(sqlite3* from, const std::string& target, std::string& why);

// Removes the temporary files a copy killed half-way leaves behind
// ("<path>.tmp-*", "<path>.good.tmp-*" and their journals).
void RemoveStaleTemporaries(const std::string& path);

// The set-aside copies of `path` (".damaged-N"), newest first.
std::vector<std::string> DamagedCopies(const std::string& path);

}  // namespace dm::store
