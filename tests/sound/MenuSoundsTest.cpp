// The Main scene's sound around the menus: the engines keep quiet under the music until a level
// is in play, and every button clicks, also the ones that pause and resume the game.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/assets/JsonAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "framework/GameManagerBase.h"
#include "sound/EngineSound.h"

namespace {

// Runs the real Main scene in a new engine for each test. Settings and game events are
// process-wide, so they are reset on both sides of a test to keep stored mutes and old handlers
// from leaking into the next.
struct MenuSounds : ::testing::Test {
  sky::Engine engine;
  void SetUp() override {
    sky::Log::SetConsoleEnabled(false);
    sky::SettingsStore::ResetCurrent();
    // Cleared before the load, so that handlers added by the scene's own components are kept.
    GameManagerBase::ResetEvents();
    sky::InstallJsonAssets(engine);
    engine.System<sky::Input>().SetScreen(540, 960, 400);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    engine.RunFrames(3, 1.0f / 60);
  }
  void TearDown() override {
    GameManagerBase::ResetEvents();
    sky::SettingsStore::ResetCurrent();
  }
  // Presses the button through its component, without pointer input. ASSERT_TRUE returns from this
  // helper alone: a missing button fails the test, but the caller's next lines still run.
  void Click(const std::string& name) {
    sky::SceneObject* button = engine.FindObject(name);
    ASSERT_TRUE(button) << name;
    button->GetComponent<sky::Button>()->Click();
  }
  sky::AudioSource& Interface() {
    return *engine.FindObject("SFXUIAudioSource")->GetComponent<sky::AudioSource>();
  }
};

TEST_F(MenuSounds, EnginesStaySilentUntilALevelIsInPlay) {
  // Two seconds of menu time, so an engine that fades in late is caught too.
  engine.RunFrames(120, 1.0f / 60);
  const auto engines = engine.FindAll<EngineSound>();
  ASSERT_EQ(engines.size(), 3u);  // the player and two rivals
  for (EngineSound* note : engines) {
    EXPECT_EQ(note->source->volume, 0) << note->Object().Parent()->Name();
    EXPECT_FALSE(note->source->IsPlaying()) << note->Object().Parent()->Name();
  }
  Click("Tap To Start");
  engine.RunFrames(30, 1.0f / 60);
  sky::SceneObject* player = engine.FindObject("PlayerCar");
  ASSERT_TRUE(player);
  const auto* mine = player->GetComponentInChildren<EngineSound>();
  EXPECT_GT(mine->source->volume, 0);
  EXPECT_TRUE(mine->source->IsPlaying());
}

TEST_F(MenuSounds, PauseAndResumeClickLikeEveryOtherButton) {
  Click("Tap To Start");
  engine.RunFrames(60, 1.0f / 60);
  // The start button's click must have run out, or the check after pausing could pass on the old
  // sound.
  ASSERT_FALSE(Interface().IsPlaying());
  Click("Pause Button");
  engine.RunFrames(1, 1.0f / 60);
  EXPECT_TRUE(Interface().IsPlaying()) << "no click when pausing";
  // The pause click has to finish as well before the resume click can be told apart from it.
  engine.RunFrames(60, 1.0f / 60);
  ASSERT_FALSE(Interface().IsPlaying());
  Click("Resume Button");
  engine.RunFrames(1, 1.0f / 60);
  EXPECT_TRUE(Interface().IsPlaying()) << "no click when resuming";
}

// The scene file: every button but the held ones plays the click before anything else it does.
TEST(MenuSoundsScene, EveryButtonClicksFirst) {
  // Reads the authored file directly, with no engine, so buttons that a running scene keeps hidden
  // are covered too.
  std::ifstream in(std::string(SKYRAMP_SOURCE_DIR) + "/assets/scenes/Main.json");
  ASSERT_TRUE(in);
  const nlohmann::json scene = nlohmann::json::parse(in);
  const std::set<std::string> held = {"Gas", "Input"};
  int buttons = 0;
  for (const auto& object : scene["objects"]) {
    for (const auto& c : object["components"]) {
      if (c["type"] != "Button" && c["type"] != "ExtendedButton") continue;
      const std::string name = object["name"];
      if (held.count(name)) continue;
      ++buttons;
      // A button without an OnClick field yields an empty array here, which the next check reports
      // by name.
      const auto& clicks = c["fields"].value("OnClick", nlohmann::json::array());
      ASSERT_FALSE(clicks.empty()) << name;
      EXPECT_EQ(clicks[0].value("method", ""), "PlayUIClickSound") << name;
    }
  }
  // Guards against an empty pass: if the type names or layout changed and no button matched, the
  // loop would check nothing.
  EXPECT_GT(buttons, 20);
}

}  // namespace
