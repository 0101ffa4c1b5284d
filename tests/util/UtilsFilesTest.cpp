/*
 * Tests the file helpers on real files: deleting below the asset root, copying a folder tree and
 * copying a single file. Each test gets its own sandbox with the asset root inside it, so a delete
 * that escaped the root would hit a file the test can check. The root is a process-wide setting,
 * set in SetUp and restored in TearDown. Results are read both from the disk and from the captured
 * log, which also fixes the order of the steps.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "util/Utils.h"

namespace {

namespace fs = std::filesystem;

// A sandbox holding the asset root "assets" and, beside it, files that must survive.
class UtilsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and neighbouring tests apart.
    sandbox_ = fs::path(::testing::TempDir()) /
               ("skyramp-utils-files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers first, then creates the root so that it exists by the time it is set.
    fs::remove_all(sandbox_);
    fs::create_directories(Root());
    sky::AssetPaths::SetRoot(Root().string());
  }
  void TearDown() override {
    // Reset before the directory goes, so the setting does not keep pointing at a deleted folder.
    sky::AssetPaths::ResetRoot();
    fs::remove_all(sandbox_);
  }
  fs::path Root() const { return sandbox_ / "assets"; }
  // Creates missing parent folders and replaces any earlier text, which later tests use to change
  // a source file between copies.
  static void Touch(const fs::path& file, const std::string& text = "x") {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // Reads the first line only, and gives an empty string if the file cannot be opened.
  static std::string Read(const fs::path& file) {
    std::string text;
    std::getline(std::ifstream(file), text);
    return text;
  }

  fs::path sandbox_;
  sky::LogCapture log_;
};

TEST_F(UtilsFilesTest, RemoveDeletesAFileOrAWholeFolderBelowTheRoot) {
  Touch(Root() / "Build/a.txt");
  Touch(Root() / "Build/Sub/b.txt");
  Touch(Root() / "keep.txt");
  // The path is joined to the root as plain text, so the leading slash is needed to get
  // "assets/keep.txt".
  EXPECT_TRUE(Utils::RemoveFileOrDirectoryRelativePath("/keep.txt"));
  EXPECT_TRUE(Utils::RemoveFileOrDirectoryRelativePath("/Build"));
  EXPECT_FALSE(fs::exists(Root() / "keep.txt"));
  EXPECT_FALSE(fs::exists(Root() / "Build"));
  // Successful deletes are logged at error level too, so an error line here does not mean a
  // failure.
  EXPECT_EQ(log_.Texts(sky::LogLevel::Error),
            (std::vector<std::string>{"Deleted " + Root().string() + "/keep.txt",
                                      "Deleted " + Root().string() + "/Build"}));
  log_.Clear();
  EXPECT_FALSE(Utils::RemoveFileOrDirectoryRelativePath("/Build"));  // names nothing
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(UtilsFilesTest, RemoveRefusesPathsThatLeaveTheRoot) {
  Touch(sandbox_ / "outside.txt");
  Touch(sandbox_ / "assetsX/file.txt");
  Touch(Root() / "inside.txt");
  // The link sits inside the root but leads to the sandbox, so "/up/outside.txt" looks inside by
  // its text and is outside on disk.
  fs::create_symlink(sandbox_, Root() / "up");
  const std::string refused[] = {
      "",                   // the whole root
      "/",                  // the root itself
      "/.",                 //
      "/..",                // the sandbox
      "/../outside.txt",    //
      "/inside.txt/../..",  //
      "X",                  // no separator added: the neighbour "assetsX"
      "/up/outside.txt",    // through a link out of the root
      "/../" + sandbox_.filename().string() + "/outside.txt",
  };
  for (const std::string& path : refused) {
    // Cleared for each path, so the single refusal expected below belongs to this one.
    log_.Clear();
    EXPECT_FALSE(Utils::RemoveFileOrDirectoryRelativePath(path)) << path;
    EXPECT_EQ(log_.Texts(sky::LogLevel::Error),
              std::vector<std::string>{"Utils-RemoveFileOrDirectoryRelativePath: refused '" + path +
                                       "': it must name something inside " + Root().string()})
        << path;
  }
  // The refusals must also have left the files alone, both outside the root and in it.
  EXPECT_TRUE(fs::exists(sandbox_ / "outside.txt"));
  EXPECT_TRUE(fs::exists(sandbox_ / "assetsX/file.txt"));
  EXPECT_TRUE(fs::exists(Root() / "inside.txt"));
  // The link itself is inside: deleting it leaves what it points at.
  EXPECT_TRUE(Utils::RemoveFileOrDirectoryRelativePath("/up"));
  EXPECT_TRUE(fs::exists(sandbox_ / "outside.txt"));
}

TEST_F(UtilsFilesTest, CopyFolderCopiesTheTreeAndCounts) {
  Touch(sandbox_ / "src/a.txt", "a");
  Touch(sandbox_ / "src/Sub/b.txt", "b");
  fs::create_directories(sandbox_ / "src/Sub/Empty");
  // The counters are static and keep running across calls, so the test compares differences rather
  // than totals.
  const int files = Utils::CopiedFiles;
  const int folders = Utils::CopiedFolders;
  const std::string dest = (sandbox_ / "dest").string();
  Utils::CopyFolder((sandbox_ / "src").string(), dest, false);
  EXPECT_EQ(Read(sandbox_ / "dest/a.txt"), "a");
  EXPECT_EQ(Read(sandbox_ / "dest/Sub/b.txt"), "b");
  EXPECT_TRUE(fs::is_directory(sandbox_ / "dest/Sub/Empty"));
  EXPECT_EQ(Utils::CopiedFiles - files, 2);
  // The three are dest itself, Sub and Empty; an empty folder is copied and counted too.
  EXPECT_EQ(Utils::CopiedFolders - folders, 3);
  // Each folder is announced before its contents, and a.txt comes before the descent into Sub.
  EXPECT_EQ(log_.Texts(), (std::vector<std::string>{
                              "Creating Directory... " + dest,
                              "Copying... " + dest + "/a.txt",
                              "Creating Directory... " + dest + "/Sub",
                              "Copying... " + dest + "/Sub/b.txt",
                              "Creating Directory... " + dest + "/Sub/Empty",
                          }));

  // Over an existing destination: replaced only when asked; otherwise the first file fails.
  Touch(sandbox_ / "src/a.txt", "a2");
  // The copy stops with an exception at a.txt, which keeps its old text.
  EXPECT_THROW(Utils::CopyFolder((sandbox_ / "src").string(), dest, false), fs::filesystem_error);
  EXPECT_EQ(Read(sandbox_ / "dest/a.txt"), "a");
  Utils::CopyFolder((sandbox_ / "src").string(), dest, true);
  EXPECT_EQ(Read(sandbox_ / "dest/a.txt"), "a2");
  EXPECT_EQ(Utils::CopiedFolders - folders, 3);  // the folders were there already
}

TEST_F(UtilsFilesTest, CopyFileMakesTheFolderAndSkipsAMissingSource) {
  Touch(sandbox_ / "one.txt", "1");
  Utils::CopyFile((sandbox_ / "one.txt").string(), (sandbox_ / "deep/er/one.txt").string(), false);
  EXPECT_EQ(Read(sandbox_ / "deep/er/one.txt"), "1");
  // A missing source is skipped before the target folder is made, so "x" never appears.
  Utils::CopyFile((sandbox_ / "none.txt").string(), (sandbox_ / "x/none.txt").string(), false);
  EXPECT_FALSE(fs::exists(sandbox_ / "x"));
  Touch(sandbox_ / "one.txt", "2");
  // An existing target without the overwrite flag throws, unlike the missing source above, which
  // passes quietly.
  EXPECT_THROW(Utils::CopyFile((sandbox_ / "one.txt").string(),
                               (sandbox_ / "deep/er/one.txt").string(), false),
               fs::filesystem_error);
  Utils::CopyFile((sandbox_ / "one.txt").string(), (sandbox_ / "deep/er/one.txt").string(), true);
  EXPECT_EQ(Read(sandbox_ / "deep/er/one.txt"), "2");
}

}  // namespace
