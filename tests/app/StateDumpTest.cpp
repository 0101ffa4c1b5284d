/*
 * Checks the JSON picture of an engine: which keys it holds, how settings and screen controls are
 * written, and what happens when a section or the output file fails. Build() gathers the built-in
 * keys and the registered sections into one object, and Write() puts a dump in a file. The
 * settings store and the section list outlive a single test, so tests that fill the store reset it
 * first and last, and sections registered inside a test are dropped once the dump is built.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/StateDump.h"
#include "engine/assets/Json.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiTestScene.h"

namespace skyramp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Declared at namespace scope rather than through Register(), so ResetSections() leaves it in
// place.
SKYRAMP_STATE_SECTION("standingProbe", [](const sky::Engine& e) { return json(e.ObjectCount()); });

// Builds the expected settings from the store itself, keeping each entry's stored type; whatever
// is neither Int nor Float is taken as a string.
json SettingsOf(const sky::SettingsStore& store) {
  json out = json::object();
  for (const auto& e : store.Entries()) {
    using T = sky::SettingsStore::Entry::Type;
    out[e.key] = e.type == T::Int     ? json(e.intValue)
                 : e.type == T::Float ? json(e.floatValue)
                                      : json(e.stringValue);
  }
  return out;
}

TEST(StateDumpTest, DocumentedKeysAndSettingsAsStoredAndRegisteredSections) {
  sky::SettingsStore::ResetCurrent();
  auto& store = sky::SettingsStore::Current();
  store.SetInt("HighScore", 120);
  store.SetFloat("Volume", 0.25f);
  store.SetString("Name", "ace \"quoted\"");
  sky::Engine engine;
  // An empty scene: it gives the dump a scene name and creates no objects, which is why
  // standingProbe is 0 below.
  engine.RegisterScene("Fixture", [](sky::Engine&) {});
  ASSERT_TRUE(engine.LoadSceneNow("Fixture"));
  engine.RunFrames(3, 0.5f);

  StateDump::Register("car", [](const sky::Engine&) { return json{{"state", "Ramp"}}; });
  // A section that throws must cost only its own value: it becomes null, one error is logged, and
  // the other keys are still written.
  StateDump::Register("broken", [](const sky::Engine&) -> json { throw std::runtime_error("x"); });
  // In place before Build(), which is the call that logs the failure.
  sky::LogCapture log;
  json dump = StateDump::Build(engine);
  StateDump::ResetSections();

  for (const char* key : {"scene", "frame", "time", "gameState", "currentLevel", "openedScreens",
                          "settings", "log", "car"})
    EXPECT_TRUE(dump.contains(key)) << key;
  EXPECT_EQ(dump["scene"], "Fixture");
  EXPECT_EQ(dump["frame"], 3);
  EXPECT_NEAR(dump["time"].get<double>(), 1.0, 1e-6);  // three frames capped at 1/3 s
  EXPECT_EQ(dump["settings"], SettingsOf(store));
  EXPECT_EQ(dump["settings"]["HighScore"], 120);
  EXPECT_EQ(dump["settings"]["Name"], "ace \"quoted\"");
  EXPECT_EQ(dump["car"]["state"], "Ramp");
  EXPECT_TRUE(dump["broken"].is_null());
  EXPECT_EQ(log.Texts(sky::LogLevel::Error),
            std::vector<std::string>{"State dump: section 'broken' failed: x"});
  EXPECT_FALSE(StateDump::Build(engine).contains("car"));
  EXPECT_EQ(StateDump::Build(engine)["standingProbe"], 0) << "standing sections survive a reset";
  sky::SettingsStore::ResetCurrent();
}

TEST(StateDumpTest, WriteReportsAnUnwritablePathAndWritesJson) {
  sky::Engine engine;
  auto failed = StateDump::Write("/nonexistent/dir/state.json", engine);
  ASSERT_FALSE(failed);
  // rfind with position 0 matches only at the very start, so the text after this prefix may vary.
  EXPECT_EQ(
      failed.Error().message.rfind("/nonexistent/dir/state.json: cannot write the state dump", 0),
      0u)
      << failed.Error().message;
  const std::string path = ::testing::TempDir() + "dump_roundtrip.json";
  auto written = StateDump::Write(path, engine);
  ASSERT_TRUE(written) << written.Error().message;
  std::ifstream in(path);
  EXPECT_EQ(json::parse(in)["frame"], 0);
}

// Where a pointer on the window must go: pixels from the top-left, on the screen's own scale;
// hidden controls are left out.
TEST(StateDumpTest, ScreenSectionPlacesShownControlsFromTheTopLeft) {
  uitest::UiScene ui;
  ui.input().SetScreen(540, 960, 96);  // half the reference resolution
  ui.ImageElement("Start", {540, 1700}, {400, 200}).AddComponent<sky::Button>();
  ui.ImageElement("Hidden", {540, 960}, {100, 100}).AddComponent<sky::Button>();
  ui.engine.FindObject("Hidden")->SetActive(false);
  ui.ImageElement("Stick", {300, 300}, {380, 380}).AddComponent<sky::Joystick>();
  ui.engine.RunFrame(0.016f);
  const json screen = StateDump::Build(ui.engine)["screen"];
  EXPECT_EQ(screen["width"], 540);
  EXPECT_EQ(screen["height"], 960);
  EXPECT_EQ(screen["dpi"], 96);
  // (540, 1700) halves to (270, 850), and 960 - 850 is 110 from the top; the stick's 300 halves to
  // 150, which gives 810. Sizes halve too, and x and y are the control's centre.
  EXPECT_EQ(screen["targets"],
            json::parse(R"([{"name": "Start", "x": 270, "y": 110, "width": 200, "height": 100},
                            {"name": "Stick", "x": 150, "y": 810, "width": 190, "height": 190,
                             "axes": [0, 0]}])"));
}

// Keys that differ only in bytes that are not UTF-8 would both be written as the same key.
TEST(StateDumpTest, SettingsKeysThatAreNotUtf8StayDistinct) {
  sky::SettingsStore::ResetCurrent();
  auto& store = sky::SettingsStore::Current();
  // Neither 0xC0 nor 0xFF can occur in UTF-8, so with those bytes replaced both keys would read
  // the same as the third one.
  store.SetInt("key\xc0", 1);
  store.SetInt("key\xff", 2);
  store.SetInt("key\xef\xbf\xbd", 3);  // the replacement character itself
  sky::Engine engine;
  const std::string path = ::testing::TempDir() + "dump_not_utf8.json";
  auto written = StateDump::Write(path, engine);
  ASSERT_TRUE(written.Ok()) << written.Error().message;
  std::ifstream in(path);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  sky::Json dump;
  ASSERT_TRUE(sky::json::Parse(text, dump).Ok()) << "no key twice";
  // 0xC0 sorts before 0xFF, so value 1 gets #2 and value 2 gets #3, while value 3 keeps the plain
  // key although it was stored last.
  EXPECT_EQ(dump["settings"],
            json::parse(R"({"key\ufffd": 3, "key\ufffd #2": 1, "key\ufffd #3": 2})"))
      << "UTF-8 keys keep their text, the rest follow in key order";
  sky::SettingsStore::ResetCurrent();
}

}  // namespace
}  // namespace skyramp
