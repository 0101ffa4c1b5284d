/*
 * Runs the built binary as a child process and checks the exit codes and messages of its validate
 * and bake commands, plus a short headless run. The tests expect 0 for success, 1 for a file with
 * faulty content, and 2 for a bad argument or a file, scene or folder that isn't there. Files that
 * a test writes or bakes live in a temporary folder named after the process id, so the source tree
 * stays untouched.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

struct CommandRun {
  int code;
  std::string output;  // stdout and stderr
};

// The arguments go to the shell as they are, so a caller has to quote paths that may hold spaces.
// The code stays -1 when the pipe can't be opened or the program doesn't exit normally, which no
// expected code matches.
CommandRun Skyramp(const std::string& arguments) {
  const std::string command = std::string(SKYRAMP_BINARY) + " " + arguments + " 2>&1";
  CommandRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  // pclose waits for the child and returns its wait status, from which the exit code still has to
  // be extracted.
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Source(const std::string& path) {
  return std::string(SKYRAMP_SOURCE_DIR) + "/" + path;
}

TEST(AuthoringCommands, ValidateExitCodes) {
  const std::string main = Source("assets/scenes/Main.json");
  const std::string truncated = Source("tests/fixtures/assets/malformed/truncated.json");
  const std::string unknown = Source("tests/fixtures/assets/malformed/unknown_type.json");
  EXPECT_EQ(Skyramp("validate " + main).code, 0);

  // A valid file comes first and two faulty ones follow: the errors of both must appear, so
  // validation can't stop at the first bad file.
  const CommandRun bad = Skyramp("validate " + main + " " + truncated + " " + unknown);
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.output.find(truncated + ": parse error at line 1"), std::string::npos)
      << bad.output;
  // The game binary knows no test component: the first one is the error.
  EXPECT_NE(bad.output.find(unknown + ": /objects/0/components/0/type: unknown component type "
                                      "'AssetTestProbe'\n"),
            std::string::npos)
      << bad.output;

  EXPECT_EQ(Skyramp("validate").code, 2);
  EXPECT_EQ(Skyramp("validate /no/such/file.json").code, 2);
}

TEST(AuthoringCommands, ValidateAndBakeReadTheAssetsFolderGiven) {
  namespace fs = std::filesystem;
  const fs::path root =
      fs::temp_directory_path() / ("skyramp_assets_" + std::to_string(::getpid()));
  // Clears what an interrupted run with the same process id may have left.
  fs::remove_all(root);
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "Resources/Materials");
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the binary reads it.
  std::ofstream(root / "Resources/Materials/OnlyHere.json")
      << R"({"type": "MaterialAsset", "fields": {"color": [1, 0, 0, 1]}})";
  const std::string scene = (root / "scenes/Mini.json").string();
  std::ofstream(scene) << R"({"objects": [{"id": 1, "name": "Box", "components": [
      {"type": "MeshRenderer", "fields": {"materials": ["Materials/OnlyHere"]}}]}]})";
  const std::string assets = " --assets '" + root.string() + "'";

  EXPECT_EQ(Skyramp("validate '" + scene + "'").code, 1);  // the source tree has no such asset
  // The option has to work both before and after the subcommand, and bake has to find a scene by
  // its bare name in the given folder.
  for (const std::string& args : {assets + " validate '" + scene + "'",
                                  "validate '" + scene + "'" + assets, assets + " bake Mini"}) {
    const CommandRun run = Skyramp(args);
    EXPECT_EQ(run.code, 0) << args << ": " << run.output;
  }
  // Baking rewrites the scene in place; peek returns EOF if the file is missing or empty.
  EXPECT_NE(std::ifstream(scene).peek(), EOF);
  EXPECT_EQ(Skyramp("bake Mini").code, 2);  // not a scene of the source tree
  const CommandRun nowhere = Skyramp("--assets /no/such/folder validate '" + scene + "'");
  EXPECT_EQ(nowhere.code, 2);
  EXPECT_EQ(nowhere.output, "skyramp: /no/such/folder: --assets is not a folder\n");
  fs::remove_all(root);
}

TEST(AuthoringCommands, BakeExitCodesAndWritesTheStableForm) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("skyramp_bake_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto scene = dir / "Plain.json";
  // Gives only an id, a name and a position: the baked form must renumber id 9 to 1 and write out
  // the defaults of the other members.
  std::ofstream(scene) << R"({"objects": [{"id": 9, "name": "Solo", "position": [1, 2, 3]}]})";
  const CommandRun baked = Skyramp("bake " + scene.string());
  EXPECT_EQ(baked.code, 0) << baked.output;
  std::ifstream in(scene);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), R"({
  "objects": [
    {
      "id": 1,
      "name": "Solo",
      "tag": "Untagged",
      "active": true,
      "position": [
        1.0,
        2.0,
        3.0
      ],
      "rotation": [
        0.0,
        0.0,
        0.0
      ],
      "scale": [
        1.0,
        1.0,
        1.0
      ],
      "components": []
    }
  ]
}
)");
  // A scene that can't be parsed must fail before its file is opened for writing, or the author's
  // text would be lost.
  std::ofstream(dir / "Broken.json") << "{";
  EXPECT_EQ(Skyramp("bake " + (dir / "Broken.json").string()).code, 1);
  std::ifstream broken(dir / "Broken.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(broken), {}), "{");  // left as it was
  EXPECT_EQ(Skyramp("bake NoSuchScene").code, 2);
  EXPECT_EQ(Skyramp("bake").code, 2);
  std::filesystem::remove_all(dir);
}

TEST(AuthoringCommands, HeadlessPlayLoadsTheMainSceneFile) {
  const CommandRun run = Skyramp("--headless --frames 5");
  EXPECT_EQ(run.code, 0) << run.output;
  // The exit code alone isn't enough here, so the output is also searched for the loading error.
  EXPECT_EQ(run.output.find("couldn't be loaded"), std::string::npos) << run.output;
}

}  // namespace
