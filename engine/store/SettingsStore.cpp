#include "engine/store/SettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<SettingsStore> g_current;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

std::string Message(sqlite3* db, int code) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

// Runs a statement that returns at most one text row; `row` receives it.
int ExecOne(sqlite3* db, const char* sql, std::string* row = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    if (row) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      *row = text ? reinterpret_cast<const char*>(text) : "";
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// An empty view may have no data pointer, which SQLite would bind as NULL.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                    static_cast<int>(text.size()), SQLITE_STATIC);
}

void BindKey(sqlite3_stmt* statement, std::string_view key) {
  BindText(statement, 1, key);
}

// "<file>.corrupt-YYYYMMDD-HHMMSS", with a counter when that name is taken.
std::string AsideName(const std::string& path) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = path + ".corrupt-" + stamp;
  std::string name = base;
  std::error_code ec;
  for (int n = 1; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// Moves the store file and its journal files aside.
bool MoveAside(const std::string& path, const std::string& aside, std::string& error) {
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // The write-ahead log belongs to the bad file: replaying it into a fresh store would be wrong.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
  }
  return true;
}

}  // namespace

struct SettingsStore::Statements {
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

  ~Statements() {
    for (sqlite3_stmt* s : {select, upsert, remove, removeAll}) sqlite3_finalize(s);
  }
};

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() {
  Close();
}

void SettingsStore::Close() {
  statements_.reset();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SettingsStore::Open(const std::string& path, std::string& error) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.empty() ? ":memory:" : path.c_str(), &db_, flags, nullptr);
  std::string check;
  auto fail = [&](int code) {
    error = Message(db_, code);
    Close();
    return false;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  // Reading the journal mode is the first real read of the file: a file that is no database
  // fails here.
  if ((rc = ExecOne(db_, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
  if ((rc = ExecOne(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
  if ((rc = ExecOne(db_, kSchema)) != SQLITE_OK) return fail(rc);
  // A truncated or damaged file can still have a readable first page.
  if ((rc = ExecOne(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    Close();
    error = "integrity check failed: " + check;
    return false;
  }
  statements_ = std::make_unique<Statements>();
  for (auto [sql, out] :
       {std::pair{kSelect, &statements_->select}, std::pair{kUpsert, &statements_->upsert},
        std::pair{kDelete, &statements_->remove}, std::pair{kDeleteAll, &statements_->removeAll}}) {
    if ((rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr)) !=
        SQLITE_OK)
      return fail(rc);
  }
  path_ = path;
  return true;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  std::string error;
  if (!store->Open("", error)) Log::Error("Settings store in memory couldn't be created: " + error);
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFolder(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::unique_ptr<SettingsStore> store = OpenFile((fs::path(folder) / kFileName).string());
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const std::string& path) {
  std::unique_ptr<SettingsStore> store(new SettingsStore());
  store->folder_ = fs::path(path).parent_path().string();
  std::string error;
  if (store->Open(path, error)) return store;

  // One error line whatever happens next; the game goes on with defaults either way.
  std::string line =
      "Settings store '" + path + "' couldn't be opened or is corrupt (" + error + ")";
  std::error_code ec;
  if (fs::exists(path, ec)) {
    const std::string aside = AsideName(path);
    std::string moveError;
    if (MoveAside(path, aside, moveError)) {
      std::string freshError;
      if (store->Open(path, freshError)) {
        Log::Error(line + "; moved aside to '" + aside + "', starting a fresh store.");
        return store;
      }
      line += "; moved aside to '" + aside + "', but a fresh store couldn't be created (" +
              freshError + ")";
    } else {
      line += "; it couldn't be moved aside (" + moveError + ")";
    }
  }
  Log::Error(line + "; settings are kept in memory for this run only.");
  std::unique_ptr<SettingsStore> memory = InMemory();
  memory->folder_ = store->folder_;
  return memory;
}

SettingsStore& SettingsStore::Current() {
  if (!g_current) g_current = InMemory();
  return *g_current;
}

void SettingsStore::SetCurrent(std::unique_ptr<SettingsStore> store) {
  g_current = std::move(store);
}

SettingsStore& SettingsStore::OpenCurrent(const std::string& folder) {
  SetCurrent(OpenFolder(folder));
  return *g_current;
}

void SettingsStore::ResetCurrent() {
  g_current = InMemory();
}

sqlite3_stmt* SettingsStore::Lookup(std::string_view key) const {
  if (!statements_) return nullptr;
  sqlite3_stmt* statement = statements_->select;
  sqlite3_reset(statement);
  BindKey(statement, key);
  if (sqlite3_step(statement) == SQLITE_ROW) return statement;
  sqlite3_reset(statement);
  return nullptr;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  sqlite3_stmt* row = Lookup(key);
  if (!row) return defaultValue;
  int result = defaultValue;
  if (sqlite3_column_type(row, 0) == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(row, 0);
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
      result = static_cast<int>(value);
  }
  sqlite3_reset(row);
  return result;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  sqlite3_stmt* row = Lookup(key);
  if (!row) return defaultValue;
  float result = defaultValue;
  if (sqlite3_column_type(row, 0) == SQLITE_FLOAT)
    result = static_cast<float>(sqlite3_column_double(row, 0));
  sqlite3_reset(row);
  return result;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  sqlite3_stmt* row = Lookup(key);
  if (!row) return std::string(defaultValue);
  std::string result(defaultValue);
  if (sqlite3_column_type(row, 0) == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    result.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
  }
  sqlite3_reset(row);
  return result;
}

bool SettingsStore::HasKey(std::string_view key) const {
  sqlite3_stmt* row = Lookup(key);
  if (row) sqlite3_reset(row);
  return row != nullptr;
}

void SettingsStore::Write(sqlite3_stmt* statement, std::string_view key, const char* what) {
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE)
    Log::Error("Settings store '" + (path_.empty() ? std::string(":memory:") : path_) +
               "': couldn't " + what + " '" + std::string(key) + "': " + sqlite3_errmsg(db_));
  sqlite3_reset(statement);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  if (!statements_) return;
  sqlite3_stmt* s = statements_->upsert;
  BindKey(s, key);
  sqlite3_bind_int64(s, 2, value);
  Write(s, key, "save");
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  if (!statements_) return;
  sqlite3_stmt* s = statements_->upsert;
  BindKey(s, key);
  sqlite3_bind_double(s, 2, value);
  Write(s, key, "save");
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  if (!statements_) return;
  sqlite3_stmt* s = statements_->upsert;
  BindKey(s, key);
  BindText(s, 2, value);
  Write(s, key, "save");
}

void SettingsStore::DeleteKey(std::string_view key) {
  if (!statements_) return;
  BindKey(statements_->remove, key);
  Write(statements_->remove, key, "delete");
}

void SettingsStore::DeleteAll() {
  if (!statements_) return;
  Write(statements_->removeAll, "*", "delete");
}

}  // namespace sky
