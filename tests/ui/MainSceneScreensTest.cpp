// The screens as the Main scene authors them: registered and wired, the run started from the
// welcome screen, and every screen laid out legibly on a small and on a tall phone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/JsonAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRasterizer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameManagerBase.h"
#include "framework/MenuManagerBase.h"
#include "framework/MenuScreensRefs.h"
#include "framework/StorageManager.h"
#include "gameplay/PlayerController.h"
#include "tests/engine/render/OffscreenRenderer.h"
#include "ui/HUDManager.h"
#include "ui/Screen_Game.h"
#include "ui/Screen_LevelFailedwithRevive.h"
#include "ui/Screen_Settings.h"
#include "ui/Screen_Welcome.h"

namespace {

// The keys the registry files the screens under. The registry's size is compared with this list,
// so a screen added to the Main scene needs its key here too, which also brings it into the layout
// and screenshot tests.
const std::vector<std::string> kScreens = {"Screen_Welcome",       "Screen_MainMenu",
                                           "Screen_Game",          "Screen_Settings",
                                           "Screen_LevelComplete", "Screen_LevelCompleted",
                                           "Screen_LevelFailed",   "Screen_LevelFailedwithRevive"};

// Events and stored settings are shared by the whole process, so they are reset on both sides of
// each test. The scene is not loaded in SetUp: a test calls Load with the size it wants, or builds
// engines of its own.
struct MainSceneScreens : ::testing::Test {
  sky::Engine engine;
  sky::LogCapture log;
  void SetUp() override {
    sky::Log::SetConsoleEnabled(false);
    sky::SettingsStore::ResetCurrent();
    GameManagerBase::ResetEvents();
    sky::InstallJsonAssets(engine);
  }
  void TearDown() override {
    GameManagerBase::ResetEvents();
    sky::SettingsStore::ResetCurrent();
  }
  // The size is set before the scene loads, so that the first frames already lay the screens out
  // for it.
  void Load(int width, int height) {
    engine.System<sky::Input>().SetScreen(width, height, 400);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    engine.RunFrames(3, 1.0f / 60);
  }
  // Goes through the MenuManagerBase instance, so it can be used only once a scene with a menu
  // manager is loaded.
  MenuScreenBase* Screen(const std::string& key) {
    return MenuManagerBase::Instance()->MenuScreensRefs->Find(key);
  }
  // Shows only this screen, as it stands once its show animations are over.
  void ShowOnly(const std::string& key) {
    MenuManagerBase* menus = MenuManagerBase::Instance();
    menus->CloseAll();
    menus->OpenMenuScreen(key);
    engine.RunFrames(60, 1.0f / 60);
  }
};

TEST_F(MainSceneScreens, EveryScreenIsRegisteredAndWired) {
  Load(540, 960);
  for (const std::string& key : kScreens) EXPECT_TRUE(Screen(key)) << key;
  EXPECT_TRUE(log.Texts(sky::LogLevel::Error).empty());
  // Together with the lookups above, equal counts mean that the scene registers no screen beyond
  // the listed ones.
  EXPECT_EQ(MenuManagerBase::Instance()->MenuScreensRefs->ScreensList.size(), kScreens.size());

  auto* welcome = dynamic_cast<Screen_Welcome*>(Screen("Screen_Welcome"));
  EXPECT_TRUE(welcome->Object().IsActiveSelf());  // the only screen up at launch, and open
  // The opened list reports "Welcome", without the "Screen_" prefix that Find, OpenMenuScreen and
  // IsScreenOpened take.
  EXPECT_EQ(MenuManagerBase::Instance()->GetOpenedScreens(), std::vector<std::string>{"Welcome"});
  EXPECT_FALSE(welcome->HideOnReset);
  for (const std::string& key : kScreens) {
    if (key != "Screen_Welcome") {
      EXPECT_FALSE(Screen(key)->Object().IsActiveSelf()) << key;
    }
  }
  EXPECT_EQ(welcome->m_TapToStart->Object().Name(), "Tap To Start");
  EXPECT_EQ(dynamic_cast<Screen_Game*>(Screen("Screen_Game"))->m_HomeButton->Object().Name(),
            "Home");
  auto* revive =
      dynamic_cast<Screen_LevelFailedwithRevive*>(Screen("Screen_LevelFailedwithRevive"));
  EXPECT_TRUE(revive->m_RVCircle && revive->m_Revive && revive->m_NoThanks);
  auto* settings = dynamic_cast<Screen_Settings*>(Screen("Screen_Settings"));
  ASSERT_EQ(settings->m_Toggles.size(), 3u);
  EXPECT_TRUE(settings->m_CloseButton);
  // An assertion and not an expectation, because the next line follows the pointer.
  ASSERT_TRUE(HUDManager::Instance()->m_InputButton);
  EXPECT_EQ(HUDManager::Instance()->m_InputButton->Object().Name(), "Input");
}

TEST_F(MainSceneScreens, TapToStartOpensTheOverlayAndHandsTheRunToTheCar) {
  Load(540, 960);
  // The button is found by its object name and clicked directly, so this checks the wiring of the
  // scene and not whether a touch at that place would hit it.
  engine.FindObject("Tap To Start")->GetComponent<sky::Button>()->Click();
  engine.RunFrames(2, 1.0f / 60);
  MenuManagerBase* menus = MenuManagerBase::Instance();
  EXPECT_FALSE(menus->IsScreenOpened("Screen_Welcome"));
  EXPECT_TRUE(menus->IsScreenOpened("Screen_Game"));
  EXPECT_EQ(PlayerController::Instance()->State, CarState::Ramp);
  // The text is compared with its markup. Level 1 relies on the settings having been reset in
  // SetUp.
  EXPECT_EQ(engine.FindObject("LevelLabel")->GetComponent<sky::Label>()->text, "<b>Level 1</b>");
}

TEST_F(MainSceneScreens, VibrationButtonFlipsTheSettingAndSaysSo) {
  Load(540, 960);
  sky::SceneObject* button = engine.FindObject("VibrationButton");
  ASSERT_TRUE(button);
  sky::Label* caption = button->GetComponentInChildren<sky::Label>();
  const bool before = StorageManager::Instance()->GetIsVibrationOn();
  EXPECT_EQ(caption->text, std::string("<b>Vibration ") + (before ? "On" : "Off") + "</b>");
  // No frame runs between the click and the checks, so the caption must be rewritten during the
  // click. If it starts as "<b>Vibration On</b>", it has to read "<b>Vibration Off</b>" right
  // after.
  button->GetComponent<sky::Button>()->Click();
  EXPECT_EQ(StorageManager::Instance()->GetIsVibrationOn(), !before);
  EXPECT_EQ(caption->text, std::string("<b>Vibration ") + (before ? "Off" : "On") + "</b>");
}

// A label's text drawn at its font size must fit its rectangle, rectangles of one screen must
// not overlap, and everything must lie on the canvas, on both phones.
TEST_F(MainSceneScreens, EveryScreenFitsASmallAndATallPhone) {
  sky::TextRasterizer text;
  // Without a ready rasterizer no text could be measured, so the test stops here.
  ASSERT_TRUE(text.Ready());
  for (auto [width, height] : {std::pair{540, 960}, std::pair{1080, 2340}}) {
    // A fresh engine for each size keeps layout and menu state from carrying over. The fixture's
    // own engine loads no scene in this test.
    sky::Engine phone;
    sky::InstallJsonAssets(phone);
    phone.System<sky::Input>().SetScreen(width, height, 400);
    ASSERT_TRUE(phone.LoadSceneNow("Main"));
    phone.RunFrames(3, 1.0f / 60);
    for (const std::string& key : kScreens) {
      SCOPED_TRACE(key + " at " + std::to_string(width) + "x" + std::to_string(height));
      MenuManagerBase* menus = MenuManagerBase::Instance();
      menus->CloseAll();
      menus->OpenMenuScreen(key);
      // Sixty frames are one second, enough for the show animations to end, so that final
      // rectangles are measured and not moving ones.
      phone.RunFrames(60, 1.0f / 60);
      sky::SceneObject& screen = menus->MenuScreensRefs->Find(key)->Object();
      // The screen's own rectangle is taken as the canvas. Positions and font sizes below are
      // therefore in canvas units, not in pixels of the phone.
      const sky::Vec2 canvas = screen.GetComponent<sky::RectTransform>()->CanvasRect().size;
      // Rectangles a later label must keep clear of. Labels seeded from "Canvas" serve as
      // obstacles only; their own size and position are not checked.
      std::vector<std::pair<std::string, sky::Rect>> placed;
      // The overlay shares the screen with the car's controls and the score.
      if (key == "Screen_Game")
        for (sky::Label* label :
             phone.FindObject("Canvas")->GetComponentsInChildren<sky::Label>(true))
          placed.emplace_back("Canvas/" + label->Object().Parent()->Name(),
                              label->Rect()->CanvasRect());
      for (sky::Label* label : screen.GetComponentsInChildren<sky::Label>()) {
        // An empty label draws nothing, so it can neither overflow nor overlap visibly.
        if (label->text.empty()) continue;
        const std::string name = label->Object().Parent()->Name() + "/" + label->Object().Name();
        const sky::Rect r = label->Rect()->CanvasRect();
        EXPECT_GE(r.min.x, -1) << name;
        EXPECT_GE(r.min.y, -1) << name;
        EXPECT_LE(r.Max().x, canvas.x + 1) << name;
        EXPECT_LE(r.Max().y, canvas.y + 1) << name;
        EXPECT_GE(label->fontSize, 34) << name << ": too small to read on a small phone";
        sky::UiTextDraw draw;
        draw.text = label->text;
        draw.fontSize = label->fontSize;
        // Markup has to be parsed for a rich label; drawn as plain text, tags such as <b> would
        // count towards the width.
        draw.rich = dynamic_cast<sky::RichLabel*>(label) != nullptr;
        // With wrapping off, a line that is too long shows up as excess width instead of folding
        // into more lines.
        draw.wrap = false;
        draw.color = {1, 1, 1, 1};
        if (auto drawn = text.Rasterize(draw)) {
          // The text is rasterized at the label's own font size, while the rectangle is in canvas
          // units, so the object's scale is applied first: 300 wide at scale 0.5 takes 150. Two
          // units of slack absorb rounding.
          const float scale = label->Object().LossyScale().x;
          EXPECT_LE(drawn->Width() * scale, r.size.x + 2) << name << " '" << label->text << "'";
          EXPECT_LE(drawn->Height() * scale, r.size.y + 2) << name << " '" << label->text << "'";
        }
        for (const auto& [other, o] : placed) {
          // Two rectangles are apart when one ends before the other begins on either axis, with
          // one unit of overlap allowed. If r ends at 200, an o that begins at 199 still passes on
          // that axis, and one that begins at 198 does not.
          const bool apart = r.Max().x <= o.min.x + 1 || o.Max().x <= r.min.x + 1 ||
                             r.Max().y <= o.min.y + 1 || o.Max().y <= r.min.y + 1;
          EXPECT_TRUE(apart) << name << " overlaps " << other;
        }
        // Added after the comparison, so a label is never compared with itself and each pair is
        // tested once.
        placed.emplace_back(name, r);
      }
      // Keeps a screen without a single label from passing because there was nothing to check.
      EXPECT_FALSE(placed.empty());
    }
  }
}

// SKYRAMP_SCREEN_SHOTS=folder writes every screen at both sizes there, to look at.
TEST_F(MainSceneScreens, ScreenshotsOnRequest) {
  const char* folder = std::getenv("SKYRAMP_SCREEN_SHOTS");
  // Reported as skipped, so an ordinary run does not look as if screenshots had been taken.
  if (!folder) GTEST_SKIP() << "set SKYRAMP_SCREEN_SHOTS to a folder to write the screenshots";
  std::filesystem::create_directories(folder);
  for (auto [width, height] : {std::pair{540, 960}, std::pair{1080, 2340}}) {
    SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, width, height);
    sky::Engine phone;
    sky::InstallJsonAssets(phone);
    // The renderer is handed over before the scene loads and belongs to the engine from here on,
    // so each size needs a new one.
    phone.System<sky::RenderSystem>().SetRenderer(std::move(renderer));
    phone.System<sky::Input>().SetScreen(width, height, 400);
    ASSERT_TRUE(phone.LoadSceneNow("Main"));
    phone.RunFrames(3, 1.0f / 60);
    for (const std::string& key : kScreens) {
      MenuManagerBase* menus = MenuManagerBase::Instance();
      menus->CloseAll();
      menus->OpenMenuScreen(key);
      phone.RunFrames(40, 1.0f / 60);
      // The size is part of the name, as in Screen_Game_540x960.png, so the second pass does not
      // overwrite the first.
      const std::string path = std::string(folder) + "/" + key + "_" + std::to_string(width) + "x" +
                               std::to_string(height) + ".png";
      EXPECT_TRUE(phone.System<sky::RenderSystem>().SaveScreenshot(path)) << path;
    }
  }
}

}  // namespace
