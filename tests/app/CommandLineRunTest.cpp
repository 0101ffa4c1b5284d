// The skyramp binary run headless, as scripts and CI run it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/CommandLine.h"
#include "engine/store/SettingsStore.h"
#include "tests/TestFolder.h"
#include "tests/e2e/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using RunResult = skyramp_test::ProgramRun;

// Runs the real program with a temporary folder for each test, which holds the settings store,
// scripts, dumps and pictures. Tests judge a run from outside: by its exit code, its exact error
// text and the files it leaves behind.
class CommandLineRunTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // `env`: extra variables for the run, after (and so over) the defaults.
  RunResult Start(const std::string& args, const std::string& env = "") const {
    return skyramp_test::RunSkyramp(args, dir_, env);
  }
  // A file that cannot be opened reads as empty text, so a comparison with expected content fails
  // instead of throwing.
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Returns the path so that a script can be written and named in one expression. The temporary
  // stream closes at the end of its statement, so the file is complete before a program reads it.
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name)) << text;
    return Path(name);
  }
  // Declared before dir_, which is initialised from its path.
  skyramp_test::TestFolder folder_{"skyramp_cli"};
  const fs::path dir_ = folder_.Path();
};

TEST_F(CommandLineRunTest, HeadlessRunDumpsStateWithTheStoredSettings) {
  {
    // This store lives in its own block so that it is gone before the program opens the same
    // folder.
    auto store = sky::SettingsStore::OpenFolder(Path("data"));
    store->SetInt("CoinsAmount", 42);
    store->SetString("Greeting", "hi");
  }
  RunResult run = Start("--headless --frames 7 --seed 3 --data-dir '" + Path("data") +
                        "' --dump-state '" + Path("state.json") + "' --log-level warning");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream in(Path("state.json"));
  json dump = json::parse(in);
  for (const char* key :
       {"scene", "frame", "time", "gameState", "currentLevel", "openedScreens", "settings", "log"})
    EXPECT_TRUE(dump.contains(key)) << key;
  EXPECT_EQ(dump["scene"], "Main");
  EXPECT_EQ(dump["frame"], 7);
  // The expected settings are read back after the run, not listed by hand, so values the game
  // stores during its seven frames are part of the comparison too.
  auto store = sky::SettingsStore::OpenFolder(Path("data"));
  json expected = json::object();
  for (const auto& e : store->Entries()) {
    using T = sky::SettingsStore::Entry::Type;
    // The entry's type picks the field to read; text is compared as a JSON string and numbers as
    // JSON numbers.
    expected[e.key] = e.type == T::Int     ? json(e.intValue)
                      : e.type == T::Float ? json(e.floatValue)
                                           : json(e.stringValue);
  }
  EXPECT_EQ(dump["settings"], expected);
  // Comparing the dump with the store would also pass if the run had lost the seeded value in
  // both, so it is checked by itself.
  EXPECT_EQ(dump["settings"]["CoinsAmount"], 42);
  EXPECT_EQ(dump["log"]["error"], 0);
  // Nothing was drawn: the null renderer's frame costs nothing.
  EXPECT_EQ(dump["render"], (json{{"drawCalls", 0},
                                  {"shadowDrawCalls", 0},
                                  {"uiDrawCalls", 0},
                                  {"triangles", 0},
                                  {"stateChanges", 0}}));
}

// Half a second comes to 30 frames, since a headless frame advances the game by 1/60 s: 0.5 * 60 =
// 30.
TEST_F(CommandLineRunTest, SecondsLimitRunsThatMuchTime) {
  RunResult run = Start("--headless --seconds 0.5 --data-dir '" + Path("data") +
                        "' --dump-state '" + Path("state.json") + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream in(Path("state.json"));
  EXPECT_EQ(json::parse(in)["frame"], 30);
}

// Each case must end with exit code 2 and exactly the given text on stderr, and must leave no
// state dump.
TEST_F(CommandLineRunTest, BadInputFailsWithOneLineBeforeAnythingRuns) {
  struct Case {
    std::string args;
    std::string error;
  };
  // The first line is valid and the second is not, so the error has to carry line number 2.
  const std::string script = Write("bad.script", "frame 1 key down Space\nframe 2 jump Gas\n");
  // This script parses, but its object is not in the scene. It is still refused before the run,
  // although the click is not due until frame 3.
  const std::string missing = Write("missing.script", "frame 3 click NoSuchButton\n");
  // 1e39 is written like a number but exceeds the largest float, about 3.4e38, so it is refused as
  // a duration.
  const std::string hold = Write("hold.script", "frame 2 hold 1e39 Gas\n");
  const Case cases[] = {
      {"--input-script '" + script + "'", "skyramp: " + script + ":2: unknown action 'jump'\n"},
      {"--input-script '" + missing + "'",
       "skyramp: " + missing + ":1: no object 'NoSuchButton' in scene 'Main'\n"},
      {"--input-script '" + Path("none.script") + "'",
       "skyramp: " + Path("none.script") + ": cannot open the input script\n"},
      // Every number option words its refusal the same way.
      {"--frames -1", "skyramp: --frames: must be a whole number from 0 to 2147483647, got '-1'\n"},
      {"--frames 0x10",
       "skyramp: --frames: must be a whole number from 0 to 2147483647, got '0x10'\n"},
      {"--frames 1e400",
       "skyramp: --frames: must be a whole number from 0 to 2147483647, got '1e400'\n"},
      {"--frames 99999999999",
       "skyramp: --frames: must be a whole number from 0 to 2147483647, got '99999999999'\n"},
      {"--seconds soon", "skyramp: --seconds: must be a number from 0 to 1000000000, got 'soon'\n"},
      {"--seed -1", "skyramp: --seed: must be a whole number from 0 to 4294967295, got '-1'\n"},
      {"--seed 4294967296",
       "skyramp: --seed: must be a whole number from 0 to 4294967295, got '4294967296'\n"},
      {"--log-level loud", "skyramp: unknown log level 'loud' (debug, info, warning, error)\n"},
      {"--assets '" + Path("nowhere") + "'",
       "skyramp: " + Path("nowhere") + ": --assets is not a folder\n"},
      // Numbers must be finite and bounded: a run limited by them ends.
      {"--seconds nan", "skyramp: --seconds: must be a number from 0 to 1000000000, got 'nan'\n"},
      {"--seconds inf", "skyramp: --seconds: must be a number from 0 to 1000000000, got 'inf'\n"},
      {"--seconds 1e39", "skyramp: --seconds: must be a number from 0 to 1000000000, got '1e39'\n"},
      {"--seconds 1e400",
       "skyramp: --seconds: must be a number from 0 to 1000000000, got '1e400'\n"},
      // What came from outside is shown escaped and cut, never as raw bytes.
      {"--log-level \"$(printf '\\033[2J\\007')\"",
       "skyramp: unknown log level '\\x1b[2J\\x07' (debug, info, warning, error)\n"},
      {"--seed " + std::string(300, '7'),
       "skyramp: --seed: must be a whole number from 0 to 4294967295, got '" +
           std::string(200, '7') + "...' (300 bytes)\n"},
      {"--record '" + Path("r.script") + "' --autoplay",
       "skyramp: --record cannot record an --autoplay run (the built-in player's moves are not "
       "input); to see the run again, repeat --autoplay with the same --seed\n"},
      {"--input-script '" + hold + "'",
       "skyramp: " + hold + ":1: 'hold' needs a duration in seconds, then a UI object\n"},
      // A folder is no file to read or write.
      {"--input-script '" + dir_.string() + "'",
       "skyramp: " + dir_.string() + ": the input script is a folder, not a file\n"},
      {"--screenshot '" + dir_.string() + "'",
       "skyramp: " + dir_.string() + ": --screenshot is a folder, not a file\n"},
  };
  for (const Case& c : cases) {
    // A case that tests --frames brings its own value, so the default of 5 is left out and the
    // option appears once. rfind with position 0 matches at the start of the text only.
    const bool ownFrames = c.args.rfind("--frames", 0) == 0;
    // Each run is asked for a state dump, so a missing state.json shows that the run was refused
    // before it could finish.
    RunResult run =
        Start(std::string("--headless ") + (ownFrames ? "" : "--frames 5 ") + "--data-dir '" +
              Path("data") + "' --dump-state '" + Path("state.json") + "' " + c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args << run;
    EXPECT_EQ(run.err, c.error);
    EXPECT_FALSE(fs::exists(Path("state.json"))) << "nothing may run: " << c.args;
  }
  // This case stands outside the table because the table's command already passes a --dump-state
  // of its own.
  const RunResult dumpToFolder = Start("--headless --frames 5 --data-dir '" + Path("data") +
                                       "' --dump-state '" + dir_.string() + "'");
  EXPECT_EQ(dumpToFolder.exitCode, 2);
  EXPECT_EQ(dumpToFolder.err,
            "skyramp: " + dir_.string() + ": --dump-state is a folder, not a file\n");
  // An output that cannot land is refused before the run, not found out after it.
  for (const char* option : {"--screenshot", "--dump-state", "--record"}) {
    // The parent folder is never created, so no file can be written at this path.
    const std::string nowhere = Path("nowhere") + "/out";
    // The runs here get a data folder of their own that nothing has created. Its absence
    // afterwards shows that the program stopped before it even opened the settings store.
    const RunResult run = Start("--headless --frames 5 --data-dir '" + Path("data_out") + "' " +
                                option + " '" + nowhere + "'");
    EXPECT_EQ(run.exitCode, 2) << run;
    EXPECT_EQ(run.err, "skyramp: " + nowhere + ": " + option + ": the folder '" + Path("nowhere") +
                           "' does not exist\n");
    EXPECT_FALSE(fs::exists(Path("data_out"))) << "nothing may run: " << option;
  }
}

// A leading zero must not switch to octal: 08 would be invalid there, 010 would mean 8 and 0100
// would mean 64. The runs must give 8, 10 and 100.
TEST_F(CommandLineRunTest, NumbersAreDecimalWithLeadingZeros) {
  const RunResult run =
      Start("--headless --frames 08 --seed 010 --data-dir '" + Path("data") + "' --record '" +
            Path("run.script") + "' --dump-state '" + Path("state.json") + "' --log-level warning");
  ASSERT_EQ(run.exitCode, 0) << run;
  std::ifstream in(Path("state.json"));
  EXPECT_EQ(json::parse(in)["frame"], 8);
  // The recorded script shows which seed was understood. The line breaks on both sides keep a
  // longer number such as 100 from matching.
  EXPECT_NE(Read(Path("run.script")).find("\nseed 10\n"), std::string::npos)
      << Read(Path("run.script"));
  const RunResult hundred = Start("--headless --frames 0100 --data-dir '" + Path("data") +
                                  "' --dump-state '" + Path("state.json") + "'");
  ASSERT_EQ(hundred.exitCode, 0) << hundred;
  std::ifstream again(Path("state.json"));
  EXPECT_EQ(json::parse(again)["frame"], 100);
}

// Asks for the longest time the option allows, so that within the test it is the signal that ends
// the run. Exit code 0 and a readable dump show that the program left through its normal end.
TEST_F(CommandLineRunTest, SigtermAndSigintEndAHeadlessRunWithItsFilesWritten) {
  for (const char* signal : {"TERM", "INT"}) {
    const std::string data = Path(std::string("data_") + signal);
    const std::string dump = Path(std::string("state_") + signal + ".json");
    // The store is made after the signals are caught: from then on the run takes them.
    const RunResult run = skyramp_test::RunShell(
        "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null '" + std::string(SKYRAMP_BINARY) +
            "' --headless --seconds 1000000000 --log-level warning --data-dir '" + data +
            "' --dump-state '" + dump + "' & pid=$!; until [ -e '" + data +
            "/settings.sqlite' ]; do sleep 0.05; done; kill -" + signal + " $pid; wait $pid",
        dir_);
    EXPECT_EQ(run.exitCode, 0) << signal << run;
    EXPECT_EQ(run.err, "") << signal;
    std::ifstream in(dump);
    // The stream is tested first because parsing a missing file would throw instead of reporting
    // the signal and the run.
    EXPECT_TRUE(in && json::parse(in).contains("frame")) << signal << run;
  }
}

TEST_F(CommandLineRunTest, WithNoDisplayAWindowRunSaysToUseHeadless) {
  // Without the fix, the run would play in a window no one sees: a few frames keep it short.
  const RunResult run = Start("--frames 30 --data-dir '" + Path("data") + "'",
                              "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY");
  // Exit code 1 means that the surroundings failed the run; refused arguments and scripts give 2.
  EXPECT_EQ(run.exitCode, 1) << run;
  EXPECT_EQ(run.err,
            "skyramp: no display to open a window on (DISPLAY and WAYLAND_DISPLAY reach none); "
            "use --headless\n");
}

TEST_F(CommandLineRunTest, AScreenshotOntoAFullDiskIsOneErrorLineAndLeavesNoFile) {
  // A file-size limit (64 KB, in blocks of 512 bytes) stands in for a full disk: writes past it
  // fail (EFBIG) once the signal it
  // sends is ignored. The store and the dump fit in it; the picture does not.
  const std::string shot = Path("shot.png");
  // An earlier picture is put in place so that the test can tell a failed write from one that
  // damages or removes the old file.
  std::ofstream(shot) << "old picture";
  // An ignored signal stays ignored across exec, so the program sees a failed write instead of
  // being killed by XFSZ. The limit also carries over: 128 * 512 = 65536 bytes. Because exec
  // replaces the shell, the exit code is the program's own.
  const RunResult run = skyramp_test::RunShell(
      "trap '' XFSZ; ulimit -f 128; SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null exec '" +
          std::string(SKYRAMP_BINARY) + "' --headless --frames 2 --log-level warning --data-dir '" +
          Path("data") + "' --screenshot '" + shot + "'",
      dir_);
  // A machine without a usable graphics context also gives exit code 1, the very code this test
  // expects, so the message has to tell the two apart.
  if (run.exitCode == 1 && run.err.find("cannot open a window") != std::string::npos)
    GTEST_SKIP() << "no GL ES 3 context can be created here: " << run.err;
  EXPECT_EQ(run.exitCode, 1) << run;
  EXPECT_EQ(run.err, "[error] Screenshot: " + shot + ": cannot write PNG (File too large)\n");
  EXPECT_EQ(Read(shot), "old picture") << "the old file stays whole";
  // The folder is searched for a name containing the temporary picture's, so a leftover is found
  // whatever follows that part.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".shot.png.tmp"), std::string::npos)
        << "a temporary file was left: " << entry.path();
}

TEST_F(CommandLineRunTest, AScriptKeyWhoseControlIsHiddenWarnsWithItsLine) {
  // The parachute button shows only in flight; at the start the key reaches no control.
  const std::string script = Write("early.script", "# the key, too early\nframe 2 key tap P\n");
  const RunResult run = Start("--headless --frames 5 --data-dir '" + Path("data") +
                              "' --input-script '" + script + "' --log-level warning");
  // A key that reaches no control is a warning and the run goes on, whereas a UI action on a
  // hidden object ends the run with exit code 2.
  EXPECT_EQ(run.exitCode, 0) << run;
  EXPECT_EQ(run.err, "[warning] " + script +
                         ":2: the key P has no control on screen at this frame (it reaches the "
                         "game alone)\n");
}

// A player's run shows warnings and errors only; the rivals' line is still written at info.
TEST_F(CommandLineRunTest, APlayersRunLogsAtWarningUnlessAskedForMore) {
  // The quote around the data folder is left open on purpose: the calls below finish it with 1' or
  // 2', giving each run a fresh folder. The second run therefore does not start from progress
  // stored by the first.
  const std::string run = "--headless --autoplay --seed 3 --data-dir '" + Path("data");
  const RunResult quiet = Start(run + "1'");
  ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.err.find("[info]"), std::string::npos) << quiet.err;
  const RunResult told = Start(run + "2' --log-level info");
  ASSERT_EQ(told.exitCode, 0) << told.err;
  EXPECT_NE(told.err.find("[info] Enter in Ai Fly is :: \n"), std::string::npos) << told.err;
}

TEST_F(CommandLineRunTest, StateDumpReplacesSettingsTextThatIsNotUtf8) {
  {
    auto store = sky::SettingsStore::OpenFolder(Path("data"));
    // None of these bytes is valid UTF-8 where it stands: ff never occurs in it, while e9 and c3
    // begin longer sequences that are cut off by the end of the text. JSON text has to be Unicode,
    // so the dump cannot carry them as they are.
    store->SetString("Name\xff", "caf\xe9");
    store->SetInt("Level\xc3", 3);
  }
  RunResult run = Start("--headless --frames 2 --data-dir '" + Path("data") + "' --dump-state '" +
                        Path("state.json") + "' --log-level warning");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream in(Path("state.json"));
  const json settings = json::parse(in)["settings"];
  // The bytes ef bf bd are U+FFFD, the replacement character. Keys and values are both repaired,
  // one character for each bad byte here, and the readable part is kept.
  EXPECT_EQ(settings["Name\xef\xbf\xbd"], "caf\xef\xbf\xbd");
  EXPECT_EQ(settings["Level\xef\xbf\xbd"], 3);
}

// Unlike a script with an unknown action or object, this one can be refused only while the game
// runs, because whether the button shows depends on the frame. The run therefore starts, stops at
// frame 2 and still writes its dump, and the click due on frame 3 is not reached.
TEST_F(CommandLineRunTest, AnActionTheSceneCannotTakeEndsTheRunWithExitCode2) {
  // The gas button is hidden until the start button is clicked.
  const std::string script =
      Write("early.script", "frame 2 hold 1 Gas\nframe 3 click Tap To Start\n");
  RunResult run =
      Start("--headless --frames 20 --data-dir '" + Path("data") + "' --input-script '" + script +
            "' --dump-state '" + Path("state.json") + "' --log-level warning");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "skyramp: " + script + ":1: 'Gas' is not shown at this frame\n");
  std::ifstream in(Path("state.json"));
  EXPECT_EQ(json::parse(in)["frame"], 2) << "the run stops at the frame of the action";
}

TEST_F(CommandLineRunTest, HelpListsTheOptionsAndAnUnknownOptionIsOneErrorLine) {
  const RunResult help = Start("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* word : {"--headless", "--frames", "--seed", "validate", "bake"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;

  // The three cases are an unknown option, a bad value and a stray word.
  for (const char* args : {"--headless --frobnicate", "--frames many", "--headless extra"}) {
    const RunResult run = Start(args);
    EXPECT_EQ(run.exitCode, 2) << args;
    // The message must begin with the program's name and contain a single line break, which keeps
    // it to one line without fixing its wording.
    EXPECT_EQ(run.err.rfind("skyramp: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "") << args;
  }
}

TEST_F(CommandLineRunTest, HeadlessScreenshotDrawsOffscreen) {
  RunResult run = Start("--headless --frames 2 --data-dir '" + Path("data") + "' --screenshot '" +
                        Path("shot.png") + "' --dump-state '" + Path("state.json") + "'");
  // Drawing needs a real graphics context even when headless, so a machine that cannot create one
  // skips the test instead of failing it.
  if (run.exitCode == 1 && run.err.find("cannot open a window") != std::string::npos)
    GTEST_SKIP() << "no GL ES 3 context can be created here: " << run.err;
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream png(Path("shot.png"), std::ios::binary);
  // A PNG file starts with the byte 89 (hex) followed by the letters PNG, so the comparison skips
  // the first byte. The zeros make a missing or short file compare unequal.
  char magic[4] = {};
  png.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  // The dump counts the drawn frame.
  std::ifstream in(Path("state.json"));
  json render = json::parse(in)["render"];
  EXPECT_GT(render["drawCalls"], 0);
  // Draw calls have a ceiling as well as a floor: a change that takes this frame above 40 fails
  // here.
  EXPECT_LE(render["drawCalls"], 40);
  EXPECT_GT(render["shadowDrawCalls"], 0);
  EXPECT_GT(render["uiDrawCalls"], 0);
  EXPECT_GT(render["triangles"], 0);
  EXPECT_GT(render["stateChanges"], 0);
}

// Runs without --headless. The first half checks the log line about the first frame; the second
// makes the window fail to open and compares the stored progress before and after.
TEST_F(CommandLineRunTest, AWindowRunTellsItsFirstFrameAndOneWithoutAWindowKeepsTheProgress) {
  const std::string data = " --data-dir '" + Path("data") + "'";
  const RunResult shown = Start("--frames 3 --log-level info" + data);
  if (shown.exitCode == 1 && shown.err.find("cannot open a window") != std::string::npos)
    GTEST_SKIP() << "no GL ES 3 context can be created here: " << shown.err;
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  const std::string line = "[info] First frame on screen after ";
  const std::size_t at = shown.err.find(line);
  ASSERT_NE(at, std::string::npos) << shown.err;
  // Searching again from one character past the first match finds a second copy of the line if
  // there is one.
  EXPECT_EQ(shown.err.find(line, at + 1), std::string::npos) << "said once\n" << shown.err;
  // The elapsed time must follow the text directly. The cast is needed because isdigit is
  // undefined for negative char values.
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(shown.err[at + line.size()]))) << shown.err;

  // The scene is built while the window opens; with no window it never starts, so the run
  // leaves the stored progress as it was.
  const auto stored = [&] {
    // The store is opened anew on each call, so the values come from the folder and not from an
    // earlier copy. A key that is not there reads as -1.
    auto store = sky::SettingsStore::OpenFolder(Path("data"));
    return std::pair{store->GetInt("GameLaunchCount", -1), store->GetInt("CoinsAmount", -1)};
  };
  // Sets a known amount of coins first, so that a run which wrongly started the game has something
  // to change.
  sky::SettingsStore::OpenFolder(Path("data"))->SetInt("CoinsAmount", 42);
  const auto before = stored();
  // A driver name that SDL does not know makes opening the window fail on any machine.
  const RunResult failed = Start("--frames 3" + data, "SDL_VIDEODRIVER=no-such-driver");
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.err.find("cannot open a window"), std::string::npos) << failed.err;
  EXPECT_EQ(stored(), before);
}

TEST(LastResortTest, AnExceptionNothingCaughtIsOneErrorLineAndExitCode1) {
  ::testing::internal::CaptureStderr();
  // A standard exception adds its own text to the line. The thrown 7 has no text to show, so its
  // line ends after "unexpected error", and a normal return value such as 3 passes through
  // unchanged.
  EXPECT_EQ(skyramp::ExitCodeOf([]() -> int { throw std::runtime_error("disk on fire"); }), 1);
  EXPECT_EQ(skyramp::ExitCodeOf([]() -> int { throw 7; }), 1);
  EXPECT_EQ(skyramp::ExitCodeOf([] { return 3; }), 3);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "skyramp: unexpected error: disk on fire\nskyramp: unexpected error\n");
}

}  // namespace
