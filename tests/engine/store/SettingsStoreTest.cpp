#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using sky::SettingsStore;

namespace {

// Makes a fresh folder and deletes it with its contents at the end. Declare it before the stores
// that use it: locals are destroyed in reverse order, so the stores then close before their files
// go.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "skyramp-store-XXXXXX").string();
    // mkdtemp replaces the X characters in the buffer it is given, so it needs a writable string.
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    // The overload with an error code does not throw on a file system error, which matters in a
    // destructor.
    fs::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  std::string File() const { return (fs::path(path_) / SettingsStore::kFileName).string(); }
  // Finds the files the store moved out of the way. The -wal and -shm companions are skipped so
  // that one bad database counts once.
  std::vector<std::string> Aside() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(path_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("settings.sqlite.corrupt-") && !name.ends_with("-wal") &&
          !name.ends_with("-shm"))
        out.push_back(entry.path().string());
    }
    return out;
  }

 private:
  std::string path_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SettingsStoreTest : public testing::Test {
 protected:
  void SetUp() override { sky::Log::SetConsoleEnabled(false); }
  // The current store is shared by the whole process, so it is dropped here to keep one test's
  // keys out of the next.
  void TearDown() override { SettingsStore::ResetCurrent(); }
};

}  // namespace

TEST_F(SettingsStoreTest, KeepsEachTypeAndAnswersDefaultsOtherwise) {
  TempFolder folder;
  {
    // The inner scope closes this store before the second one opens, so the values below are read
    // back from the file.
    auto store = SettingsStore::OpenFolder(folder.Path());
    store->SetInt("Coins", 42);
    store->SetFloat("Volume", 0.25f);
    store->SetString("Name", "car one");
    store->SetString("Empty", "");
    store->SetInt("Gone", 7);
    store->DeleteKey("Gone");
    store->SetInt("Coins", 43);  // overwrite
  }
  auto store = SettingsStore::OpenFolder(folder.Path());
  EXPECT_EQ(store->GetInt("Coins", -1), 43);
  EXPECT_FLOAT_EQ(store->GetFloat("Volume", -1), 0.25f);
  EXPECT_EQ(store->GetString("Name", "x"), "car one");
  // An empty string is a stored value, not a missing key, so the default "x" must not show up.
  EXPECT_TRUE(store->HasKey("Empty"));
  EXPECT_EQ(store->GetString("Empty", "x"), "");
  EXPECT_FALSE(store->HasKey("Gone"));
  EXPECT_EQ(store->GetInt("Gone", -1), -1);
  // Keys are case-sensitive; a value of another type reads as the default.
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_EQ(store->GetInt("Volume", -1), -1);
  EXPECT_EQ(store->GetString("Coins", "d"), "d");
  EXPECT_FLOAT_EQ(store->GetFloat("Name", 2.5f), 2.5f);

  store->DeleteAll();
  for (const char* key : {"Coins", "Volume", "Name", "Empty"}) EXPECT_FALSE(store->HasKey(key));
}

TEST_F(SettingsStoreTest, CurrentStoreIsInMemoryUntilOneIsOpened) {
  SettingsStore::Current().SetInt("A", 1);
  EXPECT_TRUE(SettingsStore::Current().IsInMemory());
  SettingsStore::ResetCurrent();
  EXPECT_FALSE(SettingsStore::Current().HasKey("A"));

  TempFolder folder;
  // The nested folder does not exist yet; opening creates it.
  SettingsStore& opened = SettingsStore::OpenCurrent(folder.Path() + "/nested");
  EXPECT_EQ(&opened, &SettingsStore::Current());
  EXPECT_EQ(opened.Folder(), folder.Path() + "/nested");
  opened.SetInt("A", 5);
  EXPECT_TRUE(fs::exists(folder.Path() + "/nested/settings.sqlite"));
}

// A child process writes a burst of settings and reports each set that returned; it is killed
// in the middle. Every reported write must be in the store afterwards.
TEST_F(SettingsStoreTest, KillMidBurstLosesNoReturnedWrite) {
  TempFolder folder;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Each side closes the pipe end it does not use. The child keeps the write end alone, so its
    // death ends the stream for the parent.
    close(fds[0]);
    auto store = SettingsStore::OpenFolder(folder.Path());
    for (int i = 0; i < 1000000; ++i) {
      const std::string key = "Key" + std::to_string(i);
      if (i % 2)
        store->SetInt(key, i);
      else
        store->SetString(key, "value " + std::to_string(i));
      // The number goes out only after the set returned, so whatever the parent reads is a write
      // the store has accepted. Writes this small are atomic on a pipe, so the kill cannot leave
      // half a number behind.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
    // _exit skips destructors and exit handlers, which belong to the parent's copy of the test
    // program.
    _exit(0);
  }
  // Were this end left open, the reads after the kill would wait forever instead of meeting the
  // end of the stream.
  close(fds[1]);
  std::vector<int> reported;
  int value = 0;
  while (reported.size() < 2000 && read(fds[0], &value, sizeof value) == sizeof value)
    reported.push_back(value);
  // At least 2000 writes have been reported and the child's loop runs to a million, so the signal
  // arrives while it is still writing. Numbers left in the pipe are collected afterwards, because
  // they were reported too.
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished before it was killed";
  while (read(fds[0], &value, sizeof value) == sizeof value) reported.push_back(value);
  close(fds[0]);

  sky::LogCapture capture;
  auto store = SettingsStore::OpenFolder(folder.Path());
  // A sudden death must not make the file look damaged to the next run.
  EXPECT_TRUE(capture.Texts(sky::LogLevel::Error).empty());
  ASSERT_GE(reported.size(), 2000u);
  for (int i : reported) {
    const std::string key = "Key" + std::to_string(i);
    if (i % 2)
      ASSERT_EQ(store->GetInt(key, -1), i) << key;
    else
      ASSERT_EQ(store->GetString(key), "value " + std::to_string(i)) << key;
  }
}

// One way to spoil a store file. The name becomes part of the test's name, and make is a plain
// function pointer, so only functions and lambdas without captures fit.
struct BadFile {
  const char* name;
  void (*make)(const std::string& path);
};

// The bytes come from a formula, so the file is the same on each run.
void WriteGarbage(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < 8192; ++i) out.put(static_cast<char>((i * 7919 + 13) % 251));
}

// A real store with enough rows to span several pages.
void WriteManyRows(const std::string& path) {
  auto store = SettingsStore::OpenFile(path);
  for (int i = 0; i < 400; ++i) store->SetString("Key" + std::to_string(i), std::string(64, 'x'));
}

// The same, cut short.
void WriteTruncated(const std::string& path, std::uintmax_t keep) {
  WriteManyRows(path);
  ASSERT_GT(fs::file_size(path), 3 * keep);
  fs::resize_file(path, keep);
}

// The same with one page overwritten: the header reads well, the quick check finds much.
void WriteDamagedPage(const std::string& path) {
  WriteManyRows(path);
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(2 * 4096 + 8);
  file.write(std::string(40, '\x55').data(), 40);
}

// A real store whose header gives a schema format number SQLite does not know.
void WriteUnknownFormat(const std::string& path) {
  // The temporary store closes at the end of this statement, before the header is edited.
  SettingsStore::OpenFile(path)->SetInt("Key1", 1);
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(44);
  // The length is given because the text holds zero bytes, which would end an ordinary C string.
  // The field is big-endian, so it now reads 0x63, or 99.
  file.write("\0\0\0\x63", 4);
}

class SettingsStoreBadFileTest : public SettingsStoreTest,
                                 public testing::WithParamInterface<BadFile> {};

TEST_P(SettingsStoreBadFileTest, IsMovedAsideAndAFreshStoreAnswersDefaults) {
  TempFolder folder;
  GetParam().make(folder.File());
  const std::string before = ReadAll(folder.File());

  sky::LogCapture capture;
  auto store = SettingsStore::OpenFolder(folder.Path());

  const auto errors = capture.Texts(sky::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'" + folder.File() + "'"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];
  EXPECT_EQ(capture.Lines().size(), 1u);
  const auto aside = folder.Aside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadAll(aside[0]), before);  // the bad file is kept as it was
  EXPECT_NE(errors[0].find(aside[0]), std::string::npos) << errors[0];

  EXPECT_FALSE(store->IsInMemory());
  EXPECT_EQ(store->GetInt("Key1", 5), 5);
  EXPECT_EQ(store->GetString("Key0", "d"), "d");
  store->SetInt("After", 9);
  store.reset();
  EXPECT_EQ(SettingsStore::OpenFolder(folder.Path())->GetInt("After"), 9);
  EXPECT_EQ(capture.Lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStoreBadFileTest,
    testing::Values(BadFile{"Garbage", WriteGarbage},
                    BadFile{"TruncatedMidway",
                            [](const std::string& p) { WriteTruncated(p, 6000); }},
                    BadFile{"TruncatedHeader", [](const std::string& p) { WriteTruncated(p, 60); }},
                    BadFile{"UnknownFormat", WriteUnknownFormat},
                    BadFile{"DamagedPage", WriteDamagedPage}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, SecondBadFileInOneSecondGetsItsOwnAsideName) {
  TempFolder folder;
  sky::LogCapture capture;
  for (int round = 0; round < 2; ++round) {
    // Overwrites the good store left by the first round, so the second open meets a bad file
    // again. The rounds run close together, and a name built from the time alone could then repeat
    // and lose the first file.
    WriteGarbage(folder.File());
    SettingsStore::OpenFolder(folder.Path());
  }
  EXPECT_EQ(folder.Aside().size(), 2u);
  EXPECT_EQ(capture.Texts(sky::LogLevel::Error).size(), 2u);
}

// Launches at once find the file damaged: it is moved aside once, the others open the fresh
// store the first one made, and every write a launch saw saved is in it.
TEST_F(SettingsStoreTest, LaunchesAtOnceOnADamagedFileMoveItAsideOnceAndKeepEveryWrite) {
  constexpr int kLaunches = 4;
  constexpr int kRounds = 100;
  for (int round = 0; round < kRounds && !HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder folder;
    WriteGarbage(folder.File());
    const std::string damaged = ReadAll(folder.File());
    std::vector<pid_t> launches;
    for (int launch = 0; launch < kLaunches; ++launch) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        sky::LogCapture quiet;
        auto store = SettingsStore::OpenFolder(folder.Path());
        store->SetInt("Launch" + std::to_string(launch), launch);
        const bool saved = !store->IsInMemory() && store->PendingWriteCount() == 0;
        store.reset();
        _exit(saved ? 0 : 1);
      }
      launches.push_back(child);
    }
    std::vector<bool> saved;
    for (const pid_t child : launches) {
      int status = 0;
      waitpid(child, &status, 0);
      saved.push_back(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto aside = folder.Aside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), damaged);
    auto store = SettingsStore::OpenFolder(folder.Path());
    for (int launch = 0; launch < kLaunches; ++launch) {
      EXPECT_TRUE(saved[launch]) << "launch " << launch << " kept its write in memory";
      if (saved[launch]) {
        EXPECT_EQ(store->GetInt("Launch" + std::to_string(launch), -1), launch);
      }
    }
  }
}

// A damaged file that another program still has open stays where it is with its journal files:
// moving them from under that program would lose what it writes.
TEST_F(SettingsStoreTest, DamagedFileThatAnotherProgramHasOpenIsNotMoved) {
  TempFolder folder;
  WriteManyRows(folder.File());
  int opened[2];
  int done[2];
  ASSERT_EQ(pipe(opened), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(done[1]);
    sqlite3* db = nullptr;
    sqlite3_open(folder.File().c_str(), &db);
    sqlite3_exec(db, "SELECT count(*) FROM settings", nullptr, nullptr, nullptr);
    char byte = 1;
    if (write(opened[1], &byte, 1) != 1 || read(done[0], &byte, 1) < 0) _exit(1);
    sqlite3_close(db);
    _exit(0);
  }
  close(done[0]);
  char byte = 0;
  ASSERT_EQ(read(opened[0], &byte, 1), 1);
  ASSERT_TRUE(fs::exists(folder.File() + "-shm"));
  {
    std::fstream file(folder.File(), std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(2 * 4096 + 8);
    file.write(std::string(40, '\x55').data(), 40);
  }

  sky::LogCapture capture;
  auto store = SettingsStore::OpenFolder(folder.Path());
  EXPECT_TRUE(store->IsInMemory());
  EXPECT_TRUE(folder.Aside().empty());
  const auto errors = capture.Texts(sky::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("it couldn't be moved aside (another program has it open)"),
            std::string::npos)
      << errors[0];
  close(done[1]);
  int status = 0;
  waitpid(child, &status, 0);
}

TEST_F(SettingsStoreTest, FolderThatCannotExistFallsBackToMemoryWithOneError) {
  TempFolder folder;
  // A plain file stands where a folder is needed, so creating "data" below it fails even for root.
  const std::string file = folder.Path() + "/plain-file";
  std::ofstream(file) << "x";
  sky::LogCapture capture;
  auto store = SettingsStore::OpenFolder(file + "/data");
  const auto errors = capture.Texts(sky::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file + "/data/settings.sqlite"), std::string::npos) << errors[0];
  EXPECT_TRUE(store->IsInMemory());
  // The fallback still works as a store for the rest of the run.
  store->SetInt("A", 3);
  EXPECT_EQ(store->GetInt("A"), 3);
}

namespace {

constexpr std::chrono::milliseconds kShortWait{50};

// A second connection to a store file, as another program would hold it.
// Taken by another connection, it keeps the file from every reader until that one closes.
constexpr const char* kHoldAgainstReaders =
    "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT";

// Talks to SQLite directly, past the store, so that a test can hold locks and write values the
// store's own setters would not. Closing it ends its locks.
class OtherConnection {
 public:
  explicit OtherConnection(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~OtherConnection() { Close(); }
  // Returns the SQLite result code and drops the error text; callers compare it with SQLITE_OK
  // where a failed statement would make the test meaningless.
  int Exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  }
  void Close() {
    if (db_) sqlite3_close(db_);
    // Clearing the pointer lets a test close early, with the destructor's own call then doing
    // nothing.
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Keeps warnings and errors in the order they were logged, so comparing the whole list catches
// both missing and extra messages. It relies on LogLevel rising with severity.
std::vector<std::string> ErrorsAndWarnings(const sky::LogCapture& capture) {
  std::vector<std::string> out;
  for (const sky::LogLine& line : capture.Lines())
    if (line.level >= sky::LogLevel::Warning) out.push_back(line.text);
  return out;
}

// Leaves a closed store with 1000 launches and a high score of 500, the numbers that the tests
// below count from.
void Seed(const std::string& folder) {
  auto store = SettingsStore::OpenFolder(folder);
  store->SetInt("GameLaunchCount", 1000);
  store->SetInt("HighScore", 500);
}

}  // namespace

// Another program in the middle of a write: changes wait in memory, the run sees them, and they
// reach the file once it is free, next to what the other program wrote.
TEST_F(SettingsStoreTest, WritesWhileAnotherProgramHoldsTheFileAreKeptAndSavedLater) {
  TempFolder folder;
  Seed(folder.Path());
  auto store = SettingsStore::OpenFolder(folder.Path(), kShortWait);
  OtherConnection other(folder.File());
  // BEGIN IMMEDIATE takes the write lock at once. The 1005 stays invisible to others until the
  // COMMIT further down.
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; UPDATE settings SET value = 1005 "
                       "WHERE key = 'GameLaunchCount'"),
            SQLITE_OK);

  sky::LogCapture capture;
  store->SetInt("HighScore", 900);
  EXPECT_EQ(store->IncrementInt("GameLaunchCount"), 1001);  // the other write is not committed
  store->SetString("Name", "car");
  store->DeleteKey("Name");
  EXPECT_EQ(store->GetInt("HighScore"), 900);
  EXPECT_FALSE(store->HasKey("Name"));
  // The set, the step, and the set and delete of Name: changes to one key are kept separately, not
  // folded together.
  EXPECT_EQ(store->PendingWriteCount(), 4u);
  const auto errors = capture.Texts(sky::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'" + folder.File() + "' is not available (database is locked)"),
            std::string::npos)
      << errors[0];

  store->RetryPendingWrites();  // still held: nothing changes, nothing more is said
  EXPECT_EQ(store->PendingWriteCount(), 4u);
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  // Had the kept step been saved as its result, 1001, the other program's 1005 would be lost. Kept
  // as "plus 1", it gives 1006.
  EXPECT_EQ(store->GetInt("GameLaunchCount"), 1006);  // the kept step counts on top of it
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(store->PendingWriteCount(), 0u);
  store->SetInt("After", 1);  // straight to the file again
  EXPECT_EQ(store->PendingWriteCount(), 0u);
  store.reset();

  auto reopened = SettingsStore::OpenFolder(folder.Path());
  EXPECT_EQ(reopened->GetInt("GameLaunchCount"), 1006);
  EXPECT_EQ(reopened->GetInt("HighScore"), 900);
  EXPECT_FALSE(reopened->HasKey("Name"));
  EXPECT_EQ(reopened->GetInt("After"), 1);
  EXPECT_TRUE(folder.Aside().empty());
  // A single error for the whole time the file was held, however many changes and retries there
  // were.
  EXPECT_EQ(capture.Texts(sky::LogLevel::Error).size(), 1u);
}

// A set waits in memory for the file; once the holder lets go, a second set of the same key is
// written after it, so the newest value is read back and saved.
TEST_F(SettingsStoreTest, ASecondSetOfAKeyStillKeptInMemoryWins) {
  TempFolder folder;
  Seed(folder.Path());
  auto store = SettingsStore::OpenFolder(folder.Path(), kShortWait);
  OtherConnection other(folder.File());
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  sky::LogCapture quiet;
  store->SetInt("HighScore", 900);
  EXPECT_EQ(store->PendingWriteCount(), 1u);
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  other.Close();
  store->SetInt("HighScore", 950);
  EXPECT_EQ(store->GetInt("HighScore"), 950);
  EXPECT_EQ(store->PendingWriteCount(), 0u);
  store.reset();
  EXPECT_EQ(SettingsStore::OpenFolder(folder.Path())->GetInt("HighScore"), 950);
}

// A program that holds the file even against readers while the game starts: the file is never
// taken for a damaged one, and the launch still counts once it is free.
TEST_F(SettingsStoreTest, FileHeldAtOpenIsNotMovedAsideAndItsValuesComeBack) {
  TempFolder folder;
  Seed(folder.Path());
  OtherConnection other(folder.File());
  ASSERT_EQ(other.Exec(kHoldAgainstReaders), SQLITE_OK);

  sky::LogCapture capture;
  auto store = SettingsStore::OpenFolder(folder.Path(), kShortWait);
  EXPECT_TRUE(folder.Aside().empty());
  EXPECT_FALSE(store->IsInMemory());
  EXPECT_EQ(capture.Texts(sky::LogLevel::Error),
            std::vector<std::string>{
                "Settings store '" + folder.File() +
                "' is not available (database is locked); until it can be read, its values "
                "read as defaults and changes made meanwhile are used until then but never "
                "saved (counter steps and a reset of the whole store are saved once it is "
                "free)."});
  store->SetInt("IsMusicMuted", 1);
  EXPECT_FALSE(store->Flush());  // a change not written yet, though it never will be
  store->IncrementInt("GameLaunchCount");
  EXPECT_FALSE(store->Flush());  // still held

  other.Close();
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(store->GetInt("GameLaunchCount"), 1001);
  EXPECT_EQ(store->GetInt("HighScore"), 500);
  EXPECT_EQ(capture.Texts(sky::LogLevel::Error).size(), 1u);
  store.reset();
  EXPECT_EQ(SettingsStore::OpenFolder(folder.Path())->GetInt("GameLaunchCount"), 1001);
}

// A way for another program to block the store while it opens. Both statements run on the same
// connection, with an update by that program in between.
struct HoldCase {
  const char* name;
  const char* hold;     // what the other program runs to hold the file
  const char* release;  // and to end what it wrote meanwhile, before it closes
};

class SettingsStoreHeldAtOpenTest : public SettingsStoreTest,
                                    public testing::WithParamInterface<HoldCase> {};

// The player's values are not overwritten by changes the run made on the defaults it read while
// another program held the file; counter adds are relative and still count.
TEST_P(SettingsStoreHeldAtOpenTest, ChangesMadeBeforeTheFileCouldBeReadAreNotSaved) {
  TempFolder folder;
  Seed(folder.Path());
  {
    auto seed = SettingsStore::OpenFolder(folder.Path());
    seed->SetInt("CoinsAmount", 70);
    seed->SetInt("IsMusicMuted", 1);
    seed->SetString("Name", "car");
  }
  OtherConnection other(folder.File());
  ASSERT_EQ(other.Exec(GetParam().hold), SQLITE_OK);

  sky::LogCapture capture;
  auto store = SettingsStore::OpenFolder(folder.Path(), kShortWait);
  // What game code does on the defaults it reads: best of 0 and this score, a toggle, a step.
  EXPECT_EQ(store->GetInt("HighScore"), 0);
  store->SetInt("HighScore", 120);
  EXPECT_EQ(store->AddInt("CoinsAmount", 120), 120);
  store->SetInt("IsMusicMuted", 0);
  store->DeleteKey("Name");
  EXPECT_EQ(store->IncrementInt("GameLaunchCount"), 1);
  // The run sees its changes while the file cannot be read.
  EXPECT_EQ(store->GetInt("HighScore"), 120);
  EXPECT_EQ(store->GetInt("IsMusicMuted", -1), 0);
  EXPECT_FALSE(store->HasKey("Name"));
  EXPECT_FALSE(store->Flush());  // still held, with counter adds to save
  // The other program's own change while it holds the file.
  ASSERT_EQ(other.Exec("UPDATE settings SET value = 1005 WHERE key = 'GameLaunchCount'"),
            SQLITE_OK);
  ASSERT_EQ(other.Exec(GetParam().release), SQLITE_OK);

  other.Close();
  EXPECT_TRUE(store->Flush());
  // Lost changes are a warning that names their keys.
  EXPECT_EQ(capture.Texts(sky::LogLevel::Warning),
            std::vector<std::string>{"Settings store '" + folder.File() +
                                     "' is available again; 2 changes kept in memory are saved; "
                                     "3 changes made before it could be read are dropped in "
                                     "favour of its values ('HighScore', 'IsMusicMuted', "
                                     "'Name')."});
  EXPECT_EQ(store->PendingWriteCount(), 0u);
  EXPECT_EQ(store->GetInt("HighScore"), 500);
  EXPECT_EQ(store->GetInt("CoinsAmount"), 190);
  EXPECT_EQ(store->GetInt("GameLaunchCount"), 1006);
  EXPECT_EQ(store->GetInt("IsMusicMuted"), 1);
  store->SetInt("HighScore", 600);  // read now: straight to the file
  EXPECT_EQ(store->PendingWriteCount(), 0u);
  store.reset();

  auto reopened = SettingsStore::OpenFolder(folder.Path());
  EXPECT_EQ(reopened->GetInt("HighScore"), 600);
  EXPECT_EQ(reopened->GetInt("CoinsAmount"), 190);
  EXPECT_EQ(reopened->GetInt("GameLaunchCount"), 1006);
  EXPECT_EQ(reopened->GetInt("IsMusicMuted"), 1);
  EXPECT_EQ(reopened->GetString("Name"), "car");
  EXPECT_TRUE(folder.Aside().empty());
  EXPECT_EQ(capture.Texts(sky::LogLevel::Error).size(), 1u);
}

// The two holds differ in what they block: the first keeps readers out, the second is a write in
// progress on a file switched to another journal mode. The second one's UPDATE sets Name to its
// own value, so the data stays as seeded.
INSTANTIATE_TEST_SUITE_P(
    Holds, SettingsStoreHeldAtOpenTest,
    testing::Values(HoldCase{"AgainstReaders", kHoldAgainstReaders, ""},
                    // The store's own journal cannot be set up while another program writes.
                    HoldCase{"WriteLockOnAPlainJournal",
                             "PRAGMA journal_mode=DELETE; BEGIN IMMEDIATE; "
                             "UPDATE settings SET value = value WHERE key = 'Name'",
                             "COMMIT"}),
    [](const auto& info) { return std::string(info.param.name); });

// A reset asked for while the file was held rests on nothing the run read: it is saved, and so
// is what the run changed after it (the file's contents were known from then on).
TEST_F(SettingsStoreTest, ResetWhileTheFileCouldNotBeReadIsSavedWithWhatFollows) {
  TempFolder folder;
  Seed(folder.Path());
  OtherConnection other(folder.File());
  ASSERT_EQ(other.Exec(kHoldAgainstReaders), SQLITE_OK);
  sky::LogCapture capture;
  {
    auto store = SettingsStore::OpenFolder(folder.Path(), kShortWait);
    // Made before the reset, so the reset wipes it along with the stored keys.
    store->SetInt("Before", 1);
    store->DeleteAll();
    store->SetInt("HighScoreLevel", 2);
    // After the reset the counter is known to be absent, so this gives 1, not 1001.
    store->IncrementInt("GameLaunchCount");
    // The lock must go before the scope ends, because the store's destructor does the saving here
    // and no Flush is called.
    other.Close();
  }  // saved on closing
  auto reopened = SettingsStore::OpenFolder(folder.Path());
  const auto entries = reopened->Entries();
  std::vector<std::string> keys;
  for (const auto& entry : entries) keys.push_back(entry.key);
  // Comparing the full list shows that HighScore and Before are gone. The expected order goes by
  // key: HighScoreLevel was written first but comes second.
  EXPECT_EQ(keys, (std::vector<std::string>{"GameLaunchCount", "HighScoreLevel"}));
  EXPECT_EQ(reopened->GetInt("GameLaunchCount"), 1);
  EXPECT_EQ(reopened->GetInt("HighScoreLevel"), 2);
  EXPECT_EQ(capture.Texts(sky::LogLevel::Error).size(), 1u);
}

// Several programs stepping one counter at once: every step counts.
TEST_F(SettingsStoreTest, CounterStepsFromSeveralProcessesAllCount) {
  TempFolder folder;
  Seed(folder.Path());
  constexpr int kProcesses = 4;
  constexpr int kSteps = 200;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    // The parent has no store open at this point, which matters because an SQLite connection must
    // not be carried across a fork. Each child opens its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      sky::LogCapture quiet;
      auto store = SettingsStore::OpenFolder(folder.Path());
      for (int i = 0; i < kSteps; ++i) store->IncrementInt("GameLaunchCount");
      // Closed by hand because _exit runs no destructors. Anything still waiting is saved here,
      // and errors from closing are logged in time to affect the exit code.
      store.reset();
      _exit(quiet.Texts(sky::LogLevel::Error).empty() ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child logged an error";
  }
  // 1000 + 4 * 200 = 1800. A read followed by a separate write would let two children step from
  // the same number and lose counts.
  EXPECT_EQ(SettingsStore::OpenFolder(folder.Path())->GetInt("GameLaunchCount"),
            1000 + kProcesses * kSteps);
  EXPECT_TRUE(folder.Aside().empty());
}

// A stored value, an amount to add and the result. The value is SQL text so that it can also be
// something unusable, such as text or a decimal number.
struct CounterCase {
  const char* name;
  const char* storedSql;  // the value as SQL, or nullptr for an absent key
  int amount;
  int expected;
  bool warns;
};

class SettingsStoreCounterTest : public SettingsStoreTest,
                                 public testing::WithParamInterface<CounterCase> {};

// The same rule whether the add goes straight to the file or waits in memory for it.
TEST_P(SettingsStoreCounterTest, AddsOnceAndHoldsWithinTheIntRange) {
  const CounterCase c = GetParam();
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "file held by another program" : "file free");
    TempFolder folder;
    // Opened before the lock is taken, so the file has been readable and the add is kept as an
    // ordinary waiting change.
    auto store = SettingsStore::OpenFolder(folder.Path(), kShortWait);
    OtherConnection other(folder.File());
    const std::string stored = c.storedSql ? c.storedSql : "";
    if (!stored.empty()) other.Exec("INSERT INTO settings VALUES('Count', " + stored + ")");
    // The unrelated row makes this a real write in progress; the ROLLBACK below removes it again
    // and frees the file.
    if (held) other.Exec("BEGIN IMMEDIATE; INSERT INTO settings VALUES('x', 1)");

    sky::LogCapture capture;
    EXPECT_EQ(store->AddInt("Count", c.amount, 0), c.expected);
    EXPECT_EQ(store->GetInt("Count", -7), c.expected);
    if (held) other.Exec("ROLLBACK");
    EXPECT_TRUE(store->Flush());
    // Read again after the save: the add was shown from memory and then written, and must not
    // count twice.
    EXPECT_EQ(store->GetInt("Count", -7), c.expected);

    const auto warnings = capture.Texts(sky::LogLevel::Warning);
    // The counter is read several times, but a value that cannot be used is reported once.
    ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
    for (const std::string& warning : warnings)
      EXPECT_NE(warning.find("'Count' holds"), std::string::npos) << warning;
  }
}

// Results stop at the ends of the int range: 2147483600 + 150 would pass the top, so it gives
// 2147483647 without a warning. A stored 5000000000 is different. It is not cut down to the
// largest int but counts as unusable, so the add starts from the default 0 and gives 1, with a
// warning.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsStoreCounterTest,
    testing::Values(
        CounterCase{"Absent", nullptr, 1, 1, false}, CounterCase{"Plain", "41", 1, 42, false},
        CounterCase{"Smallest", "-2147483648", 1, -2147483647, false},
        CounterCase{"OneBelowLargest", "2147483646", 1, 2147483647, false},
        CounterCase{"Largest", "2147483647", 1, 2147483647, false},
        CounterCase{"BeyondInt", "5000000000", 1, 1, true}, CounterCase{"Text", "'12'", 1, 1, true},
        CounterCase{"Decimal", "2.5", 1, 1, true},
        CounterCase{"AbsentByAmount", nullptr, 150, 150, false},
        CounterCase{"ByAmount", "40", 150, 190, false},
        CounterCase{"ByNegativeAmount", "40", -50, -10, false},
        CounterCase{"AmountPastLargest", "2147483600", 150, 2147483647, false},
        CounterCase{"LargestAmountOnLargest", "2147483647", 2147483647, 2147483647, false},
        CounterCase{"AmountPastSmallest", "-2147483600", -150, -2147483648, false},
        CounterCase{"SmallestAmountOnSmallest", "-2147483648", -2147483647 - 1, -2147483648, false},
        CounterCase{"UnusableByAmount", "'12'", 150, 150, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program changed the counter after this run read it: the add counts on top of that,
// whether it reaches the file at once or waits for it.
TEST_F(SettingsStoreTest, AnAddCountsOnTopOfWhatAnotherProgramWroteMeanwhile) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "file held by another program" : "file free");
    TempFolder folder;
    auto store = SettingsStore::OpenFolder(folder.Path(), kShortWait);
    store->SetInt("CoinsAmount", 40);
    OtherConnection other(folder.File());
    // The store has now seen 40. An add worked out from that remembered number would save 190.
    EXPECT_EQ(store->GetInt("CoinsAmount"), 40);
    // With the transaction the update waits for the COMMIT below, after the add was made; without
    // it the update is in the file before the add.
    if (held) {
      ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    }
    ASSERT_EQ(other.Exec("UPDATE settings SET value = 1000 WHERE key = 'CoinsAmount'"), SQLITE_OK);
    sky::LogCapture quiet;
    store->AddInt("CoinsAmount", 150);
    if (held) {
      ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    }
    EXPECT_TRUE(store->Flush());
    store.reset();
    // 1000 from the other program plus 150.
    EXPECT_EQ(SettingsStore::OpenFolder(folder.Path())->GetInt("CoinsAmount"), 1150);
  }
}

// A stored value that does not suit the getter in wanted. The description is the wording expected
// in the log message.
struct UnusableCase {
  const char* name;
  const char* storedSql;
  const char* wanted;  // int, float or string
  const char* description;
};

class SettingsStoreUnusableValueTest : public SettingsStoreTest,
                                       public testing::WithParamInterface<UnusableCase> {};

TEST_P(SettingsStoreUnusableValueTest, ReadsAsTheDefaultWithOneWarningNamingTheKey) {
  const UnusableCase c = GetParam();
  TempFolder folder;
  auto store = SettingsStore::OpenFolder(folder.Path());
  // The temporary connection closes at the end of the statement, so it holds no lock when the
  // store reads.
  OtherConnection(folder.File())
      .Exec(std::string("INSERT INTO settings VALUES('Odd', ") + c.storedSql + ")");
  sky::LogCapture capture;
  const std::string wanted = c.wanted;
  // Two reads of the same bad value: both must give the default, and only one may log.
  for (int read = 0; read < 2; ++read) {
    const bool isDefault = wanted == "int"     ? store->GetInt("Odd", 7) == 7
                           : wanted == "float" ? store->GetFloat("Odd", 0.5f) == 0.5f
                                               : store->GetString("Odd", "d") == "d";
    EXPECT_TRUE(isDefault) << "read " << read;
  }
  EXPECT_EQ(ErrorsAndWarnings(capture),
            std::vector<std::string>{"Settings store '" + folder.File() + "': 'Odd' holds " +
                                     c.description + ", which is not a valid " + c.wanted +
                                     "; using the default " +
                                     (std::string(c.wanted) == "int"     ? "7"
                                      : std::string(c.wanted) == "float" ? "0.5"
                                                                         : "'d'") +
                                     "."});
  // Written again, the key is read normally; a later bad value is reported again.
  store->SetString("Odd", "x");
  // Replaces the text just written with an int, so the key changes type and reads normally, with
  // no further warning.
  store->SetInt("Odd", 3);
  EXPECT_EQ(store->GetInt("Odd"), 3);
  EXPECT_EQ(ErrorsAndWarnings(capture).size(), 1u);
}

// The stored type counts, not just the size: the whole number 3 is refused as a float although a
// float could hold it. The range cases have the right kind of number, but it is too large for the
// C++ type.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsStoreUnusableValueTest,
    testing::Values(UnusableCase{"TextAsInt", "'abc'", "int", "text"},
                    UnusableCase{"BeyondIntRange", "-5000000000", "int",
                                 "the whole number -5000000000"},
                    UnusableCase{"DecimalAsInt", "1.5", "int", "the decimal number 1.5"},
                    UnusableCase{"IntAsFloat", "3", "float", "the whole number 3"},
                    UnusableCase{"BeyondFloatRange", "1e300", "float", "the decimal number 1e+300"},
                    UnusableCase{"BlobAsString", "x'00ff'", "string", "no usable value"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Runs `prepare`, then (when it reports nothing) `body` in a child process; returns what the
// child reported, "" when all was well.
std::string RunInChild(const std::function<std::string()>& prepare,
                       const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    close(fds[0]);
    std::string report = prepare();
    if (report.empty()) report = body();
    if (write(fds[1], report.data(), report.size()) < 0) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status)) report += " (the child died)";
  return report;
}

// No write access beyond the file modes (the suite may run as root, who ignores them).
std::string DropWriteAccess() {
  constexpr uid_t kNobody = 65534;
  if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return "couldn't drop root";
  return "";
}

std::string RunWithoutWriteAccess(const std::function<std::string()>& body) {
  return RunInChild(DropWriteAccess, body);
}

// Makes `folder` a read-only mount, seen by this process only; "skip: ..." when the system
// gives no private mounts.
std::string MountReadOnly(const std::string& folder) {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
    return std::string("skip: no private mounts (") + std::strerror(errno) + ")";
  auto write = [](const char* file, const std::string& text) { std::ofstream(file) << text; };
  write("/proc/self/setgroups", "deny");
  write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
  write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  struct statvfs info {};
  statvfs(folder.c_str(), &info);
  // A remount inside the namespace must keep the flags the mount already has.
  unsigned long flags = MS_REMOUNT | MS_BIND | MS_RDONLY;
  if (info.f_flag & ST_NOSUID) flags |= MS_NOSUID;
  if (info.f_flag & ST_NODEV) flags |= MS_NODEV;
  if (info.f_flag & ST_NOEXEC) flags |= MS_NOEXEC;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      mount(nullptr, folder.c_str(), nullptr, flags, nullptr) != 0)
    return std::string("skip: cannot mount read-only (") + std::strerror(errno) + ")";
  if (access(folder.c_str(), W_OK) == 0 || errno != EROFS) return "mount is not read-only";
  return "";
}

// File modes for the store's folder and for the database file in it.
struct ReadOnlyCase {
  const char* name;
  mode_t folderMode;
  mode_t fileMode;
};

class SettingsStoreReadOnlyTest : public SettingsStoreTest,
                                  public testing::WithParamInterface<ReadOnlyCase> {};

}  // namespace

TEST_P(SettingsStoreReadOnlyTest, IsReadAndUsedButNeverMovedOrChanged) {
  const ReadOnlyCase c = GetParam();
  TempFolder folder;
  Seed(folder.Path());
  const std::string before = ReadAll(folder.File());
  // The file belongs to whoever runs the child, so only the modes keep it from writing.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(folder.File().c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(chmod(folder.File().c_str(), c.fileMode), 0);
  ASSERT_EQ(chmod(folder.Path().c_str(), c.folderMode), 0);

  const std::string report = RunWithoutWriteAccess([&]() -> std::string {
    sky::LogCapture capture;
    auto store = SettingsStore::OpenFolder(folder.Path(), kShortWait);
    if (!store->IsReadOnly() || store->IsInMemory()) return "not opened read-only";
    if (store->GetInt("HighScore") != 500) return "stored value not read";
    // The run sees its own changes.
    if (store->IncrementInt("GameLaunchCount") != 1001) return "step not seen";
    store->SetInt("HighScore", 900);
    if (store->GetInt("HighScore") != 900) return "change not seen";
    store.reset();
    const auto lines = ErrorsAndWarnings(capture);
    const std::string expected = "Settings store '" + folder.File() +
                                 "' is read-only: its values are used, but changes will not be "
                                 "kept.";
    if (lines != std::vector<std::string>{expected})
      return "lines: " + (lines.empty() ? std::string("none") : lines[0]);
    return "";
  });
  EXPECT_EQ(report, "");
  EXPECT_TRUE(folder.Aside().empty());
  EXPECT_EQ(ReadAll(folder.File()), before);
  // No journal files of its own are left, which would have the file's read-only mode.
  for (const char* suffix : {"-wal", "-shm"}) EXPECT_FALSE(fs::exists(folder.File() + suffix));

  // Write access back: the next run writes as usual.
  ASSERT_EQ(chmod(folder.File().c_str(), 0644), 0);
  ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
  EXPECT_EQ(RunWithoutWriteAccess([&]() -> std::string {
              sky::LogCapture capture;
              auto store = SettingsStore::OpenFolder(folder.Path(), kShortWait);
              store->SetInt("HighScore", 900);
              if (store->IsReadOnly() || store->PendingWriteCount() != 0) return "not written";
              return ErrorsAndWarnings(capture).empty() ? "" : ErrorsAndWarnings(capture)[0];
            }),
            "");
  EXPECT_EQ(SettingsStore::OpenFolder(folder.Path())->GetInt("HighScore"), 900);
}

// A store on a read-only medium (a read-only mount, a write-protected card) is read as well.
TEST_F(SettingsStoreTest, StoreOnAReadOnlyMountIsReadAndUsed) {
  TempFolder folder;
  Seed(folder.Path());
  const std::string before = ReadAll(folder.File());
  const std::string report = RunInChild(
      [&] { return MountReadOnly(folder.Path()); },
      [&]() -> std::string {
        sky::LogCapture capture;
        auto store = SettingsStore::OpenFolder(folder.Path(), kShortWait);
        if (!store->IsReadOnly() || store->IsInMemory()) return "not opened read-only";
        if (store->GetInt("HighScore") != 500) return "stored value not read";
        store->SetInt("HighScore", 900);
        if (store->GetInt("HighScore") != 900) return "change not seen";
        store.reset();
        const auto lines = ErrorsAndWarnings(capture);
        const std::string expected = "Settings store '" + folder.File() +
                                     "' is read-only: its values are used, but changes will "
                                     "not be kept.";
        if (lines != std::vector<std::string>{expected})
          return "lines: " + (lines.empty() ? std::string("none") : lines[0]);
        return "";
      });
  if (report.starts_with("skip: ")) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
  EXPECT_EQ(ReadAll(folder.File()), before);
}

// In the Folder case the file itself may be written, but SQLite cannot create its journal files
// beside it, so the store has to count as read-only as well.
INSTANTIATE_TEST_SUITE_P(Modes, SettingsStoreReadOnlyTest,
                         testing::Values(ReadOnlyCase{"File", 0777, 0444},
                                         ReadOnlyCase{"Folder", 0555, 0644},
                                         ReadOnlyCase{"Both", 0555, 0444}),
                         [](const auto& info) { return std::string(info.param.name); });
