#pragma once
// The persistent key-value settings store (ints, floats, strings) on SQLite. Every set is
// committed at once; a store file that cannot be opened or is corrupt is moved aside and
// replaced by a fresh one, so the game always has a working store.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sky {

class SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.sqlite";

  // Opens (creating when needed) `folder`/settings.sqlite.
  static std::unique_ptr<SettingsStore> OpenFolder(const std::string& folder);
  // Opens the store file at `path`; a bad file is moved aside (one error line names it).
  static std::unique_ptr<SettingsStore> OpenFile(const std::string& path);
  // A store that lives in memory only (tests, or when no file can be written at all).
  static std::unique_ptr<SettingsStore> InMemory();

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

  // A value of another type than asked for reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // The store file ("" for an in-memory store) and the folder it lives in.
  const std::string& Path() const { return path_; }
  const std::string& Folder() const { return folder_; }
  bool IsInMemory() const { return path_.empty(); }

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
  SettingsStore();
  // Opens the connection and prepares everything; on failure returns SQLite's message.
  bool Open(const std::string& path, std::string& error);
  void Close();
  // Runs a prepared write; a failure is an error line, never an exception.
  void Write(sqlite3_stmt* statement, std::string_view key, const char* what);
  sqlite3_stmt* Lookup(std::string_view key) const;

  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  std::string path_;
  std::string folder_;
};

}  // namespace sky
