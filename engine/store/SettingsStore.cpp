#include "engine/store/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/StoreFiles.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::unique_ptr<SettingsStore> g_current;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// CounterAdd's rule in one statement, so that reading and writing the counter are one update;
// ?2 is what an absent or unusable value becomes, ?3 the amount.
constexpr const char* kAdd =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
    "CASE WHEN typeof(value) <> 'integer' OR value NOT BETWEEN -2147483648 AND 2147483647 "
    "THEN excluded.value ELSE max(-2147483648, min(2147483647, value + ?3)) END "
    "RETURNING value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

// How often a store that another program holds is tried again between changes.
constexpr auto kRetryInterval = std::chrono::seconds(1);

std::string Message(sqlite3* db, int code) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

int Primary(int code) {
  return code & 0xff;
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

void BindValue(sqlite3_stmt* statement, int index, const StoredValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value))
    sqlite3_bind_int64(statement, index, *whole);
  else if (const auto* real = std::get_if<double>(&value))
    sqlite3_bind_double(statement, index, *real);
  else if (const auto* text = std::get_if<std::string>(&value))
    BindText(statement, index, *text);
  else
    sqlite3_bind_null(statement, index);
}

StoredValue Column(sqlite3_stmt* statement, int index) {
  switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
      return std::int64_t{sqlite3_column_int64(statement, index)};
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, index);
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
      return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
    }
    default:
      return std::monostate{};
  }
}

std::string DecimalText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string Describe(const StoredValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value))
    return "the whole number " + std::to_string(*whole);
  if (const auto* real = std::get_if<double>(&value))
    return "the decimal number " + DecimalText(*real);
  if (std::holds_alternative<std::string>(value)) return "text";
  return "no usable value";
}

// "file:" URI of a path, for the read-only ways of opening.
std::string FileUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// Which file a path names now (another program may have replaced it).
std::pair<dev_t, ino_t> FileIdentity(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return {0, 0};
  return {info.st_dev, info.st_ino};
}

// "<file>.corrupt-YYYYMMDD-HHMMSS", then with a counter: the names a damaged file may take.
std::string AsideName(const std::string& path, int attempt) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  const std::string base = path + ".corrupt-" + stamp;
  return attempt == 0 ? base : base + "-" + std::to_string(attempt);
}

// Whether a connection (of another process) has the store's shared memory open: each holds a
// read lock on the byte SQLite's unix file system layer keeps for that, as long as it is open.
bool JournalInUse(const std::string& path) {
  constexpr off_t kLiveConnectionByte = 128;
  const int fd = open((path + "-shm").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = kLiveConnectionByte;
  probe.l_len = 1;
  const bool inUse = fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
  close(fd);
  return inUse;
}

// Moves the store file and its journal files aside, under the first free aside name.
Result<std::string> MoveAside(const std::string& path) {
  // The write-ahead log belongs to the bad file: replaying it into a fresh store would be wrong,
  // and moving it from under a live connection would lose that connection's writes.
  if (JournalInUse(path)) return Error{"another program has it open"};
  std::string aside;
  int error = EEXIST;
  for (int attempt = 0; error == EEXIST && attempt < 1000; ++attempt)
    error = StoreFiles::RenameNoReplace(path, aside = AsideName(path, attempt));
  if (error != 0) return Error{std::strerror(error)};
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ec;
    if (!fs::exists(path + suffix, ec)) continue;
    if (const int failed = StoreFiles::RenameNoReplace(path + suffix, aside + suffix); failed != 0)
      return Error{"moved to '" + aside + "', but its journal '" + path + suffix +
                   "' couldn't follow (" + std::strerror(failed) + ")"};
  }
  return aside;
}

// The advisory lock on "<file>.lock" that serialises opening the store with moving a damaged
// one aside across processes: openers share it, the one that moves a file holds it alone.
class OpenLock {
 public:
  explicit OpenLock(const std::string& path)
      : fd_(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    // A folder without write access has no lock file, and nothing there can be moved either.
    if (fd_ >= 0) Take(LOCK_SH);
  }
  ~OpenLock() {
    if (fd_ >= 0) close(fd_);
  }
  OpenLock(const OpenLock&) = delete;
  OpenLock& operator=(const OpenLock&) = delete;

  // Waits until no other process is opening the store.
  void MakeExclusive() {
    if (fd_ >= 0) Take(LOCK_EX);
  }

 private:
  void Take(int operation) {
    while (flock(fd_, operation) != 0 && errno == EINTR) {
    }
  }
  int fd_;
};

// Whether the run may write the file (an absent one is created); a file it may not write is
// read without journal files of its own, which would take the file's read-only mode and keep a
// later run that may write it from writing.
bool MayWrite(const std::string& path) {
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

// The quick check's report in one line: its first finding and how many follow (it gives one a
// line, under a heading that names the database).
std::string CheckFindings(const std::string& report) {
  std::string first;
  int more = 0;
  std::size_t start = 0;
  while (start <= report.size()) {
    std::size_t end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    const std::string line = report.substr(start, end - start);
    if (line.empty() || line.starts_with("*** ")) {
      // the heading
    } else if (first.empty()) {
      first = line;
    } else {
      ++more;
    }
    start = end + 1;
  }
  if (more > 0) first += " (and " + std::to_string(more) + " more findings)";
  return first;
}

}  // namespace

struct SettingsStore::Statements {
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* add = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

  ~Statements() {
    for (sqlite3_stmt* s : {select, upsert, add, remove, removeAll}) sqlite3_finalize(s);
  }
};

SettingsStore::SettingsStore(std::chrono::milliseconds busyTimeout) : busyTimeout_(busyTimeout) {}

SettingsStore::~SettingsStore() {
  if (!pending_.Empty() && !readOnly_ && !TryFlush(true))
    Log::Error("Settings store '" + DisplayName() + "': " + std::to_string(pending_.Size()) +
               " changes of this run couldn't be saved (" + lastTrouble_ + ").");
  Close();
}

void SettingsStore::Close() {
  statements_.reset();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

std::string SettingsStore::DisplayName() const {
  return path_.empty() ? std::string(":memory:") : path_;
}

std::string SettingsStore::ErrorText(int code) const {
  return Message(db_, code);
}

SettingsStore::Connection SettingsStore::Connect(const std::string& path, const char* uriQuery) {
  Close();
  readOnly_ = uriQuery != nullptr;
  const std::string name =
      path.empty() ? ":memory:" : (readOnly_ ? FileUri(path) + "?" + uriQuery : path);
  const int flags = (readOnly_ ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                               : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                    SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    Trouble trouble{Trouble::Kind::Failed, Message(db_, rc)};
    Close();
    return trouble;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
  path_ = path;
  // SQLite's busy handler waits inside most accesses; a few (changing the journal of a file
  // another program is creating) answer busy at once, so those are tried again here.
  const auto deadline = Clock::now() + busyTimeout_;
  Connection connection = SetUp();
  while (!connection && connection.Error().kind == Trouble::Kind::Busy && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    connection = SetUp();
  }
  if (!connection && connection.Error().kind != Trouble::Kind::Busy) Close();
  return connection;
}

SettingsStore::Connection SettingsStore::SetUp() {
  statements_.reset();
  int rc = SQLITE_OK;
  auto fail = [&](int code) {
    auto kind = Trouble::Kind::Failed;
    switch (Primary(code)) {
      case SQLITE_NOTADB:
      case SQLITE_CORRUPT:
        kind = Trouble::Kind::Damaged;
        break;
      case SQLITE_ERROR:
        // The statements here are sound: a plain error on a file we may write comes from its
        // content ("unsupported file format" for a header out of range), and lasts as damage
        // does. Kept in memory instead, every later run would lose its changes too.
        if (!readOnly_) kind = Trouble::Kind::Damaged;
        break;
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        kind = Trouble::Kind::Busy;
        break;
      case SQLITE_READONLY:
        kind = Trouble::Kind::ReadOnly;
        break;
      case SQLITE_CANTOPEN:
        // Read-only, the journal files could be neither opened nor made (a read-only medium).
        if (readOnly_) kind = Trouble::Kind::ReadOnly;
        break;
      default:
        break;
    }
    return Trouble{kind, Message(db_, code)};
  };
  if (!readOnly_) {
    // Reading the journal mode is the first real read of the file: a file that is no database
    // fails here.
    if ((rc = ExecOne(db_, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc);
    if ((rc = ExecOne(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);
    if ((rc = ExecOne(db_, kSchema)) != SQLITE_OK) return fail(rc);
  }
  // A truncated or damaged file can still have a readable first page.
  std::string check;
  if ((rc = ExecOne(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
  if (check != "ok")
    return Trouble{Trouble::Kind::Damaged, "integrity check failed: " + CheckFindings(check)};
  // A write-protected file opens read-write but takes no change.
  if (sqlite3_db_readonly(db_, "main") == 1) readOnly_ = true;
  auto statements = std::make_unique<Statements>();
  for (auto [sql, out] :
       {std::pair{kSelect, &statements->select}, std::pair{kUpsert, &statements->upsert},
        std::pair{kAdd, &statements->add}, std::pair{kDelete, &statements->remove},
        std::pair{kDeleteAll, &statements->removeAll}}) {
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    // A read-only file without the table reads as an empty store.
    if (rc != SQLITE_OK && !(readOnly_ && Primary(rc) == SQLITE_ERROR)) return fail(rc);
  }
  statements_ = std::move(statements);
  valuesKnown_ = true;
  return {};
}

bool SettingsStore::EnsureSetUp() {
  if (statements_) return true;
  if (!db_) return false;
  if (Connection connection = SetUp(); !connection) {
    // A file found damaged now stays where it is: another program may be using it.
    ReportTrouble(connection.Error().message);
    return false;
  }
  if (readOnly_)
    Log::Error("Settings store '" + path_ +
               "' is read-only: its values are used, but changes will not be kept.");
  return true;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
  std::unique_ptr<SettingsStore> store(new SettingsStore(kBusyTimeout));
  if (Connection connection = store->Connect("", nullptr); !connection)
    Log::Error("Settings store in memory couldn't be created: " + connection.Error().message);
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFolder(const std::string& folder,
                                                         std::chrono::milliseconds busyTimeout) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return OpenFile((fs::path(folder) / kFileName).string(), busyTimeout);
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const std::string& path,
                                                       std::chrono::milliseconds busyTimeout) {
  std::unique_ptr<SettingsStore> store(new SettingsStore(busyTimeout));
  store->folder_ = fs::path(path).parent_path().string();
  // Another copy of the game may move a damaged file aside and make a fresh one meanwhile: then
  // the fresh one is opened.
  for (int attempt = 0;; ++attempt)
    if (std::unique_ptr<SettingsStore> opened = OpenOnce(store, path, attempt < 3)) return opened;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenOnce(std::unique_ptr<SettingsStore>& store,
                                                       const std::string& path,
                                                       bool mayBeReplaced) {
  OpenLock lock(path);
  const auto identity = FileIdentity(path);
  std::error_code ec;
  const bool journalExists = fs::exists(path + "-wal", ec);
  Connection connection = MayWrite(path) ? store->Connect(path, nullptr)
                                         : Trouble{Trouble::Kind::ReadOnly, "no write access"};
  auto failedWith = [&](Trouble::Kind kind) {
    return !connection && connection.Error().kind == kind;
  };
  // Read without journal files of our own: through the journal when one is there (it may hold
  // committed changes), else, or when even that fails (a read-only medium), as immutable.
  if (failedWith(Trouble::Kind::ReadOnly) && journalExists)
    connection = store->Connect(path, "mode=ro");
  if (failedWith(Trouble::Kind::ReadOnly)) connection = store->Connect(path, "immutable=1");

  if (connection) {
    if (store->readOnly_)
      Log::Error("Settings store '" + path +
                 "' is read-only: its values are used, but changes will not be kept.");
    return std::move(store);
  }
  const std::string error = connection.Error().message;
  if (failedWith(Trouble::Kind::Busy)) {
    store->ReportTrouble(error,
                         "until it can be read, its values read as defaults and changes made "
                         "meanwhile are used until then but never saved (counter steps and a "
                         "reset of the whole store are saved once it is free)");
    return std::move(store);
  }

  // One error line whatever happens next; the game goes on with defaults either way.
  std::string line;
  if (failedWith(Trouble::Kind::Damaged)) {
    store->Close();
    // Only one process checks and moves at a time, and none opens the store meanwhile.
    lock.MakeExclusive();
    const bool replaced = FileIdentity(path) != identity;
    if (replaced && mayBeReplaced) return nullptr;
    line = "Settings store '" + path + "' is corrupt (" + error + ")";
    if (replaced) {
      line += "; it is being replaced by another program";
    } else if (Result<std::string> aside = MoveAside(path); aside) {
      if (Connection fresh = store->Connect(path, nullptr); fresh) {
        Log::Error(line + "; moved aside to '" + *aside + "', starting a fresh store.");
        return std::move(store);
      } else {
        line += "; moved aside to '" + *aside + "', but a fresh store couldn't be created (" +
                fresh.Error().message + ")";
      }
    } else {
      line += "; it couldn't be moved aside (" + aside.Error().message + ")";
    }
  } else {
    line = "Settings store '" + path + "' couldn't be opened (" + error + ")";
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

void SettingsStore::CloseCurrent() {
  g_current.reset();
}

std::unique_ptr<SettingsStore> SettingsStore::TakeCurrent() {
  return std::move(g_current);
}

void SettingsStore::ReportTrouble(const std::string& reason, std::string_view effect) const {
  lastTrouble_ = reason;
  // While it lasts, nothing waits for the file: the run goes on and tries again later.
  if (db_) sqlite3_busy_timeout(db_, 0);
  if (troubleReported_) return;
  troubleReported_ = true;
  Log::Error("Settings store '" + DisplayName() + "' is not available (" + reason + "); " +
             std::string(effect) + ".");
}

bool SettingsStore::CanReadFile() const {
  return statements_ && statements_->select;
}

std::optional<StoredValue> SettingsStore::ReadFile(std::string_view key) const {
  if (!CanReadFile()) return std::nullopt;
  sqlite3_stmt* statement = statements_->select;
  BindText(statement, 1, key);
  std::optional<StoredValue> value;
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW)
    value = Column(statement, 0);
  else if (rc != SQLITE_DONE)
    ReportTrouble(ErrorText(rc));
  sqlite3_reset(statement);
  return value;
}

std::optional<StoredValue> SettingsStore::Read(std::string_view key) const {
  return pending_.Apply(key, ReadFile(key));
}

void SettingsStore::WarnUnusable(std::string_view key, const StoredValue& value, const char* wanted,
                                 const std::string& defaultText) const {
  if (warnedKeys_.contains(key)) return;
  warnedKeys_.emplace(key);
  Log::Warning("Settings store '" + DisplayName() + "': '" + std::string(key) + "' holds " +
               Describe(value) + ", which is not a valid " + wanted + "; using the default " +
               defaultText + ".");
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const std::optional<StoredValue> value = Read(key);
  if (!value) return defaultValue;
  const auto* whole = std::get_if<std::int64_t>(&*value);
  if (whole && *whole >= std::numeric_limits<int>::min() &&
      *whole <= std::numeric_limits<int>::max())
    return static_cast<int>(*whole);
  WarnUnusable(key, *value, "int", std::to_string(defaultValue));
  return defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  const std::optional<StoredValue> value = Read(key);
  if (!value) return defaultValue;
  const auto* real = std::get_if<double>(&*value);
  if (real && std::isfinite(*real) && std::fabs(*real) <= FLT_MAX) return static_cast<float>(*real);
  WarnUnusable(key, *value, "float", DecimalText(defaultValue));
  return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::optional<StoredValue> value = Read(key);
  if (!value) return std::string(defaultValue);
  if (const auto* text = std::get_if<std::string>(&*value)) return *text;
  WarnUnusable(key, *value, "string", "'" + std::string(defaultValue) + "'");
  return std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
  return Read(key).has_value();
}

int SettingsStore::RunWrite(const Write& write, int* added) {
  sqlite3_stmt* statement = nullptr;
  switch (write.kind) {
    case Write::Kind::Set:
      statement = statements_->upsert;
      BindValue(statement, 2, write.value);
      break;
    case Write::Kind::Add:
      statement = statements_->add;
      sqlite3_bind_int64(statement, 2, CounterAdd(std::nullopt, write.addDefault, write.amount));
      sqlite3_bind_int64(statement, 3, write.amount);
      break;
    case Write::Kind::Delete:
      statement = statements_->remove;
      break;
    case Write::Kind::DeleteAll:
      statement = statements_->removeAll;
      break;
  }
  if (write.kind != Write::Kind::DeleteAll) BindText(statement, 1, write.key);
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    if (added) *added = sqlite3_column_int(statement, 0);
    rc = sqlite3_step(statement);
  }
  sqlite3_reset(statement);
  return rc;
}

bool SettingsStore::Change(Write write, int* added) {
  if (write.kind == Write::Kind::DeleteAll)
    warnedKeys_.clear();
  else
    warnedKeys_.erase(write.key);
  // An add is relative, so it is right whatever the file holds; a set or delete made before the
  // file could be read may rest on defaults, and saving it would overwrite the player's values.
  // A reset of the whole store rests on nothing read, and after it the run knows the contents.
  if (write.kind == Write::Kind::DeleteAll)
    valuesKnown_ = true;
  else if (write.kind != Write::Kind::Add && !valuesKnown_)
    write.runOnly = true;
  if (pending_.Empty() && statements_ && !readOnly_) {
    const int rc = RunWrite(write, added);
    if (rc == SQLITE_DONE) {
      StoreFiles::Committed();
      if (troubleReported_) {
        troubleReported_ = false;
        sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
      }
      return true;
    }
    ReportTrouble(ErrorText(rc));
    pending_.Add(std::move(write));
    return false;
  }
  pending_.Add(std::move(write));
  if (!readOnly_) TryFlush(false);
  return false;
}

bool SettingsStore::TryFlush(bool wait) {
  if (!db_ || readOnly_) return pending_.Empty();
  if (statements_ && pending_.Empty()) return true;
  if (wait) sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
  if (!EnsureSetUp()) return pending_.Empty();
  // From now on the file's own values are read.
  const std::size_t before = pending_.Size();
  const std::vector<std::string> droppedKeys = pending_.DropRunOnly();
  const std::size_t dropped = before - pending_.Size();
  if (readOnly_) return pending_.Empty();
  const std::size_t kept = pending_.Size();
  if (kept > 0) {
    // All or nothing, so that a failure part way leaves every change to try again.
    int rc = ExecOne(db_, "BEGIN IMMEDIATE");
    for (auto it = pending_.All().begin(); rc == SQLITE_OK && it != pending_.All().end(); ++it)
      if ((rc = RunWrite(*it)) == SQLITE_DONE) rc = SQLITE_OK;
    if (rc == SQLITE_OK) rc = ExecOne(db_, "COMMIT");
    if (rc != SQLITE_OK) {
      if (!sqlite3_get_autocommit(db_)) ExecOne(db_, "ROLLBACK");
      ReportTrouble(ErrorText(rc));
      return false;
    }
    pending_.Clear();
    StoreFiles::Committed();
  }
  if (troubleReported_ || dropped) {
    std::string line = "Settings store '" + path_ + "' is available again";
    if (kept) line += "; " + std::to_string(kept) + " changes kept in memory are saved";
    if (dropped) {
      line += "; " + std::to_string(dropped) +
              " changes made before it could be read are dropped in favour of its values (";
      for (std::size_t i = 0; i < droppedKeys.size(); ++i)
        line += (i ? ", '" : "'") + droppedKeys[i] + "'";
      line += ")";
    }
    // Dropped changes are lost: the player should be able to see which.
    Log::Write(dropped ? LogLevel::Warning : LogLevel::Info, line + ".");
  }
  troubleReported_ = false;
  sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
  return true;
}

bool SettingsStore::Flush() {
  // Waiting is only worth it for changes to save; otherwise one try at reading the file again.
  return TryFlush(pending_.ToWrite() > 0);
}

void SettingsStore::RetryPendingWrites() {
  if (readOnly_ || !db_ || (pending_.Empty() && statements_)) return;
  const auto now = Clock::now();
  if (now - lastRetry_ < kRetryInterval) return;
  lastRetry_ = now;
  TryFlush(false);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  Change({Write::Kind::Set, std::string(key), std::int64_t{value}, 0});
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  Change({Write::Kind::Set, std::string(key), double{value}, 0});
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Change({Write::Kind::Set, std::string(key), std::string(value), 0});
}

int SettingsStore::AddInt(std::string_view key, int amount, int defaultValue) {
  GetInt(key, defaultValue);  // an unusable value is reported as a read would report it
  int added = 0;
  if (!Change({Write::Kind::Add, std::string(key), {}, defaultValue, amount}, &added))
    added = GetInt(key, defaultValue);  // the file's value with this run's kept changes
  return added;
}

int SettingsStore::IncrementInt(std::string_view key, int defaultValue) {
  return AddInt(key, 1, defaultValue);
}

void SettingsStore::DeleteKey(std::string_view key) {
  Change({Write::Kind::Delete, std::string(key), {}, 0});
}

void SettingsStore::DeleteAll() {
  Change({Write::Kind::DeleteAll, {}, {}, 0});
}

}  // namespace sky
