/*
 * Tests the debug tools on top of the framework's managers: a panel of game-loop buttons, an FPS
 * toggle, an overlay showing the frame rate, and an error simulated at intervals. The fixture
 * switches the config's debug flags on and builds the managers and the panel; a test then changes
 * the game state, a flag or a button, and usually runs a frame before it looks at which objects
 * are active. Steps and simulations are judged by the recorded events and the flow's state, the
 * repeated error by counting log lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "framework/ExtendedButton.h"
#include "framework/FPSManager.h"
#include "framework/Fps.h"
#include "framework/GameLoopDebugButton.h"
#include "framework/GameLoopDebugButtonManager.h"
#include "framework/TestingButtons.h"
#include "tests/framework/FrameworkScene.h"

namespace {

using framework_test::FrameworkScene;

class DebugToolsTest : public FrameworkScene {
 protected:
  void SetUp() override {
    // The base SetUp creates config, so it has to come first. The flags are set before anything is
    // built, so the components find them on from the start.
    FrameworkScene::SetUp();
    config->Debug.m_DebugMode = true;
    config->Debug.m_ShowGameLoopButtons = true;
    config->Debug.m_ShowFPSCounter = true;
    BuildScene();
    BuildPanel();
  }
  void TearDown() override {
    // The time scale is static and outlives the engine; without this, the 0.5 set by the overlay
    // test would carry over into later tests.
    sky::Time::SetTimeScale(1);
    FrameworkScene::TearDown();
  }

  // The game-loop panel as its template holds it: switch and hide buttons, a row of steps.
  void BuildPanel() {
    // Batched like one scene load, so that the references assigned below are in place before the
    // components' creation moments run.
    engine.BeginBatch();
    auto& root = engine.CreateObject("GameLoopButtons");
    switchButton = engine.CreateObject("DEBUG", &root).AddComponent<sky::Button>();
    hideButton = engine.CreateObject("HIDE", &root).AddComponent<sky::Button>();
    row = &engine.CreateObject("Buttons", &root);
    auto& stepObject = engine.CreateObject("FailedWithRevive", row);
    step = stepObject.AddComponent<ExtendedButton>();
    auto* loop = stepObject.AddComponent<GameLoopDebugButton>();
    loop->m_Type = eGameLoopDebugType::FailedWithRevive;
    loop->m_Button = step;
    panel = root.AddComponent<GameLoopDebugButtonManager>();
    panel->SwitchButtonsState = switchButton;
    panel->HideButton = hideButton;
    panel->ButtonsParent = row;
    engine.EndBatch();
  }
  // Leaves out the row of steps, which opens and closes separately and is checked on its own.
  bool PanelShown() const {
    return switchButton->Object().IsActiveSelf() && hideButton->Object().IsActiveSelf();
  }

  sky::Button* switchButton = nullptr;
  sky::Button* hideButton = nullptr;
  sky::SceneObject* row = nullptr;
  ExtendedButton* step = nullptr;
  GameLoopDebugButtonManager* panel = nullptr;
};

TEST_F(DebugToolsTest, ThePanelShowsOnlyWhileTheLevelIsIdleOrPlaying) {
  // The states run one after another in the same engine. The closing Playing entry shows that the
  // panel comes back after being hidden.
  const std::vector<std::pair<eGameState, bool>> cases = {
      {eGameState::Idle, true},         {eGameState::Playing, true},
      {eGameState::Paused, false},      {eGameState::GamePreOver, false},
      {eGameState::GameOver, false},    {eGameState::Finished, false},
      {eGameState::IsReloading, false}, {eGameState::Playing, true}};
  for (const auto& [state, shown] : cases) {
    // Written straight into the flow, so the panel has to notice the state during the frame
    // without any event. The row was never switched on and must stay closed in every state.
    flow->GameState = state;
    engine.RunFrame(0.02f);
    EXPECT_EQ(PanelShown(), shown) << static_cast<int>(state);
    EXPECT_FALSE(row->IsActiveSelf());
  }
}

TEST_F(DebugToolsTest, TheSwitchShowsAndHidesTheStepsTheHideButtonRemovesAll) {
  engine.RunFrame(0.02f);
  switchButton->Click();
  engine.RunFrame(0.02f);
  EXPECT_TRUE(row->IsActiveSelf());
  switchButton->Click();
  engine.RunFrame(0.02f);
  EXPECT_FALSE(row->IsActiveSelf());
  switchButton->Click();
  engine.RunFrame(0.02f);
  // The row is open at this point, so hiding has to take it down along with both buttons. The
  // config flag changes within the click itself, while the objects are checked after the next
  // frame.
  hideButton->Click();
  EXPECT_FALSE(config->Debug.m_ShowGameLoopButtons);
  engine.RunFrame(0.02f);
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(row->IsActiveSelf());
}

TEST_F(DebugToolsTest, AStepRunsWhenTheFingerGoesDown) {
  // Starting from 0 shows that the 1 expected below comes from the step.
  ASSERT_EQ(flow->MaxContinueAmount, 0);
  flow->StartGame();
  switchButton->Click();
  engine.RunFrame(0.02f);
  ASSERT_TRUE(row->IsActiveSelf());
  // Drops the events raised by StartGame, so only those of the step are compared.
  recorder->Take();
  // No release follows, so the effect must come from the press and not from a completed click.
  step->OnPointerDown({});
  EXPECT_EQ(flow->MaxContinueAmount, 1);
  EXPECT_EQ(flow->GameState, eGameState::GamePreOver);
  EXPECT_EQ(recorder->Take(), (std::vector<std::string>{"LevelFailed"}));
}

TEST_F(DebugToolsTest, AReleaseBuildHidesThePanelAndIgnoresEverySimulation) {
  sky::Engine::SetDevelopmentBuild(false);
  engine.RunFrame(0.02f);
  EXPECT_FALSE(PanelShown());
  flow->StartGame();
  recorder->Take();
  // Called directly on the button, so the closed row does not block it; the step itself has to do
  // nothing in a release build.
  step->OnPointerDown({});
  auto* testing = engine.CreateObject("Testing").AddComponent<TestingButtons>();
  testing->SimulateLevelCompleted();
  EXPECT_TRUE(recorder->Take().empty());
  EXPECT_EQ(flow->GameState, eGameState::Playing);
}

TEST_F(DebugToolsTest, TheCounterDisplayIsForcedOffWhenTheCounterIsNotShown) {
  engine.BeginBatch();
  auto& root = engine.CreateObject("FPSCounter");
  auto* toggle = engine.CreateObject("FPS", &root).AddComponent<sky::Button>();
  auto& display = engine.CreateObject("FPSDisplay", &root);
  auto* manager = root.AddComponent<FPSManager>();
  manager->ToggleButton = toggle;
  manager->FPSObject = &display;
  engine.EndBatch();
  engine.RunFrame(0.02f);
  // The display starts out active: the first click hides it and the second brings it back, both
  // without a frame in between.
  toggle->Click();
  EXPECT_FALSE(display.IsActiveSelf());
  toggle->Click();
  EXPECT_TRUE(display.IsActiveSelf());
  // The display is on here, so its going off below is the work of the flag and not of the toggle.
  config->Debug.m_ShowFPSCounter = false;
  engine.RunFrame(0.02f);
  EXPECT_FALSE(toggle->Object().IsActiveSelf());
  EXPECT_FALSE(display.IsActiveSelf());
}

TEST_F(DebugToolsTest, TheOverlayShowsTheRateOrPause) {
  auto* fps = engine.CreateObject("FPSDisplay").AddComponent<Fps>();
  engine.RunFrames(40, 1 / 60.0f);
  EXPECT_EQ(fps->label, "FPS :60");
  EXPECT_EQ(fps->style.fontSize, 38);
  sky::Time::SetTimeScale(0.5f);
  // Twice the frames at half the scale cover the same scaled time as before: 80 / 60 * 0.5 is 40 /
  // 60, about 0.67 s. A scale of 0.5 already reads as Pause; it need not be 0.
  engine.RunFrames(80, 1 / 60.0f);
  EXPECT_EQ(fps->label, "Pause");
  const auto pass = sky::Overlay::CollectPass(engine);
  ASSERT_EQ(pass.size(), 1u);
  EXPECT_EQ(pass[0].text, "Pause");
  // At the left edge, half way down the screen.
  const float middle = static_cast<float>(sky::Input::Current().ScreenHeight()) / 2;
  EXPECT_EQ(pass[0].rect, (sky::OverlayRect{5, middle - 23, 170, 46}));
  EXPECT_EQ(pass[0].depth, 2);
  // Halves go to the even neighbour: 60.5 gives 60, while 61.5 gives 62.
  for (const auto& [rate, text] : std::vector<std::pair<float, std::string>>{
           {59.7f, "FPS :60"}, {60.5f, "FPS :60"}, {61.5f, "FPS :62"}, {0.4f, "FPS :0"}})
    EXPECT_EQ(Fps::FormatRate(rate), text) << rate;
}

TEST_F(DebugToolsTest, TheSimulatedNonFatalErrorComesOnTheFirstTickThenEvery61st) {
  auto* testing = engine.CreateObject("Testing").AddComponent<TestingButtons>();
  engine.RunFrame(0.02f);
  testing->SimulateNonFatal();
  EXPECT_TRUE(log.Contains("SimulateNonFatal()"));
  const std::string error =
      "TestingButtons.OnTick on 'Testing' failed: test exception please ignore";
  // Tick 1 logs the error, ticks 2 to 61 are silent and tick 62 logs it again, so the two are 61
  // ticks apart.
  engine.RunFrame(0.02f);
  EXPECT_EQ(log.CountOf(error), 1u);
  engine.RunFrames(60, 0.02f);
  EXPECT_EQ(log.CountOf(error), 1u);
  engine.RunFrame(0.02f);
  EXPECT_EQ(log.CountOf(error), 2u);
  testing->StopSimulateNonFatal();
  // 70 frames are more than one full interval of 61, so a simulation still running would have
  // logged a third error.
  engine.RunFrames(70, 0.02f);
  EXPECT_EQ(log.CountOf(error), 2u);
}

}  // namespace
