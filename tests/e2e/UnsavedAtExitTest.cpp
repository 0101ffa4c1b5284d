// A run whose last changes cannot reach the store file (held by another program past the run's
// end, or a full disk) still ends normally, and says how many changes were not saved; a window
// run whose store is freed once it is asked to quit saves on its way out, into the file itself
// (not only its journal), and runs the destroy hook of every component it had.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "engine/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

std::string TextOfFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the game for one headless frame, with `limitFileSize` (bytes) as the largest size a file
// may grow to when it is not 0; returns the exit status and fills `output`.
int RunGame(const fs::path& data, const fs::path& log, rlim_t limitFileSize, std::string& output) {
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    if (limitFileSize) {
      // A write past the limit then fails as on a full disk, instead of ending the process.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{limitFileSize, limitFileSize};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execl(SKYRAMP_BINARY, SKYRAMP_BINARY, "--headless", "--frames", "1", "--log-level", "warning",
          "--data-dir", data.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  output = TextOfFile(log);
  return status;
}

// The int `key` holds in the store file itself, its journal left out: what a power cut right
// after the run leaves once the system drops what it had not written to the disk yet (the
// journal is not synced at each change; the close syncs the file). Empty when absent.
std::optional<long long> IntInTheFileAlone(const fs::path& file, const char* key) {
  sqlite3* db = nullptr;
  const std::string uri = "file:" + file.string() + "?immutable=1";
  std::optional<long long> value;
  sqlite3_stmt* select = nullptr;
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
          SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &select, nullptr) ==
          SQLITE_OK) {
    sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int64(select, 0);
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return value;
}

class OtherProgram {
 public:
  explicit OtherProgram(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~OtherProgram() { sqlite3_close(db_); }
  int Exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  }

 private:
  sqlite3* db_ = nullptr;
};

struct ExitCase {
  const char* name;
  // Sets the store up as the case needs and returns the file size limit of the run (0: none);
  // `other` is kept open over the run.
  rlim_t (*prepare)(const fs::path& file, OtherProgram& other);
};

rlim_t HoldAgainstReaders(const fs::path&, OtherProgram& other) {
  other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT");
  return 0;
}

// The journal is grown past the size of the shared-memory file, and a read kept open on it so
// that new writes must go after its end: a limit of its size leaves no room for any write.
rlim_t FillTheDisk(const fs::path& file, OtherProgram& other) {
  for (int i = 0; i < 12; ++i)
    other.Exec("INSERT INTO settings VALUES('Filler" + std::to_string(i) +
               "', randomblob(3000)); DELETE FROM settings WHERE key LIKE 'Filler%'");
  other.Exec("BEGIN; SELECT count(*) FROM settings");
  const rlim_t journal = fs::file_size(file.string() + "-wal");
  EXPECT_GT(journal, 32768u);
  return journal;
}

class UnsavedAtExitTest : public testing::TestWithParam<ExitCase> {};

TEST_P(UnsavedAtExitTest, EndsNormallyWithOneLineCountingTheLostChanges) {
  const fs::path dir =
      fs::temp_directory_path() / ("skyramp_unsaved_" + std::to_string(getpid()) + GetParam().name);
  fs::remove_all(dir);
  const fs::path data = dir / "data";
  const fs::path file = data / sky::SettingsStore::kFileName;
  sky::SettingsStore::OpenFolder(data.string())->SetInt("GameLaunchCount", 1000);

  std::string output;
  int status = 0;
  {
    OtherProgram other(file);
    const rlim_t limit = GetParam().prepare(file, other);
    status = RunGame(data, dir / "run.log", limit, output);
  }
  ASSERT_TRUE(WIFEXITED(status)) << "died with signal " << WTERMSIG(status) << "\n" << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  const std::regex lost("\\[error\\] Settings store '" + file.string() +
                        "': [1-9][0-9]* changes of this run couldn't be saved \\([^\\n]+\\)\\.\\n");
  const auto found = std::distance(std::sregex_iterator(output.begin(), output.end(), lost),
                                   std::sregex_iterator());
  EXPECT_EQ(found, 1) << output;

  // What was saved before the run is still there, and the file is sound.
  auto store = sky::SettingsStore::OpenFolder(data.string());
  EXPECT_EQ(store->GetInt("GameLaunchCount"), 1000);
  EXPECT_FALSE(store->IsInMemory());
  store.reset();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Causes, UnsavedAtExitTest,
                         testing::Values(ExitCase{"HeldPastTheRun", HoldAgainstReaders},
                                         ExitCase{"FullDisk", FillTheDisk}),
                         [](const auto& info) { return std::string(info.param.name); });

// The store is held until the window run says it is asked to quit: only its exit (the
// destroy hooks and the store's last flush) can then reach the file. The state dump, written
// just before the exit, counts the components whose destroy hooks the exit must run.
TEST(SavedAtExitTest, AWindowRunDestroysEveryComponentAndFlushesTheStoreAfterTheQuitRequest) {
  const fs::path dir = fs::temp_directory_path() / ("skyramp_saved_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const fs::path data = dir / "data";
  const fs::path file = data / sky::SettingsStore::kFileName;
  sky::SettingsStore::OpenFolder(data.string())->SetInt("GameLaunchCount", 1000);
  auto other = std::make_unique<OtherProgram>(file);
  HoldAgainstReaders(file, *other);

  int lines[2];
  ASSERT_EQ(pipe(lines), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(lines[1], STDERR_FILENO);
    close(lines[0]);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    execl(SKYRAMP_BINARY, SKYRAMP_BINARY, "--frames", "3", "--log-level", "debug", "--data-dir",
          data.c_str(), "--dump-state", (dir / "state.json").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(lines[1]);
  std::string output;
  std::size_t quitAt = std::string::npos;
  char buffer[4096];
  for (ssize_t n; (n = read(lines[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, std::size_t(n));
    if (quitAt == std::string::npos &&
        (quitAt = output.find("[info] Quit requested\n")) != std::string::npos)
      other.reset();  // the exit waits for a held store far longer than this takes
  }
  close(lines[0]);
  int status = 0;
  waitpid(child, &status, 0);
  other.reset();
  if (output.find("cannot open a window") != std::string::npos)
    GTEST_SKIP() << "no GL ES 3 context can be created here: " << output;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  ASSERT_NE(quitAt, std::string::npos) << output;
  // The launch counter's step is saved; what was set before the file could be read is not.
  const std::size_t savedAt =
      output.find("Settings store '" + file.string() +
                  "' is available again; 1 changes kept in memory are saved");
  EXPECT_NE(savedAt, std::string::npos) << output;
  EXPECT_GT(savedAt, quitAt) << output;
  EXPECT_EQ(output.find("couldn't be saved"), std::string::npos) << output;
  const auto components =
      nlohmann::json::parse(TextOfFile(dir / "state.json"))["counts"]["components"];
  ASSERT_GT(components.get<int>(), 0);
  const std::size_t hooksAt =
      output.find("[debug] Exit: " + components.dump() + " destroy hooks run\n");
  EXPECT_NE(hooksAt, std::string::npos) << output;
  EXPECT_GT(hooksAt, quitAt) << output;
  // Read before the store is opened again, which would bring in whatever the journal holds.
  EXPECT_EQ(IntInTheFileAlone(file, "GameLaunchCount"), 1001);
  auto store = sky::SettingsStore::OpenFolder(data.string());
  EXPECT_EQ(store->GetInt("GameLaunchCount"), 1001);
  store.reset();
  fs::remove_all(dir);
}

}  // namespace
