// The examples and the checkable claims of the README and docs/, taken from the markdown itself
// and run as written, each outcome the text gives checked, so the documents cannot drift from
// what the program does. A claim the text words freely is paired here with the run that shows it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Texture.h"
#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct CodeBlock {
  std::string language;  // after the opening fence
  std::string heading;   // the last heading above the block
  // Body lines without the fences, each ended by a newline, so the text can be written to a file
  // as it stands.
  std::string text;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Document(const std::string& name) {
  return ReadText(fs::path(SKYRAMP_SOURCE_DIR) / name);
}

std::vector<CodeBlock> CodeBlocks(const std::string& document) {
  std::vector<CodeBlock> blocks;
  std::istringstream in(Document(document));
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

std::string Collapsed(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The text of the document outside its code blocks.
std::string Prose(const std::string& document) {
  std::string prose, line;
  std::istringstream in(Document(document));
  bool inBlock = false;
  while (std::getline(in, line)) {
    if (line.rfind("```", 0) == 0)
      inBlock = !inBlock;
    else if (!inBlock)
      prose += line + "\n";
  }
  return prose;
}

// The inline code spans of the prose, white space collapsed (a span may wrap).
std::vector<std::string> Spans(const std::string& document) {
  const std::string prose = Prose(document);
  std::vector<std::string> spans;
  for (std::size_t open = prose.find('`'); open != std::string::npos;) {
    const std::size_t close = prose.find('`', open + 1);
    if (close == std::string::npos) break;
    spans.push_back(Collapsed(prose.substr(open + 1, close - open - 1)));
    open = prose.find('`', close + 1);
  }
  return spans;
}

// The one span that starts with `start`.
std::string SpanStarting(const std::string& document, const std::string& start) {
  std::vector<std::string> found;
  for (const std::string& span : Spans(document))
    if (span.rfind(start, 0) == 0) found.push_back(span);
  EXPECT_EQ(found.size(), 1u) << document << ": a span starting with " << start;
  return found.empty() ? "" : found[0];
}

// The first number that `pattern`'s group 1 finds in `text`, or -1.
long long NumberIn(const std::string& text, const std::string& pattern) {
  std::smatch match;
  if (!std::regex_search(text, match, std::regex(pattern))) return -1;
  return std::stoll(match[1].str());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool HasLine(const std::string& output, const std::string& line) {
  const auto lines = Lines(output);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The command lines of a shell block that start with `program`, comments dropped.
std::vector<std::string> Commands(const CodeBlock& block, const std::string& program) {
  std::vector<std::string> commands;
  for (const std::string& line : Lines(block.text)) {
    if (line.rfind(program + " ", 0) != 0) continue;
    commands.push_back(line.substr(program.size(), line.find('#') - program.size()));
  }
  return commands;
}

// A pattern for a sample line of the text: each number in it stands for any number.
std::regex AnyNumbers(const std::string& sample) {
  std::string pattern;
  for (std::size_t i = 0; i < sample.size();) {
    if (std::isdigit(static_cast<unsigned char>(sample[i]))) {
      while (i < sample.size() && (std::isdigit(static_cast<unsigned char>(sample[i])) ||
                                   (sample[i] == '.' && i + 1 < sample.size() &&
                                    std::isdigit(static_cast<unsigned char>(sample[i + 1])))))
        ++i;
      pattern += "[0-9]+(\\.[0-9]+)?";
    } else {
      if (std::string("\\^$.|?*+()[]{}").find(sample[i]) != std::string::npos) pattern += '\\';
      pattern += sample[i++];
    }
  }
  return std::regex(pattern);
}

struct DocRun {
  // It is -1 when the shell that ran the command did not exit normally.
  int exitCode;
  std::string output;  // stdout and stderr
};

class DocExamplesTest : public ::testing::Test {
 protected:
  // Runs the arguments in the test's folder, with the user's data folder inside it too; `env`
  // is shell words before the program (NAME=VALUE, `env -u NAME`).
  DocRun Skyramp(const std::string& arguments, const std::string& env = "") const {
    const std::string out = (dir_ / "output.txt").string();
    const std::string command = "cd '" + dir_.string() + "' && " + shellVariables_ + "HOME='" +
                                dir_.string() + "' XDG_DATA_HOME='" + dir_.string() +
                                "' SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + env + " '" +
                                SKYRAMP_BINARY + "' " + arguments + " >'" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out)};
  }
  json ReadJson(const std::string& name) const {
    std::ifstream in(dir_ / name);
    json out;
    if (in) in >> out;
    return out;
  }
  void Write(const std::string& name, const std::string& text) const {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // Plays `script` headless to its end and returns the state dump.
  json Play(const std::string& script, DocRun* run = nullptr) const {
    Write("play.script", script);
    const DocRun played = Skyramp(
        "--headless --frames 1200 --log-level warning --input-script play.script --dump-state "
        "play.json");
    EXPECT_EQ(played.exitCode, 0) << script << played.output;
    if (run) *run = played;
    return ReadJson("play.json");
  }
  static int ParachuteOpenings(const json& state) {
    int openings = 0;
    for (const json& sound : state["sounds"]) openings += sound["clip"] == "Audio/ParachuteOpen";
    return openings;
  }

  skyramp_test::TestFolder folder_{"skyramp_docs"};
  const fs::path dir_ = folder_.Path();
  std::string shellVariables_;  // "export NAME=VALUE; " for a command that names $NAME
};

// README ---------------------------------------------------------------------------------------

TEST_F(DocExamplesTest, ReadmeAutoplayRunWorksAsWrittenAndPrintsItsResultLine) {
  std::vector<std::string> commands;
  for (const CodeBlock& block : CodeBlocks("README.md"))
    if (block.language == "sh")
      for (const std::string& c : Commands(block, "build/skyramp")) commands.push_back(c);
  ASSERT_EQ(commands.size(), 1u) << "the README shows one autoplayed run";
  const DocRun run = Skyramp(commands[0]);
  EXPECT_EQ(run.exitCode, 0) << commands[0] << "\n" << run.output;
  EXPECT_EQ(run.output.find("[info]"), std::string::npos) << commands[0] << "\n" << run.output;
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << commands[0] << "\n" << run.output;
  // The result line is the sample's, numbers aside.
  const std::string sample = SpanStarting("README.md", "autoplay: landed on");
  ASSERT_FALSE(Lines(run.output).empty());
  EXPECT_TRUE(std::regex_match(Lines(run.output).back(), AnyNumbers(sample)))
      << "the README's sample: " << sample << "\nprinted: " << run.output;

  // The sections its comment names, and the render counters all 0 in a run that drew nothing.
  const json state = ReadJson("run.json");
  std::string comment;
  for (const CodeBlock& block : CodeBlocks("README.md"))
    if (block.language == "sh" && block.text.find("build/skyramp") != std::string::npos)
      for (const std::string& line : Lines(block.text))
        if (line.rfind("#", 0) == 0) comment += line.substr(1);
  std::smatch name;
  int sections = 0;
  for (std::string rest = comment; std::regex_search(rest, name, std::regex("\"(\\w+)\""));
       rest = name.suffix(), ++sections)
    EXPECT_TRUE(state.contains(name[1].str())) << name[1] << " in " << state.dump();
  EXPECT_GE(sections, 6);
  std::set<std::string> documented, dumped;
  std::istringstream words(comment.substr(comment.find("\"render\"")));
  for (std::string word; words >> word;) {
    word.erase(std::remove_if(word.begin(), word.end(), [](char c) { return !std::isalpha(c); }),
               word.end());
    if (state["render"].contains(word)) documented.insert(word);
  }
  for (const auto& [key, value] : state["render"].items()) {
    dumped.insert(key);
    EXPECT_EQ(value, 0) << key;
  }
  EXPECT_EQ(documented, dumped) << "every render counter is named";
  // "each start's `clip`, `voice`: ..., `volume`, `pitch`, `mute` and `time`"
  const std::string readme = Collapsed(Prose("README.md"));
  const std::string soundsText = readme.substr(readme.find("`\"sounds\"` section"), 200);
  ASSERT_FALSE(state["sounds"].empty());
  for (const auto& [key, value] : state["sounds"][0].items())
    EXPECT_NE(soundsText.find("`" + key + "`"), std::string::npos) << key << " in " << soundsText;
  // The run section: verdict and its game time, continues, paused; the screen: size, density
  // and each control's name, centre and size, a joystick with its axes.
  for (const char* key : {"verdict", "verdictTime", "continues", "paused"})
    EXPECT_TRUE(state["run"].contains(key)) << key;
  for (const char* key : {"width", "height", "dpi", "targets"})
    EXPECT_TRUE(state["screen"].contains(key)) << key;
  for (const json& target : state["screen"]["targets"]) {
    for (const char* key : {"name", "x", "y", "width", "height"})
      EXPECT_TRUE(target.contains(key)) << key << " in " << target.dump();
    if (target["name"] == "Joystick") {
      EXPECT_EQ(target["axes"].size(), 2u);
    }
  }
  EXPECT_TRUE(state["visibleButtons"].is_array());
  // An autoplayed run lasts until the level's end screen has shown, not the headless default.
  const json& screens = state["openedScreens"];
  EXPECT_NE(std::find(screens.begin(), screens.end(), "LevelComplete"), screens.end())
      << state.dump();
}

TEST_F(DocExamplesTest, ReadmeOptionsAreTheProgramsWithTheirRangesAndDefaults) {
  std::string table;
  for (const CodeBlock& block : CodeBlocks("README.md"))
    if (block.heading == "Command line") table = block.text;
  ASSERT_FALSE(table.empty());
  std::set<std::string> documented, offered;
  std::map<std::string, std::string> lineOf;  // an option's whole entry, wrapped lines joined
  std::string current;
  for (const std::string& line : Lines(table)) {
    std::smatch match;
    if (std::regex_search(line, match, std::regex("^  (--[a-z-]+)"))) {
      current = match[1];
      for (std::string rest = line; std::regex_search(rest, match, std::regex("--[a-z-]+"));
           rest = match.suffix()) {
        documented.insert(match[0]);
        if (line.find(", ") == std::string::npos) break;  // "--help, --version" names two
      }
    }
    if (!current.empty()) lineOf[current] += " " + Collapsed(line);
  }
  const DocRun help = Skyramp("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const std::string& line : Lines(help.output)) {
    std::smatch match;
    if (std::regex_search(line, match, std::regex("^  (-h,)?(--[a-z-]+)")))
      offered.insert(match[2]);
  }
  EXPECT_EQ(documented, offered) << help.output;

  // Each range's end is accepted and the next number refused in the README's words.
  const std::string refusal = SpanStarting("README.md", "skyramp: --seed: must be");
  DocRun run = Skyramp("--headless --frames 1 --seed -1");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(Lines(run.output), std::vector<std::string>{refusal}) << run.output;
  int ranges = 0;
  for (const auto& [option, entry] : lineOf) {
    const long long most = NumberIn(entry, "\\(0\\.\\.([0-9]+)");
    if (most < 0) continue;
    ++ranges;
    const std::string over = std::to_string(most + 1);
    // The run ends at once whatever the option: by its frames, else by its time.
    const std::string run1 = "--headless --log-level error " +
                             std::string(option == "--frames" ? "--seconds 0 " : "--frames 1 ");
    run = Skyramp(run1 + option + " " + over);
    EXPECT_EQ(run.exitCode, 2) << option;
    EXPECT_TRUE(std::regex_match(
        run.output, std::regex("skyramp: " + option + ": must be a (whole )?number from 0 to " +
                               std::to_string(most) + ", got '" + over + "'\n")))
        << run.output;
    run = Skyramp(run1 + option + " " + std::to_string(most));
    EXPECT_EQ(run.exitCode, 0) << option << run.output;
  }
  EXPECT_EQ(ranges, 3);

  // Decimal numbers: "`--frames 0100` is 100".
  const std::string prose = Collapsed(Prose("README.md"));
  const long long given = NumberIn(prose, "`--frames (0[0-9]+)` is");
  ASSERT_GT(given, 0);
  run = Skyramp("--headless --log-level error --dump-state state.json --frames 0" +
                std::to_string(given));
  EXPECT_EQ(ReadJson("state.json")["frame"], NumberIn(prose, "`--frames 0[0-9]+` is ([0-9]+)"));

  // The default length of a headless run, of one timed by a script's dt lines, and the default
  // seed (a recording writes it) and log level.
  const long long frames = NumberIn(lineOf["--headless"], "([0-9]+) frames unless");
  run = Skyramp("--headless --dump-state state.json --record run.script");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(ReadJson("state.json")["frame"], frames);
  // The default log level: nothing below it is printed (info lines are, when asked for).
  std::smatch level;
  ASSERT_TRUE(
      std::regex_search(lineOf["--log-level"], level, std::regex("(\\w+) \\(the default\\)")));
  const std::vector<std::string> levels = {"debug", "info", "warning", "error"};
  const auto below = std::find(levels.begin(), levels.end(), level[1].str());
  ASSERT_NE(below, levels.end());
  for (auto quiet = levels.begin(); quiet != below; ++quiet)
    EXPECT_EQ(run.output.find("[" + *quiet + "]"), std::string::npos) << run.output;
  EXPECT_NE(Skyramp("--headless --frames 1 --log-level info").output.find("[info]"),
            std::string::npos);
  const long long seed = NumberIn(lineOf["--seed"], "else ([0-9]+)");
  EXPECT_NE(ReadText(dir_ / "run.script").find("\nseed " + std::to_string(seed) + "\n"),
            std::string::npos)
      << ReadText(dir_ / "run.script");
  Write("timed.script", "dt 0.016666668 x10\n");
  run = Skyramp("--headless --log-level error --input-script timed.script --dump-state state.json");
  EXPECT_EQ(ReadJson("state.json")["frame"], 10) << run.output;
}

TEST_F(DocExamplesTest, ReadmeExitCodesAreThePrograms) {
  // Bad input: one line and exit 2 before anything runs (no data folder made).
  DocRun run = Skyramp("--headless --data-dir data --dump-state no/such/folder/state.json");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_EQ(Lines(run.output).size(), 1u) << run.output;
  EXPECT_FALSE(fs::exists(dir_ / "data"));
  run = Skyramp("--headless --no-such-option");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  // "--record ... (not with --autoplay ...)"
  run = Skyramp("--headless --autoplay --record run.script");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("repeat --autoplay"), std::string::npos) << run.output;
  // "The window opens portrait, 540 x 960"
  run = Skyramp("--frames 2 --log-level error --dump-state window.json");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // (at most its display's size: the offscreen driver's may be smaller)
  const json window = ReadJson("window.json")["screen"];
  EXPECT_LE(window["width"], 540);
  EXPECT_LE(window["height"], 960);
  EXPECT_GT(window["height"], window["width"]) << window.dump();
  // The authoring commands read --assets before or after their name.
  const std::string assets = "--assets '" + std::string(SKYRAMP_SOURCE_DIR) + "/assets'";
  EXPECT_EQ(
      Skyramp(assets + " validate '" + SKYRAMP_SOURCE_DIR + "/assets/scenes/Main.json'").exitCode,
      0);
  EXPECT_EQ(Skyramp("validate " + assets + " '" + SKYRAMP_SOURCE_DIR + "/assets/scenes/Main.json'")
                .exitCode,
            0);
  EXPECT_EQ(Skyramp("validate --assets nowhere good.json").exitCode, 2);
  // No display: a window run says to use --headless and exits with 1.
  run = Skyramp("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("use --headless"), std::string::npos) << run.output;

  // The authoring commands: 0 valid, 1 a bad file (nothing written), 2 no such file or scene.
  Write("good.json", R"({"objects": [{"id": 1, "name": "A"}]})");
  const std::string bad = R"({"objects": [{"id": 1}]})";
  Write("bad.json", bad);
  EXPECT_EQ(Skyramp("validate good.json").exitCode, 0);
  EXPECT_EQ(Skyramp("validate good.json bad.json").exitCode, 1);
  EXPECT_EQ(Skyramp("validate missing.json").exitCode, 2);
  EXPECT_EQ(Skyramp("bake bad.json").exitCode, 1);
  EXPECT_EQ(ReadText(dir_ / "bad.json"), bad);
  EXPECT_EQ(Skyramp("bake NoSuchScene").exitCode, 2);
  EXPECT_EQ(Skyramp("bake good.json").exitCode, 0);
}

TEST_F(DocExamplesTest, ReadmeSinglePictureCommandDrawsThatFrame) {
  std::string command = SpanStarting("README.md", "--headless --autoplay --seed 4 --frames");
  ASSERT_NE(command.find(" FILE"), std::string::npos);
  command.replace(command.find(" FILE"), 5, " shot.png");
  const DocRun run = Skyramp(command + " --log-level warning");
  if (run.exitCode == 1 && run.output.find("GL") != std::string::npos)
    GTEST_SKIP() << "no GL ES 3 context here: " << run.output;
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto picture = sky::Texture::LoadPng((dir_ / "shot.png").string());
  ASSERT_TRUE(picture) << picture.Error().message;
  EXPECT_EQ((*picture)->Width(), 540);
  EXPECT_EQ((*picture)->Height(), 960);
  // "a run that ends first (--frames, --seconds) says it was cut short"
  EXPECT_NE(run.output.find("cut short"), std::string::npos) << run.output;
}

TEST_F(DocExamplesTest, ReadmeManifestExampleSetsTheKeyAndHidesItFromTheLog) {
  std::string command = SpanStarting("README.md", "skyramp manifest --file");
  command = command.substr(std::string("skyramp ").size());
  const std::smatch file = [&] {
    std::smatch match;
    std::regex_search(command, match, std::regex("--file (\\S+)"));
    return match;
  }();
  ASSERT_FALSE(file.empty());
  const std::string shipped =
      ReadText(fs::path(SKYRAMP_SOURCE_DIR) / "assets/Plugins/Android/AndroidManifest.xml");
  Write(file[1], shipped);
  shellVariables_ = "export KEY=a-key-of-the-build; ";
  DocRun run = Skyramp(command);
  EXPECT_EQ(run.exitCode, 0) << command << run.output;
  EXPECT_NE(ReadText(dir_ / file[1].str()).find("android:value=\"a-key-of-the-build\""),
            std::string::npos);
  EXPECT_EQ(run.output.find("a-key-of-the-build"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("(hidden)"), std::string::npos) << run.output;

  // 3: nothing matched and nothing changed; 2: a missing file; 1: malformed, left unchanged.
  const std::string manifest = "--file " + file[1].str() + " ";
  EXPECT_EQ(Skyramp("manifest " + manifest + "remove no.such.Activity").exitCode, 3);
  EXPECT_EQ(Skyramp("manifest --file missing.xml get x").exitCode, 2);
  Write(file[1], shipped + "<extra/>");
  EXPECT_EQ(Skyramp("manifest " + manifest + "package com.other").exitCode, 1);
  EXPECT_EQ(ReadText(dir_ / file[1].str()), shipped + "<extra/>");
}

// Each row of the README's controls table: its key and its pad button do the same, and what they
// do shows (a pressed button also gives a haptic).
TEST_F(DocExamplesTest, ReadmeControlKeysAndPadButtonsPressTheirControls) {
  const std::string start = "frame 1 click Tap To Start\n";
  const std::string launched = start + "time 0.5 hold 2 Gas\n";
  // The moment each control shows, by the first word of its row, and the frames of the press.
  const std::map<std::string, std::tuple<std::string, int, int>> situations = {
      {"gas", {start, 10, 70}},    {"parachute", {launched, 390, 391}},
      {"camera", {start, 30, 31}}, {"reload", {start, 30, 31}},
      {"start", {"", 10, 11}},     {"pause", {start, 30, 31}},
  };
  const auto outcome = [](const json& state) {
    return json{state["car"],     state["gameState"], state["openedScreens"],
                state["haptics"], state["timeScale"], ParachuteOpenings(state)};
  };
  int rows = 0;
  std::istringstream table(Prose("README.md").substr(Prose("README.md").find("| control |")));
  for (std::string line; std::getline(table, line) && line.rfind("|", 0) == 0;) {
    std::smatch cells;
    if (!std::regex_match(
            line, cells,
            std::regex(
                "\\| ([a-z]+)[^|]*\\| ([A-Za-z]+)[^|]*\\| ([A-Za-z]+)( \\((\\w+)\\))?[^|]*\\|")))
      continue;
    const auto situation = situations.find(cells[1]);
    if (cells[1] == "control" || cells[1] == "joystick") continue;
    ASSERT_NE(situation, situations.end()) << "a new control; say here when it shows: " << line;
    ++rows;
    const auto& [before, down, up] = situation->second;
    std::string button = cells[5].matched ? cells[5].str() : cells[3].str();
    button[0] = char(std::toupper(button[0]));
    const auto press = [&, down = down, up = up](const std::string& verb) {
      return before + "frame " + std::to_string(down) + " " + verb + " down " +
             (verb == "key" ? cells[2].str() : button) + "\nframe " + std::to_string(up) + " " +
             verb + " up " + (verb == "key" ? cells[2].str() : button) + "\nframe " +
             std::to_string(up + 20) + " quit\n";
    };
    const json byKey = outcome(Play(press("key")));
    EXPECT_EQ(byKey, outcome(Play(press("pad")))) << line;
    std::string untouched = before + "frame " + std::to_string(up + 20) + " quit\n";
    EXPECT_NE(byKey, outcome(Play(untouched))) << line << ": the key did nothing";
  }
  EXPECT_EQ(rows, 6);

  // The joystick row: the arrows, WASD and the left stick steer the open canopy alike.
  const std::string flying = launched + "time 6.5 key tap P\n";
  const auto steered = [&](const std::string& right, const std::string& stop) {
    return Play(flying + "time 7 " + right + "\ntime 7.5 " + stop +
                "\ntime 8 quit\n")["car"]["position"][0]
        .get<double>();
  };
  const double ahead = steered("axes 0 0", "axes 0 0");
  EXPECT_GT(steered("key down Right", "key up Right"), ahead + 0.5);
  EXPECT_EQ(steered("key down D", "key up D"), steered("key down Right", "key up Right"));
  EXPECT_GT(steered("pad axis LeftX 1", "pad axis LeftX 0"), ahead + 0.5);
}

// "`python3 tools/make_textures.py` rewrites the same bytes": run as written in a copy of the
// tools folder, what it writes is what the repository holds.
TEST_F(DocExamplesTest, ReadmeTextureScriptRewritesTheCommittedBytes) {
  const std::string command = SpanStarting("README.md", "python3 tools/make_textures.py");
  ASSERT_EQ(command, "python3 tools/make_textures.py");
  fs::create_directories(dir_ / "tools");
  fs::copy_file(fs::path(SKYRAMP_SOURCE_DIR) / "tools/make_textures.py",
                dir_ / "tools/make_textures.py");
  ASSERT_EQ(std::system(("cd '" + dir_.string() + "' && " + command + " >/dev/null").c_str()), 0);
  int written = 0;
  for (const auto& entry : fs::directory_iterator(dir_ / "assets/textures")) {
    ++written;
    EXPECT_EQ(ReadText(entry.path()),
              ReadText(fs::path(SKYRAMP_SOURCE_DIR) / "assets/textures" / entry.path().filename()))
        << entry.path().filename() << " differs: run " << command << " and commit it";
  }
  EXPECT_GT(written, 5);
}

// Each `--gtest_filter` the README gives runs at least one test.
TEST_F(DocExamplesTest, ReadmeTestFiltersNameTests) {
  std::vector<std::string> names;
  const auto* tests = ::testing::UnitTest::GetInstance();
  for (int s = 0; s < tests->total_test_suite_count(); ++s) {
    const auto* suite = tests->GetTestSuite(s);
    for (int t = 0; t < suite->total_test_count(); ++t)
      names.push_back(std::string(suite->name()) + "." + suite->GetTestInfo(t)->name());
  }
  const auto matches = [](const std::string& pattern, const std::string& name) {
    std::string expression;
    for (const char c : pattern)
      expression += c == '*'          ? ".*"
                    : c == '?'        ? "."
                    : std::isalnum(c) ? std::string(1, c)
                                      : "\\" + std::string(1, c);
    return std::regex_match(name, std::regex(expression));
  };
  int filters = 0;
  const std::string readme = Document("README.md");
  std::smatch match;
  for (std::string rest = readme;
       std::regex_search(rest, match, std::regex("--gtest_filter='?([^' `]+)"));
       rest = match.suffix()) {
    std::istringstream patterns(match[1].str());
    for (std::string pattern; std::getline(patterns, pattern, ':'); ++filters)
      EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                              [&](const std::string& name) { return matches(pattern, name); }))
          << "no test matches the README's filter " << pattern;
  }
  EXPECT_GE(filters, 8);
}

// docs/input-script.md -------------------------------------------------------------------------

TEST_F(DocExamplesTest, InputScriptExampleDoesWhatItsCommentSays) {
  std::vector<std::string> commands;
  std::string example;
  for (const CodeBlock& block : CodeBlocks("docs/input-script.md")) {
    if (block.language == "sh")
      for (const std::string& c : Commands(block, "skyramp")) commands.push_back(c);
    if (block.heading == "Example") example = block.text;
  }
  ASSERT_FALSE(example.empty()) << "the example script";
  ASSERT_EQ(commands.size(), 1u);
  Write("run.script", example);
  const DocRun run = Skyramp(commands[0] + " --log-level warning");
  ASSERT_EQ(run.exitCode, 0) << commands[0] << "\n" << run.output;
  EXPECT_EQ(run.output, "") << "P found its button: no warning";
  const json state = ReadJson("state.json");
  // "land on a score tile", and the level is complete.
  EXPECT_EQ(state["run"]["verdict"], "completed") << state["run"].dump();
  EXPECT_EQ(state["gameState"], "Finished");
  EXPECT_GT(state["car"]["tileUnder"]["scoreInt"].get<int>(), 0) << state["car"].dump();
  // "steer right": right of the ramp's line (x = 0).
  EXPECT_GT(state["car"]["position"][0].get<double>(), 1.0) << state["car"].dump();
  EXPECT_EQ(state["log"]["error"], 0);

  // "open the parachute": the run without the P line opens one fewer (the rivals open theirs).
  const auto without = [&](const std::string& verb) {
    std::string script;
    for (const std::string& line : Lines(example))
      if (line.find(verb) == std::string::npos) script += line + "\n";
    return script;
  };
  EXPECT_EQ(ParachuteOpenings(state), ParachuteOpenings(Play(without("key tap P"))) + 1);
  // "pressed before 6 s, P finds no parachute button yet and says so in a warning line"
  std::string early = example;
  early.replace(early.find("key tap P") - 4, 3, "3.0");
  DocRun warned;
  Play(early, &warned);
  EXPECT_NE(warned.output.find("the key P has no control on screen at this frame"),
            std::string::npos)
      << early << warned.output;
}

TEST_F(DocExamplesTest, InputScriptTargetPathsReachTheirObjects) {
  int paths = 0;
  for (const std::string& span : Spans("docs/input-script.md")) {
    if (span.rfind("Canvas/", 0) != 0) continue;
    ++paths;
    const json state =
        Play("frame 1 click Tap To Start\nframe 10 hold 1 " + span + "\nframe 90 quit\n");
    EXPECT_GT(state["car"]["speed"].get<double>(), 1.0) << span << " held the gas";
  }
  EXPECT_GE(paths, 1);
}

TEST_F(DocExamplesTest, InputScriptErrorLinesAreTheProgramsWords) {
  // How to make each line the document shows: the script line that its line number points at.
  const std::map<std::string, std::string> causes = {
      {"unknown action 'tap'", "frame 1 tap Gas"},
      {"no object 'Gas Pedal' in scene 'Main'", "frame 1 click Gas Pedal"},
      {"'Gas' is not shown at this frame", "frame 1 click Gas"},
      {"the key P has no control on screen at this frame (it reaches the game alone)",
       "frame 1 key tap P"},
  };
  int shown = 0;
  for (const CodeBlock& block : CodeBlocks("docs/input-script.md")) {
    if (block.heading != "Errors") continue;
    for (const std::string& line : Lines(block.text)) {
      std::smatch match;
      ASSERT_TRUE(std::regex_match(
          line, match, std::regex("(skyramp: |\\[warning\\] )run\\.script:([0-9]+): (.*)")))
          << line;
      ++shown;
      const auto cause = causes.find(match[3]);
      ASSERT_NE(cause, causes.end()) << "a new example line; say here how to make it: " << line;
      std::string script;
      for (int n = 1; n < std::stoi(match[2]); ++n) script += "#\n";
      Write("run.script", script + cause->second + "\nframe 3 quit\n");
      const DocRun run = Skyramp("--headless --log-level warning --input-script run.script");
      EXPECT_EQ(run.exitCode, match[1] == "skyramp: " ? 2 : 0) << line << run.output;
      EXPECT_TRUE(HasLine(run.output, line))
          << "the document: " << line << "\nprinted: " << run.output;
    }
  }
  EXPECT_EQ(shown, 4);

  // Quoted text: control characters escaped, long text cut with its length.
  const std::string escaped = SpanStarting("docs/input-script.md", "'\\x1b");
  Write("run.script", "frame 1 click \x1b[2J\n");
  DocRun run = Skyramp("--headless --input-script run.script");
  EXPECT_NE(run.output.find(escaped), std::string::npos) << escaped << run.output;
  const std::string cut = SpanStarting("docs/input-script.md", "'Gaaa...'");
  const long long bytes = NumberIn(cut, "\\(([0-9]+) bytes\\)");
  ASSERT_GT(bytes, 1000);
  Write("run.script", "frame 1 click G" + std::string(std::size_t(bytes) - 1, 'a') + "\n");
  run = Skyramp("--headless --input-script run.script");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("...' (" + std::to_string(bytes) + " bytes)"), std::string::npos)
      << run.output.substr(0, 400);
  EXPECT_LT(run.output.size(), 400u);

  // "`focus lost` ... the game pauses as it does then"
  EXPECT_EQ(Play("frame 1 click Tap To Start\nframe 30 focus lost\nframe 40 quit\n")["gameState"],
            "Paused");
  // "`frame 010` is frame 10, `0x10` is an error"
  const json state = Play("frame 010 quit\n");
  EXPECT_EQ(state["frame"], 10);
  Write("run.script", "frame 0x10 quit\n");
  EXPECT_EQ(Skyramp("--headless --input-script run.script").exitCode, 2);
}

// "Canvas coordinates are the units of the first root canvas: its reference resolution is
// 1080 x 1920 (portrait) with the origin at the bottom-left, scaled to the screen": a pointer at
// the canvas point of the start button's centre (from the dump's pixels, top-left origin) starts.
TEST_F(DocExamplesTest, InputScriptCanvasCoordinatesReachWhatTheyName) {
  const std::string prose = Collapsed(Prose("docs/input-script.md"));
  const long long width = NumberIn(prose, "reference resolution is ([0-9]+) x");
  const long long height = NumberIn(prose, "reference resolution is [0-9]+ x ([0-9]+)");
  ASSERT_NE(prose.find("origin at the bottom-left"), std::string::npos);
  const json welcome = Play("frame 2 quit\n");
  ASSERT_EQ(welcome["screen"]["width"], 540);
  json button;
  for (const json& target : welcome["screen"]["targets"])
    if (target["name"] == "Tap To Start") button = target;
  ASSERT_FALSE(button.is_null()) << welcome["screen"].dump();
  const double scale = double(width) / welcome["screen"]["width"].get<double>();
  ASSERT_EQ(scale, double(height) / welcome["screen"]["height"].get<double>());
  const std::string x = std::to_string(button["x"].get<double>() * scale);
  const std::string y = std::to_string(
      (welcome["screen"]["height"].get<double>() - button["y"].get<double>()) * scale);
  const json started = Play("frame 5 pointer down " + x + " " + y + "\nframe 6 pointer up " + x +
                            " " + y + "\nframe 30 quit\n");
  EXPECT_EQ(started["gameState"], "Playing") << x << ", " << y;
}

// The ranges of the action tables: each end is accepted, one past it refused with its line.
TEST_F(DocExamplesTest, InputScriptNumberRangesAreTheReaders) {
  const struct {
    const char* documented;  // as the document writes the range
    std::string atEnd, pastEnd;
  } ranges[] = {
      {"(0..999)", "touch down 999 1 1", "touch down 1000 1 1"},
      {"(1..16384)", "resize 16384 1 160", "resize 16385 1 160"},
      {"(-1..1", "pad axis LeftX -1", "pad axis LeftX -1.01"},
      {"(0..10 seconds)", "dt 10", "dt 10.01"},
      {"(0..4294967295)", "seed 4294967295", "seed 4294967296"},
      {"-1000000..1000000", "pointer down -1000000 1000000", "pointer down 1 1000001"},
      {"100000000 frames at most", "dt 0.01 x100000000", "dt 0.01 x100000001"},
  };
  const std::string document = Document("docs/input-script.md");
  for (const auto& range : ranges) {
    EXPECT_NE(document.find(range.documented), std::string::npos) << range.documented;
    const bool timing = range.atEnd.rfind("dt", 0) == 0 || range.atEnd.rfind("seed", 0) == 0;
    const auto line = [&](const std::string& action) {
      return timing ? action + "\n" : "frame 5 " + action + "\n";
    };
    Write("run.script", "frame 1 quit\n" + line(range.atEnd));
    DocRun run = Skyramp("--headless --frames 2 --log-level error --input-script run.script");
    EXPECT_EQ(run.exitCode, 0) << range.atEnd << run.output;
    Write("run.script", "frame 1 quit\n" + line(range.pastEnd));
    run = Skyramp("--headless --frames 2 --log-level error --input-script run.script");
    EXPECT_EQ(run.exitCode, 2) << range.pastEnd << run.output;
    EXPECT_EQ(run.output.rfind("skyramp: run.script:2: ", 0), 0u) << run.output;
  }
}

TEST_F(DocExamplesTest, RecordedScriptExamplesReplayAsWritten) {
  std::vector<std::string> scripts;
  for (const CodeBlock& block : CodeBlocks("docs/input-script.md"))
    if (block.heading.rfind("Recording", 0) == 0 && block.language.empty())
      scripts.push_back(block.text);
  ASSERT_EQ(scripts.size(), 2u) << "a recording and a window's device lines";

  // A recording lasts as many frames as its dt lines give.
  const long long frames = NumberIn(scripts[0], "\ndt [0-9.]+ x([0-9]+)\n");
  ASSERT_GT(frames, 0);
  Write("recorded.script", scripts[0]);
  DocRun run = Skyramp("--headless --input-script recorded.script --dump-state state.json");
  ASSERT_EQ(run.exitCode, 0) << scripts[0] << run.output;
  json state = ReadJson("state.json");
  EXPECT_EQ(state["frame"], frames);
  EXPECT_NE(state["car"]["state"], "Default") << state["car"].dump();
  EXPECT_EQ(state["log"]["error"], 0);

  // The device lines are a fragment of a 540 x 960 window's recording: "the mouse taps "Tap To
  // Start", the pad's South holds the gas with the stick a little right, East opens the
  // parachute".
  const std::string fragment = "screen 540 960 160\n" + scripts[1] + "frame 600 quit\n";
  state = Play(fragment);
  EXPECT_NE(state["car"]["state"], "Default") << state["car"].dump();
  EXPECT_GT(state["car"]["position"][0].get<double>(), 0.5) << state["car"].dump();
  EXPECT_EQ(state["log"]["error"], 0);
  std::string withoutEast;
  for (const std::string& line : Lines(fragment))
    if (line.find(" East") == std::string::npos) withoutEast += line + "\n";
  EXPECT_EQ(ParachuteOpenings(state), ParachuteOpenings(Play(withoutEast)) + 1);
}

// docs/file-formats.md -------------------------------------------------------------------------

TEST_F(DocExamplesTest, FileFormatExamplesValidate) {
  int checked = 0;
  for (const CodeBlock& block : CodeBlocks("docs/file-formats.md")) {
    if (block.language != "json") continue;
    const std::string file = "example" + std::to_string(++checked) + ".json";
    Write(file, block.text);
    const DocRun run = Skyramp("validate '" + file + "'");
    EXPECT_EQ(run.exitCode, 0) << block.text << run.output;
  }
  EXPECT_GE(checked, 2);
}

TEST_F(DocExamplesTest, FileFormatErrorLinesAreTheValidators) {
  std::string scene;
  for (const CodeBlock& block : CodeBlocks("docs/file-formats.md"))
    if (block.language == "json" && block.text.find("\"objects\"") != std::string::npos)
      scene = block.text;
  ASSERT_FALSE(scene.empty());
  // The changes the text names, made to the scene example.
  const auto changed = [&](const std::string& from, const std::string& to) {
    std::string text = scene;
    EXPECT_NE(text.find(from), std::string::npos) << from;
    if (text.find(from) != std::string::npos) text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::string file = "assets/scenes/Example.json";
  const std::string prose = Collapsed(Prose("docs/file-formats.md"));
  ASSERT_NE(prose.find("saved as " + file + " with `\"m_FallSpeed\": \"fast\"`"),
            std::string::npos);
  std::vector<std::string> documented;
  for (const CodeBlock& block : CodeBlocks("docs/file-formats.md"))
    if (block.heading == "Errors")
      for (const std::string& line : Lines(block.text)) documented.push_back(line);
  const std::string made[] = {
      changed("\"m_FallSpeed\": 3.5", "\"m_FallSpeed\": \"fast\""),
      changed("\"id\": 1,", "id: 1,"),
      scene + std::string(1, '\0') + "more",
      changed("\"position\": [0.0, 1.0, 0.0]", "\"position\": [0.0, 1e+9999, 0.0]"),
  };
  ASSERT_EQ(documented.size(), std::size(made));
  for (std::size_t i = 0; i < std::size(made); ++i) {
    Write(file, made[i]);
    const DocRun run = Skyramp("validate " + file);
    EXPECT_EQ(run.exitCode, 1);
    // A line ending in " - ..." is the start of the parser's own longer text.
    std::string line = documented[i];
    if (line.size() > 6 && line.substr(line.size() - 6) == " - ...") line.resize(line.size() - 4);
    EXPECT_EQ(run.output.rfind(line, 0), 0u)
        << "the document: " << documented[i] << "\nprinted: " << run.output;
  }
  // Messages the text quotes.
  const std::pair<std::string, std::string> quoted[] = {
      {"duplicate key \"name\"",
       changed("\"name\": \"Car\",", "\"name\": \"Car\", \"name\": \"Van\",")},
      {"no object with id 99", changed("\"m_Joystick\": 4", "\"m_Joystick\": 99")},
  };
  for (const auto& [message, text] : quoted) {
    EXPECT_NE(prose.find("`" + message + "`"), std::string::npos) << message;
    Write(file, text);
    const DocRun run = Skyramp("validate " + file);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(": " + message + "\n"), std::string::npos) << run.output;
  }

  // Values no physical thing can have, at their paths; the quoted message as written.
  const std::string quotedRpm = SpanStarting("docs/file-formats.md", ".../fields: idleRpm");
  const std::pair<std::string, std::string> impossible[] = {
      {R"("scale": [0, 1, 1], "components": [{"type": "Rigidbody"}])", "/objects/0/scale: "},
      {R"("components": [{"type": "Rigidbody", "fields": {"mass": 0}}])", "/fields/mass: "},
      {R"("components": [{"type": "Rigidbody", "fields": {"drag": -1}}])", "/fields/drag: "},
      {R"("components": [{"type": "CapsuleCollider", "fields": {"direction": 3}}])",
       "/fields/direction: "},
      {R"("components": [{"type": "CarController", "fields": {"airDrag": -1}}])",
       "/fields/airDrag: "},
      {R"("components": [{"type": "CarController", "fields": {"idleRpm": 8000, "maxEngineRpm": 7000}}])",
       quotedRpm.substr(3)},
  };
  for (const auto& [object, path] : impossible) {
    Write(file, R"({"objects": [{"id": 1, "name": "Car", )" + object + "}]}");
    const DocRun run = Skyramp("validate " + file);
    EXPECT_EQ(run.exitCode, 1) << object;
    EXPECT_NE(run.output.find(path), std::string::npos) << path << "\n" << run.output;
  }
}

// A C++ example is an excerpt of the file its first comment names ("..." leaves lines out), so
// it is code that builds.
TEST_F(DocExamplesTest, CppExamplesAreExcerptsOfTheirFiles) {
  int excerpts = 0;
  for (const std::string document : {"docs/file-formats.md", "docs/architecture.md", "README.md"}) {
    for (const CodeBlock& block : CodeBlocks(document)) {
      if (block.language != "cpp") continue;
      std::string source;
      std::size_t at = 0;
      for (const std::string& line : Lines(block.text)) {
        const std::string trimmed = Collapsed(line);
        if (trimmed.rfind("// ", 0) == 0 &&
            fs::exists(fs::path(SKYRAMP_SOURCE_DIR) / trimmed.substr(3))) {
          source = Collapsed(ReadText(fs::path(SKYRAMP_SOURCE_DIR) / trimmed.substr(3)));
          at = 0;
          ++excerpts;
          continue;
        }
        ASSERT_FALSE(source.empty()) << document << ": a C++ example starts with // FILE";
        if (trimmed.empty() || trimmed == "...") continue;
        const std::size_t found = source.find(trimmed, at);
        EXPECT_NE(found, std::string::npos) << document << ": not in its file (in order): " << line;
        if (found != std::string::npos) at = found + trimmed.size();
      }
    }
  }
  EXPECT_GE(excerpts, 3);
}

// docs/architecture.md -------------------------------------------------------------------------

TEST_F(DocExamplesTest, ArchitectureTablesAreTheCodes) {
  // The library table and the build tools are what scripts/bootstrap.sh installs.
  const std::string architecture = Prose("docs/architecture.md");
  const std::string libraries = architecture.substr(0, architecture.find("## Layers"));
  // The packages of a row are the parenthesised lists of names in its second column, up to a
  // colon (what follows one describes their use); the build tools follow the table.
  std::set<std::string> documented, installed;
  std::smatch match;
  const std::regex group("\\((`[a-z0-9.+-]+`(, `[a-z0-9.+-]+`)*)\\)");
  const auto names = [&](std::string text) {
    for (std::smatch found; std::regex_search(text, found, group); text = found.suffix()) {
      std::smatch name;
      for (std::string rest = found[1]; std::regex_search(rest, name, std::regex("`([^`]+)`"));
           rest = name.suffix())
        documented.insert(name[1]);
    }
  };
  for (const std::string& line : Lines(libraries)) {
    if (line.rfind("| ", 0) != 0 || line.find("---") != std::string::npos) continue;
    std::string column = line.substr(line.find('|', 1) + 1);
    column = column.substr(0, column.find('|'));
    const std::size_t described = column.find("):");
    names(described == std::string::npos ? column : column.substr(0, described + 1));
  }
  const std::string tools = Collapsed(libraries.substr(libraries.find("the build tools")));
  ASSERT_TRUE(std::regex_search(tools, match, group)) << tools;
  names(match[0]);
  const std::string bootstrap = ReadText(fs::path(SKYRAMP_SOURCE_DIR) / "scripts/bootstrap.sh");
  const std::size_t start = bootstrap.find("packages=(");
  const std::string list = bootstrap.substr(start, bootstrap.find(')', start) - start);
  std::istringstream words(list.substr(list.find('(') + 1));
  for (std::string word; words >> word;) installed.insert(word);
  EXPECT_EQ(documented, installed);

  // The frame-system order table is engine/core/SystemOrder.h's.
  std::map<std::string, int> table, header;
  for (std::string rest = architecture;
       std::regex_search(rest, match, std::regex("\\| `(\\w+)` \\| (-?[0-9]+) \\|"));
       rest = match.suffix())
    table[match[1]] = std::stoi(match[2]);
  const std::string order = ReadText(fs::path(SKYRAMP_SOURCE_DIR) / "engine/core/SystemOrder.h");
  for (std::string rest = order; std::regex_search(rest, match, std::regex("(\\w+) = (-?[0-9]+),"));
       rest = match.suffix())
    header[match[1]] = std::stoi(match[2]);
  EXPECT_EQ(table, header);
  EXPECT_GE(table.size(), 10u);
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
