/*
 * Runs the built skyramp program's manifest command through a shell and compares its exit code,
 * standard output and error output separately. The fixture gives each test its own copy of the
 * shipped Android manifest in a temporary folder; edits go to that copy, and the shipped file is
 * only read. In these tests 0 means success, 1 a malformed manifest, 2 a bad command line or a
 * file that does not exist, and 3 a name that is absent or already taken.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ManifestRun {
  // It stays -1 when the pipe cannot be opened or the shell does not exit normally.
  int code;
  std::string out;
  std::string err;
};

// Binary mode keeps the bytes as they are, so two results can be compared to show that a file is
// unchanged. A file that cannot be opened gives an empty string.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ManifestCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("skyramp-manifest-cmd-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // The folders repeat the layout under the repository's assets, so the copy is also found when
    // only the assets folder is given.
    fs::create_directories(dir_ / "assets/Plugins/Android");
    fs::copy_file(Shipped(), Copy());
  }
  void TearDown() override { fs::remove_all(dir_); }

  static fs::path Shipped() {
    return fs::path(SKYRAMP_SOURCE_DIR) / "assets/Plugins/Android/AndroidManifest.xml";
  }
  fs::path Copy() const { return dir_ / "assets/Plugins/Android/AndroidManifest.xml"; }

  // skyramp manifest --file COPY ARGS (or exactly ARGS when `onCopy` is false).
  ManifestRun Run(const std::string& args, bool onCopy = true) const {
    // The pipe carries standard output alone, so the error output goes through a file, which is
    // read after pclose has waited for the command to end.
    const fs::path err = dir_ / "stderr.txt";
    const std::string command = std::string(SKYRAMP_BINARY) + " " +
                                (onCopy ? "manifest --file '" + Copy().string() + "' " : "") +
                                args + " 2>'" + err.string() + "'";
    ManifestRun run{-1, "", ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // The size does not limit a line: fgets hands over up to 511 characters at a time and the
    // pieces are joined.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = Slurp(err);
    return run;
  }

  fs::path dir_;
};

TEST_F(ManifestCommand, ReadsTheShippedManifest) {
  const std::string before = Slurp(Shipped());
  const ManifestRun package = Run("manifest package", false);
  EXPECT_EQ(package.code, 0) << package.err;
  EXPECT_EQ(package.out, "com.skyramp.game\n");
  // The ads SDK key is filled into a build's copy, never into the repository's file.
  const ManifestRun key = Run("manifest get com.skyramp.ads.SDK_KEY", false);
  EXPECT_EQ(key.code, 0) << key.err;
  // The key exists with an empty value, so the answer is just the newline that ends it; an absent
  // name would give code 3.
  EXPECT_EQ(key.out, "\n");
  EXPECT_EQ(Slurp(Shipped()), before);
}

TEST_F(ManifestCommand, EditsACopyVerbByVerb) {
  struct Step {
    std::string args;
    int code;
    std::string out;
  };
  // The steps share one copy and build on each other, so their order matters. Adding APP_ID as 42
  // makes the second add fail with 3 and leaves 42 in place, and removing it makes the last get
  // fail. Setting a value it already has succeeds, while removing something twice does not.
  const Step steps[] = {
      {"set com.skyramp.ads.SDK_KEY -key_1", 0, ""},  // values may start with '-'
      {"get com.skyramp.ads.SDK_KEY", 0, "-key_1\n"},
      {"set com.skyramp.ads.SDK_KEY -key_1", 0, ""},  // already so
      {"set no.such.name v", 3, ""},
      {"add com.social.APP_ID 42", 0, ""},
      {"add com.social.APP_ID 43", 3, ""},  // the name occurs already
      {"get com.social.APP_ID", 0, "42\n"},
      {"add-attribute allowBackup false", 0, ""},
      {"add-attribute Backup true", 3, ""},
      {"remove-attribute allowBackup", 0, ""},
      {"remove-attribute allowBackup", 3, ""},
      {"remove com.social.APP_ID", 0, ""},
      {"get com.social.APP_ID", 3, ""},
      {"package com.skyramp.other", 0, ""},
      {"package", 0, "com.skyramp.other\n"},
      {"remove com.skyramp.game.SkyrampActivity", 0, ""},
      {"remove com.skyramp.game.SkyrampActivity", 3, ""},
  };
  for (const Step& step : steps) {
    const ManifestRun run = Run(step.args);
    EXPECT_EQ(run.code, step.code) << step.args << "\n" << run.err;
    EXPECT_EQ(run.out, step.out) << step.args;
  }
  const std::string edited = Slurp(Copy());
  EXPECT_EQ(edited.find("SkyrampActivity"), std::string::npos);
  EXPECT_EQ(edited.find("LAUNCHER"), std::string::npos) << "it goes with its activity";
  // The label shows that removing the activity left other attributes in the file alone.
  EXPECT_NE(edited.find(R"(android:label="Skyramp")"), std::string::npos);
}

TEST_F(ManifestCommand, ANameWithQuotesIsOnlyItself) {
  const std::string before = Slurp(Copy());
  // The shell strips the outer double quotes, so the program receives x' or 'a'='a as one
  // argument. Read as part of a query, 'a'='a' would hold for every element; taken as a name it
  // matches nothing, which gives code 3.
  const ManifestRun run = Run(R"(remove "x' or 'a'='a")");
  EXPECT_EQ(run.code, 3) << run.err;
  const ManifestRun get = Run(R"(get "x' or 'a'='a")");
  EXPECT_EQ(get.code, 3);
  EXPECT_EQ(Slurp(Copy()), before);
}

TEST_F(ManifestCommand, ExitCodesForBadFilesAndCommandLines) {
  // The third line closes the manifest while the application element is still open, hence the
  // ":3:" in the message.
  const std::string broken = "<manifest>\n<application>\n</manifest>\n";
  std::ofstream(Copy(), std::ios::binary) << broken;
  for (const char* args : {"package new.name", "get k", "add k v", "remove k"}) {
    const ManifestRun run = Run(args);
    EXPECT_EQ(run.code, 1) << args;
    EXPECT_EQ(run.err,
              "[error] " + Copy().string() + ":3: malformed manifest: Start-end tags mismatch\n")
        << args;
  }
  // A command that cannot parse the file must not write to it either.
  EXPECT_EQ(Slurp(Copy()), broken);

  const std::string missing = "manifest --file '" + (dir_ / "none.xml").string() + "' ";
  for (const std::string& args :
       {missing + "package", std::string("manifest"), std::string("manifest fly k"),
        std::string("manifest get"), std::string("manifest get a b"),
        std::string("manifest remove ''"), std::string("manifest --file")}) {
    // These command lines are passed as they stand, because the usual prefix would add a --file
    // option with an existing file.
    const ManifestRun run = Run(args, false);
    EXPECT_EQ(run.code, 2) << args;
    EXPECT_FALSE(run.err.empty()) << args;
    EXPECT_TRUE(run.out.empty()) << args;
  }
}

TEST_F(ManifestCommand, TheDefaultFileFollowsTheAssetsFolder) {
  const ManifestRun set =
      Run("--assets '" + (dir_ / "assets").string() + "' manifest package com.from.assets", false);
  EXPECT_EQ(set.code, 0) << set.err;
  EXPECT_NE(Slurp(Copy()).find(R"(package="com.from.assets")"), std::string::npos);
  EXPECT_EQ(Slurp(Shipped()).find("com.from.assets"), std::string::npos);
}

}  // namespace
