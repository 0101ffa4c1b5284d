// The examples of the README and docs/, taken from the markdown itself and run as written, so
// the documents cannot drift from what the program does.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct CodeBlock {
  std::string language;  // after the opening fence
  std::string heading;   // the last heading above the block
  std::string text;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<CodeBlock> CodeBlocks(const std::string& document) {
  const std::string markdown = ReadText(fs::path(SKYRAMP_SOURCE_DIR) / document);
  std::vector<CodeBlock> blocks;
  std::istringstream in(markdown);
  std::string line, heading;
  CodeBlock* open = nullptr;
  while (std::getline(in, line)) {
    if (line.rfind("```", 0) == 0) {
      if (open) {
        open = nullptr;
      } else {
        blocks.push_back({line.substr(3), heading, ""});
        open = &blocks.back();
      }
    } else if (open) {
      open->text += line + "\n";
    } else if (line.rfind("#", 0) == 0) {
      heading = line.substr(line.find_first_not_of("# "));
    }
  }
  return blocks;
}

// The command lines of a shell block that start with `program`, comments dropped.
std::vector<std::string> Commands(const CodeBlock& block, const std::string& program) {
  std::vector<std::string> commands;
  std::istringstream in(block.text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(program + " ", 0) != 0) continue;
    commands.push_back(line.substr(program.size(), line.find('#') - program.size()));
  }
  return commands;
}

struct DocRun {
  int exitCode;
  std::string output;  // stdout and stderr
};

class DocExamplesTest : public ::testing::Test {
 protected:
  // Runs the arguments in the test's folder, with the user's data folder inside it too.
  DocRun Skyramp(const std::string& arguments) const {
    const std::string out = (dir_ / "output.txt").string();
    const std::string command = "cd '" + dir_.string() + "' && HOME='" + dir_.string() +
                                "' XDG_DATA_HOME='" + dir_.string() +
                                "' SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null '" +
                                SKYRAMP_BINARY + "' " + arguments + " >'" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out)};
  }
  json ReadJson(const std::string& name) const {
    std::ifstream in(dir_ / name);
    return json::parse(in);
  }

  skyramp_test::TestFolder folder_{"skyramp_docs"};
  const fs::path dir_ = folder_.Path();
};

TEST_F(DocExamplesTest, ReadmeHeadlessRunWorksAsWrittenAtWarningLevel) {
  std::vector<std::string> commands;
  for (const CodeBlock& block : CodeBlocks("README.md"))
    if (block.language == "sh")
      for (const std::string& c : Commands(block, "build/skyramp")) commands.push_back(c);
  ASSERT_FALSE(commands.empty()) << "the README shows a headless run";
  for (const std::string& command : commands) {
    const DocRun run = Skyramp(command);
    EXPECT_EQ(run.exitCode, 0) << command << "\n" << run.output;
    EXPECT_EQ(run.output.find("[info]"), std::string::npos) << command << "\n" << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << command << "\n" << run.output;
  }
  const json state = ReadJson("run.json");
  EXPECT_TRUE(state.contains("car") && state.contains("aiCars")) << state.dump();
}

TEST_F(DocExamplesTest, InputScriptExampleRunsAsWrittenAndStartsTheLevel) {
  const auto blocks = CodeBlocks("docs/input-script.md");
  std::vector<std::string> commands;
  for (const CodeBlock& block : blocks) {
    if (block.language == "sh")
      for (const std::string& c : Commands(block, "skyramp")) commands.push_back(c);
    if (block.heading == "Example") std::ofstream(dir_ / "run.script") << block.text;
  }
  ASSERT_TRUE(fs::exists(dir_ / "run.script")) << "the example script";
  ASSERT_EQ(commands.size(), 1u);
  const DocRun run = Skyramp(commands[0]);
  ASSERT_EQ(run.exitCode, 0) << commands[0] << "\n" << run.output;
  const json state = ReadJson("state.json");
  EXPECT_EQ(state["gameState"], "Playing");
  // The click of frame 1 started the level: the car has left the ramp's top.
  EXPECT_NE(state["car"]["state"], "Default") << state["car"].dump();
  EXPECT_EQ(state["log"]["error"], 0);
}

TEST_F(DocExamplesTest, RecordedScriptExamplesReplayAsWritten) {
  std::vector<std::string> scripts;
  for (const CodeBlock& block : CodeBlocks("docs/input-script.md"))
    if (block.heading.rfind("Recording", 0) == 0 && block.language.empty())
      scripts.push_back(block.text);
  ASSERT_EQ(scripts.size(), 2u) << "a recording and a window's device lines";
  // The device lines are a fragment of a 540 x 960 window's recording.
  scripts[1] = "screen 540 960 160\n" + scripts[1] + "frame 600 quit\n";
  for (const std::string& script : scripts) {
    std::ofstream(dir_ / "recorded.script") << script;
    const DocRun run = Skyramp("--headless --input-script recorded.script --dump-state state.json");
    ASSERT_EQ(run.exitCode, 0) << script << run.output;
    const json state = ReadJson("state.json");
    EXPECT_NE(state["car"]["state"], "Default") << script << state["car"].dump();
    EXPECT_EQ(state["log"]["error"], 0) << script;
  }
}

TEST_F(DocExamplesTest, FileFormatExamplesValidate) {
  int checked = 0;
  for (const CodeBlock& block : CodeBlocks("docs/file-formats.md")) {
    if (block.language != "json") continue;
    const std::string file = (dir_ / ("example" + std::to_string(++checked) + ".json")).string();
    std::ofstream(file) << block.text;
    const DocRun run = Skyramp("validate '" + file + "'");
    EXPECT_EQ(run.exitCode, 0) << block.text << run.output;
  }
  EXPECT_GE(checked, 2);
}

// Every file the documents name by a path inside the repository ships with it, and none names a
// file outside it: a reader has only the clone.
TEST_F(DocExamplesTest, PathsTheDocumentsNameAreInTheRepository) {
  const std::vector<std::string> topFolders = {
      "app/",     "assets/", "bench/", "docs/",  "engine/",  "framework/", "gameplay/",
      "scripts/", "sound/",  "tests/", "tools/", "toolkit/", "ui/",        "util/"};
  const std::vector<std::string> systemRoots = {"/dev/", "/tmp/", "/usr/", "/etc/", "/proc/"};
  for (const std::string document :
       {"README.md", "docs/architecture.md", "docs/file-formats.md", "docs/input-script.md"}) {
    const std::string text = ReadText(fs::path(SKYRAMP_SOURCE_DIR) / document);
    for (size_t open = text.find('`'); open != std::string::npos;) {
      const size_t close = text.find('`', open + 1);
      if (close == std::string::npos) break;
      std::string span = text.substr(open + 1, close - open - 1);
      open = text.find('`', close + 1);
      for (const char* prefix : {"python3 ", "./"})
        if (span.rfind(prefix, 0) == 0) span = span.substr(std::string(prefix).size());
      span = span.substr(0, span.find(' '));
      if (span.find_first_of("<>*") != std::string::npos ||
          span.find("PATH") != std::string::npos || span.find("NAME") != std::string::npos)
        continue;  // a pattern, not a file
      if (span.size() > 1 && span[0] == '/') {
        bool system = false;
        for (const std::string& root : systemRoots) system |= span.rfind(root, 0) == 0;
        EXPECT_TRUE(system) << document << " names a file outside the repository: " << span;
        continue;
      }
      for (const std::string& folder : topFolders) {
        if (span.rfind(folder, 0) == 0) {
          EXPECT_TRUE(fs::exists(fs::path(SKYRAMP_SOURCE_DIR) / span))
              << document << " names " << span << ", which is not in the repository";
        }
      }
    }
  }
}

}  // namespace
