#include "platform/store/kv_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "platform/core/log.h"

namespace dm {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

void CloseDb(sqlite3*& db) {
  if (db) sqlite3_close_v2(db);
  db = nullptr;
}

// Opens a file and checks that it is a sound store. Returns null and sets
// `why` when it is not.
sqlite3* OpenChecked(const std::string& path, std::string& why) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    CloseDb(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  char* err = nullptr;
  // WAL with full sync: a commit is on disk when Save returns, and a crash
  // mid-write leaves the previous commit readable.
  const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
  if (sqlite3_exec(db, setup, nullptr, nullptr, &err) != SQLITE_OK) {
    why = err ? err : "cannot set journal mode";
    sqlite3_free(err);
    CloseDb(db);
    return nullptr;
  }
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, &err) != SQLITE_OK) {
    why = err ? err : "cannot create table";
    sqlite3_free(err);
    CloseDb(db);
    return nullptr;
  }
  sqlite3_stmt* check = nullptr;
  bool ok = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  if (!ok) why = "integrity check failed: " + std::string(sqlite3_errmsg(db));
  sqlite3_finalize(check);
  if (!ok) {
    CloseDb(db);
    return nullptr;
  }
  return db;
}

// Moves a damaged file (and its WAL side files) out of the way, never overwriting.
std::string SetAside(const std::string& path) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    std::string target = path + ".damaged-" + std::to_string(n);
    if (fs::exists(target, ec)) continue;
    fs::rename(path, target, ec);
    if (ec) return "";
    for (const char* side : {"-wal", "-shm"}) {
      if (fs::exists(path + side, ec)) fs::rename(path + side, target + side, ec);
    }
    return target;
  }
  return "";
}

// Copies the open database to `target` with SQLite's online backup.
bool BackUp(sqlite3* db, const std::string& target) {
  std::string temp = target + ".tmp";
  sqlite3* out = nullptr;
  if (sqlite3_open(temp.c_str(), &out) != SQLITE_OK) {
    CloseDb(out);
    return false;
  }
  sqlite3_backup* b = sqlite3_backup_init(out, "main", db, "main");
  bool ok = b != nullptr && sqlite3_backup_step(b, -1) == SQLITE_DONE;
  if (b) sqlite3_backup_finish(b);
  CloseDb(out);
  std::error_code ec;
  if (ok) fs::rename(temp, target, ec);
  if (!ok || ec) fs::remove(temp, ec);
  return ok && !ec;
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() {
  return std::unique_ptr<KeyValueStore>(new KeyValueStore());
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  store->path_ = path;
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  const bool existed = fs::exists(path, ec);
  const std::string goodCopy = path + ".good";

  std::string why;
  store->db_ = OpenChecked(path, why);
  if (store->db_ && store->LoadAll()) {
    store->outcome_ = existed ? OpenOutcome::kOpened : OpenOutcome::kCreated;
    BackUp(store->db_, goodCopy);
    return store;
  }
  if (store->db_) why = "cannot read its values: " + std::string(sqlite3_errmsg(store->db_));
  CloseDb(store->db_);
  store->values_.clear();

  log::Error("saved data at " + path + " is damaged or unreadable (" + why + ")");
  store->setAside_ = SetAside(path);
  if (!store->setAside_.empty()) log::Error("kept the damaged file as " + store->setAside_);

  if (fs::exists(goodCopy, ec)) {
    fs::copy_file(goodCopy, path, fs::copy_options::overwrite_existing, ec);
    std::string copyWhy;
    if (!ec) store->db_ = OpenChecked(path, copyWhy);
    if (store->db_ && store->LoadAll()) {
      log::Warn("restored saved data from the last good copy " + goodCopy);
      store->outcome_ = OpenOutcome::kRecoveredFromCopy;
      return store;
    }
    CloseDb(store->db_);
    store->values_.clear();
    log::Error("the last good copy " + goodCopy + " is unusable too (" + copyWhy + ")");
    if (store->setAside_.empty()) SetAside(path);
  }

  store->db_ = OpenChecked(path, why);
  if (store->db_) {
    store->outcome_ = OpenOutcome::kStartedEmpty;
    log::Warn("starting with empty saved data at " + path);
  } else {
    store->outcome_ = OpenOutcome::kMemoryOnly;
    log::Error("cannot create saved data at " + path + " (" + why + "); progress will not be kept");
  }
  return store;
}

KeyValueStore::~KeyValueStore() {
  CloseDb(db_);
}

bool KeyValueStore::LoadAll() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM kv;", -1, &st, nullptr) != SQLITE_OK)
    return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    switch (sqlite3_column_type(st, 1)) {
      case SQLITE_INTEGER:
        values_[key] = static_cast<int32_t>(sqlite3_column_int64(st, 1));
        break;
      case SQLITE_FLOAT:
        values_[key] = static_cast<float>(sqlite3_column_double(st, 1));
        break;
      case SQLITE_TEXT:
        values_[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        break;
      default:
        break;  // a value of no known type reads as missing
    }
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE;
}

int32_t KeyValueStore::GetInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

float KeyValueStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

void KeyValueStore::Put(const std::string& key, Value value) {
  values_[key] = value;
  dirty_[key] = std::move(value);
}

void KeyValueStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) == 0 && dirty_.count(key) == 0) return;
  dirty_[key] = std::nullopt;
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  clearAll_ = true;
}

bool KeyValueStore::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  log::Error("saving to " + path_ + " failed: " + std::string(err ? err : "unknown error"));
  sqlite3_free(err);
  return false;
}

bool KeyValueStore::Save() {
  if (db_ == nullptr) return outcome_ == OpenOutcome::kMemoryOnly && path_.empty();
  if (!hasUnsavedChanges()) return true;
  if (!Exec("BEGIN IMMEDIATE;")) return false;
  bool ok = !clearAll_ || Exec("DELETE FROM kv;");
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  ok = ok && sqlite3_prepare_v2(db_,
                                "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                                -1, &put, nullptr) == SQLITE_OK;
  ok = ok &&
       sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1;", -1, &del, nullptr) == SQLITE_OK;
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* st = value ? put : del;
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
  if (!ok) log::Error("saving to " + path_ + " failed: " + std::string(sqlite3_errmsg(db_)));
  sqlite3_finalize(put);
  sqlite3_finalize(del);
  if (!ok) {
    Exec("ROLLBACK;");
    return false;
  }
  if (!Exec("COMMIT;")) {
    Exec("ROLLBACK;");
    return false;
  }
  dirty_.clear();
  clearAll_ = false;
  return true;
}

}  // namespace dm
