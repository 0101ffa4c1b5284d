#pragma once
// The persistent key-value settings store (ints, floats, strings) on SQLite. Every set is
// committed at once. Only a file that is damaged is moved aside (and replaced by a fresh one);
// a file that another program holds is waited for, and while it stays held, or when it is
// read-only, the run keeps its changes in memory, so the game always has a working store.
// Until the run has read the file, only counter adds and a full reset are saved later: other
// changes then rest on defaults and would overwrite the player's values.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/store/PendingWrites.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sky {

class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.sqlite";
  // How long an access waits for another program that holds the file.
  static constexpr std::chrono::milliseconds kBusyTimeout{3000};

  // Opens (creating when needed) `folder`/settings.sqlite.
  static std::unique_ptr<SettingsStore> OpenFolder(
      const std::string& folder, std::chrono::milliseconds busyTimeout = kBusyTimeout);
  // Opens the store file at `path`; a damaged file is moved aside (one error line names it).
  static std::unique_ptr<SettingsStore> OpenFile(
      const std::string& path, std::chrono::milliseconds busyTimeout = kBusyTimeout);
  // A store that lives in memory only (tests, or when no file can be written at all).
  static std::unique_ptr<SettingsStore> InMemory();

  // Writes what is still kept in memory (waiting for the file) and closes.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The process-wide store the game uses. Until one is installed it is an in-memory store.
  static SettingsStore& Current();
  // Installs `store` as the current one (the previous one is closed).
  static void SetCurrent(std::unique_ptr<SettingsStore> store);
  // Opens `folder`/settings.sqlite and makes it current.
  static SettingsStore& OpenCurrent(const std::string& folder);
  // Back to a fresh in-memory store (tests).
  static void ResetCurrent();
  // Writes and closes the current store, saying what could not be saved: the end of the run,
  // before static destruction.
  static void CloseCurrent();
  // Hands the current store over, to be closed elsewhere (another thread, at the end of a run);
  // from then on Current() is a fresh in-memory store.
  static std::unique_ptr<SettingsStore> TakeCurrent();

  // A value of another type than asked for, or out of the type's range, reads as the default
  // (with one warning line naming the key).
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  // Adds to a counter as a single update of the file (so that programs sharing the store never
  // lose an add): the stored int plus `amount`, held within the int range; a value that reads
  // as the default counts from the default. Returns the new value.
  int AddInt(std::string_view key, int amount, int defaultValue = 0);
  // AddInt by one.
  int IncrementInt(std::string_view key, int defaultValue = 0);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Changes kept in memory: the file could not take them yet (held by another program, or
  // read-only), or they are this run's only (made before the file could be read).
  std::size_t PendingWriteCount() const { return pending_.Size(); }
  // Writes them now (and reads the file from now on, if it was held when opened), waiting for it
  // as long as an access does; true when no change is left unwritten.
  bool Flush();
  // Cheap to call every frame: at most once a second, one try that does not wait.
  void RetryPendingWrites();

  // The store file ("" for an in-memory store) and the folder it lives in.
  const std::string& Path() const { return path_; }
  const std::string& Folder() const { return folder_; }
  bool IsInMemory() const { return path_.empty(); }
  // Read-only file or folder: values are read, changes are kept for this run only.
  bool IsReadOnly() const { return readOnly_; }

  // Every stored key with its value, in key order (state dumps, debugging).
  struct Entry {
    enum class Type { Int, Float, String } type = Type::Int;
    std::string key;
    std::int64_t intValue = 0;
    double floatValue = 0;
    std::string stringValue;
  };
  std::vector<Entry> Entries() const;

 private:
  struct Statements;
  // Why a connection is not ready; the message is SQLite's (or the quick check's).
  struct Trouble {
    enum class Kind { Busy, ReadOnly, Damaged, Failed } kind;
    std::string message;
  };
  using Connection = Result<void, Trouble>;
  using Write = PendingWrites::Write;

  explicit SettingsStore(std::chrono::milliseconds busyTimeout);
  // One try at opening `store` on `path`: the store to use (`store` itself, or one in memory),
  // or nothing when another process replaced the damaged file meanwhile and it may be tried
  // again.
  static std::unique_ptr<SettingsStore> OpenOnce(std::unique_ptr<SettingsStore>& store,
                                                 const std::string& path, bool mayBeReplaced);
  // Opens the connection (read-write, or read-only through `uriQuery`) and sets it up, trying
  // again while another program holds the file, up to the busy timeout.
  Connection Connect(const std::string& path, const char* uriQuery);
  // Journal, table, quick check and statements.
  Connection SetUp();
  bool EnsureSetUp();
  void Close();

  // The file's value of `key` (nothing when absent or unreadable), then this run's kept writes.
  std::optional<StoredValue> Read(std::string_view key) const;
  std::optional<StoredValue> ReadFile(std::string_view key) const;
  // Set up, with a table to read (a read-only file may have none).
  bool CanReadFile() const;
  // A value that cannot be read as `wanted`: the default, and one warning per key.
  void WarnUnusable(std::string_view key, const StoredValue& value, const char* wanted,
                    const std::string& defaultText) const;

  // Every change goes through here: straight to the file (true), or kept when it cannot take it.
  bool Change(Write write, int* added = nullptr);
  // One change as one statement; SQLITE_DONE when done. An add's new value goes to `added`.
  int RunWrite(const Write& write, int* added = nullptr);
  // Writes every kept change in one transaction.
  bool TryFlush(bool wait);
  // The file cannot take changes now: one error line until it can again.
  void ReportTrouble(
      const std::string& reason,
      std::string_view effect = "changes are kept in memory and written once it is free") const;
  std::string ErrorText(int code) const;
  std::string DisplayName() const;

  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  std::string path_;
  std::string folder_;
  std::chrono::milliseconds busyTimeout_;
  bool readOnly_ = false;
  // The run knows what the file holds: it has read it, or reset it itself.
  bool valuesKnown_ = false;
  PendingWrites pending_;
  mutable bool troubleReported_ = false;
  mutable std::string lastTrouble_;
  std::chrono::steady_clock::time_point lastRetry_{};
  mutable std::set<std::string, std::less<>> warnedKeys_;
};

}  // namespace sky
