#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using sky::SettingsStore;

namespace {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "skyramp-store-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  std::string File() const { return (fs::path(path_) / SettingsStore::kFileName).string(); }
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
  void TearDown() override { SettingsStore::ResetCurrent(); }
};

}  // namespace

TEST_F(SettingsStoreTest, KeepsEachTypeAndAnswersDefaultsOtherwise) {
  TempFolder folder;
  {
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
    close(fds[0]);
    auto store = SettingsStore::OpenFolder(folder.Path());
    for (int i = 0; i < 1000000; ++i) {
      const std::string key = "Key" + std::to_string(i);
      if (i % 2)
        store->SetInt(key, i);
      else
        store->SetString(key, "value " + std::to_string(i));
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
    _exit(0);
  }
  close(fds[1]);
  std::vector<int> reported;
  int value = 0;
  while (reported.size() < 2000 && read(fds[0], &value, sizeof value) == sizeof value)
    reported.push_back(value);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished before it was killed";
  while (read(fds[0], &value, sizeof value) == sizeof value) reported.push_back(value);
  close(fds[0]);

  sky::LogCapture capture;
  auto store = SettingsStore::OpenFolder(folder.Path());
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

struct BadFile {
  const char* name;
  void (*make)(const std::string& path);
};

void WriteGarbage(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < 8192; ++i) out.put(static_cast<char>((i * 7919 + 13) % 251));
}

// A real store with enough rows to span several pages, cut short.
void WriteTruncated(const std::string& path, std::uintmax_t keep) {
  {
    auto store = SettingsStore::OpenFile(path);
    for (int i = 0; i < 400; ++i) store->SetString("Key" + std::to_string(i), std::string(64, 'x'));
  }
  ASSERT_GT(fs::file_size(path), 3 * keep);
  fs::resize_file(path, keep);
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
    testing::Values(
        BadFile{"Garbage", WriteGarbage},
        BadFile{"TruncatedMidway", [](const std::string& p) { WriteTruncated(p, 6000); }},
        BadFile{"TruncatedHeader", [](const std::string& p) { WriteTruncated(p, 60); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, SecondBadFileInOneSecondGetsItsOwnAsideName) {
  TempFolder folder;
  sky::LogCapture capture;
  for (int round = 0; round < 2; ++round) {
    WriteGarbage(folder.File());
    SettingsStore::OpenFolder(folder.Path());
  }
  EXPECT_EQ(folder.Aside().size(), 2u);
  EXPECT_EQ(capture.Texts(sky::LogLevel::Error).size(), 2u);
}

TEST_F(SettingsStoreTest, FolderThatCannotExistFallsBackToMemoryWithOneError) {
  TempFolder folder;
  const std::string file = folder.Path() + "/plain-file";
  std::ofstream(file) << "x";
  sky::LogCapture capture;
  auto store = SettingsStore::OpenFolder(file + "/data");
  const auto errors = capture.Texts(sky::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file + "/data/settings.sqlite"), std::string::npos) << errors[0];
  EXPECT_TRUE(store->IsInMemory());
  store->SetInt("A", 3);
  EXPECT_EQ(store->GetInt("A"), 3);
}
