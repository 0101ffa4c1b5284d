// The screens as the Main scene authors them: registered and wired, the run started from the
// welcome screen, and every screen laid out legibly on phones and tablets held either way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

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
#include "ui/SafeArea.h"
#include "ui/Screen_Game.h"
#include "ui/Screen_LevelFailedwithRevive.h"
#include "ui/Screen_Settings.h"
#include "ui/Screen_Welcome.h"

namespace {

// Registry keys of the screens in the Main scene. The registration test also compares their number
// with the registry's list, so a screen added to the scene has to be added here as well.
const std::vector<std::string> kScreens = {"Screen_Welcome",       "Screen_MainMenu",
                                           "Screen_Game",          "Screen_Settings",
                                           "Screen_LevelComplete", "Screen_LevelCompleted",
                                           "Screen_LevelFailed",   "Screen_LevelFailedwithRevive"};

// Keeps one engine and a log capture per test. Tests that look at a single layout call Load on
// this engine; those that go through all sizes build a new engine for each size and leave this one
// without a scene.
struct MainSceneScreens : ::testing::Test {
  sky::Engine engine;
  sky::LogCapture log;
  void SetUp() override {
    sky::Log::SetConsoleEnabled(false);
    // The settings store and the game events are shared by the whole process. They are reset
    // before and after each test, so saved scores, a flipped vibration setting or old listeners do
    // not reach the next one.
    sky::SettingsStore::ResetCurrent();
    GameManagerBase::ResetEvents();
    sky::InstallJsonAssets(engine);
  }
  void TearDown() override {
    GameManagerBase::ResetEvents();
    sky::SettingsStore::ResetCurrent();
  }
  // Sets the screen size before loading, so the scene starts at that size, then runs a few frames
  // before the test looks at it. A failed ASSERT in here leaves this helper and not the calling
  // test, which goes on without a scene.
  void Load(int width, int height) {
    engine.System<sky::Input>().SetScreen(width, height, 400);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    engine.RunFrames(3, 1.0f / 60);
  }
  // Needs a loaded scene, because it goes through the menu manager's instance without a null
  // check.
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
  // With every key found above, equal counts mean that the scene registers no further screen.
  EXPECT_EQ(MenuManagerBase::Instance()->MenuScreensRefs->ScreensList.size(), kScreens.size());

  auto* welcome = dynamic_cast<Screen_Welcome*>(Screen("Screen_Welcome"));
  EXPECT_TRUE(welcome->Object().IsActiveSelf());  // the only screen up at launch, and open
  // The opened list gives the scene object's name, "Welcome", while opening, closing and
  // IsScreenOpened take the key "Screen_Welcome".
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
  // Asserted rather than expected, since the next line dereferences it.
  ASSERT_TRUE(HUDManager::Instance()->m_InputButton);
  EXPECT_EQ(HUDManager::Instance()->m_InputButton->Object().Name(), "Input");
}

TEST_F(MainSceneScreens, TapToStartOpensTheOverlayAndHandsTheRunToTheCar) {
  Load(540, 960);
  // Clicks the button found in the scene instead of calling the screen, so the authored wiring is
  // tested too: the one click has to close the welcome screen, open the overlay and move the car
  // to its ramp state. The label reads level 1 because SetUp emptied the store.
  engine.FindObject("Tap To Start")->GetComponent<sky::Button>()->Click();
  engine.RunFrames(2, 1.0f / 60);
  MenuManagerBase* menus = MenuManagerBase::Instance();
  EXPECT_FALSE(menus->IsScreenOpened("Screen_Welcome"));
  EXPECT_TRUE(menus->IsScreenOpened("Screen_Game"));
  EXPECT_EQ(PlayerController::Instance()->State, CarState::Ramp);
  EXPECT_EQ(engine.FindObject("LevelLabel")->GetComponentInChildren<sky::Label>()->text,
            "<b>Level 1</b>");
}

// A player back for more sees where they stand before tapping in.
TEST_F(MainSceneScreens, WelcomeShowsTheLevelToPlayTheBestScoreAndTheCoins) {
  // Written after SetUp has reset the store and before Load, so the welcome screen finds the
  // values when it starts.
  sky::SettingsStore::Current().SetInt("HighScoreLevel", 3);
  sky::SettingsStore::Current().SetInt("HighScore", 500);
  sky::SettingsStore::Current().SetInt("CoinsAmount", 1200);
  Load(540, 960);
  auto chip = [&](const std::string& name) {
    sky::SceneObject* o = engine.FindObject(name);
    // A missing chip comes back as text, so the comparison fails with its name instead of
    // dereferencing null.
    return o ? o->GetComponentInChildren<sky::Label>()->text : "missing " + name;
  };
  EXPECT_EQ(chip("LevelChip"), "<b>Level 3</b>");
  EXPECT_EQ(chip("BestChip"), "<b>Best 500</b>");
  EXPECT_EQ(chip("CoinsChip"), "<b>1200</b>");
}

TEST_F(MainSceneScreens, VibrationButtonFlipsTheSettingAndSaysSo) {
  Load(540, 960);
  sky::SceneObject* button = engine.FindObject("VibrationButton");
  ASSERT_TRUE(button);
  sky::Label* caption = button->GetComponentInChildren<sky::Label>();
  const bool before = StorageManager::Instance()->GetIsVibrationOn();
  EXPECT_EQ(caption->text, std::string("<b>Vibration ") + (before ? "On" : "Off") + "</b>");
  button->GetComponent<sky::Button>()->Click();
  EXPECT_EQ(StorageManager::Instance()->GetIsVibrationOn(), !before);
  // No frame runs between the click and this check, so the caption has to change within the click
  // itself.
  EXPECT_EQ(caption->text, std::string("<b>Vibration ") + (before ? "Off" : "On") + "</b>");
}

// Portrait and landscape phones and tablets, the tall phones with a camera cut-out.
const std::vector<std::pair<int, int>> kSizes = {{540, 960},   {1080, 2340}, {960, 540},
                                                 {2340, 1080}, {1536, 2048}, {2048, 1536}};

// Shown one at a time in the same place: the car's gas and parachute buttons, and the rev
// reading and the "engine off" mark that covers it once dimmed.
bool Alternatives(const std::string& a, const std::string& b) {
  // The names are those the layout test compares: a button or its caption goes by the button's
  // name, another text by parent and own name, as NameOf writes it. Renaming one of these objects
  // in the scene means changing it here.
  static const std::set<std::string> kGroups[] = {{"Gas", "Open_parasuit", "Close_parasuit"},
                                                  {"Gauges/RPM", "Gauges/EngineOff"}};
  // Both names must be in the same group: "Gas" and "Open_parasuit" may overlap, "Gas" and
  // "Gauges/RPM" may not. Equal names do not count as alternatives, so two objects that share a
  // name are still checked against each other.
  for (const std::set<std::string>& group : kGroups)
    if (a != b && group.count(a) && group.count(b)) return true;
  return false;
}

// One axis with a gap is enough. An overlap of up to one unit is let through for rounding: a right
// edge at 100 is apart from a left edge at 99, but not from one at 98.5.
bool Apart(const sky::Rect& a, const sky::Rect& b) {
  return a.Max().x <= b.min.x + 1 || b.Max().x <= a.min.x + 1 || a.Max().y <= b.min.y + 1 ||
         b.Max().y <= a.min.y + 1;
}

// Allows one unit over each edge: with an area starting at 24, a rectangle starting at 23 is
// inside and one at 22.5 is not.
bool Inside(const sky::Rect& r, const sky::Rect& area) {
  return r.min.x >= area.min.x - 1 && r.min.y >= area.min.y - 1 && r.Max().x <= area.Max().x + 1 &&
         r.Max().y <= area.Max().y + 1;
}

// One screen as the player sees it: its texts and its buttons, with the in-play controls and
// the score for the in-play overlay.
struct Shown {
  std::vector<sky::Label*> labels;
  std::vector<sky::Button*> buttons;
};

// The in-play controls hang under a separate canvas, not under the screen, so they are added from
// there. That list also holds controls that take turns in one place, which is why the overlap
// checks ask Alternatives. The pointers belong to the phone's scene and are valid as long as it
// is.
Shown ShownOn(sky::Engine& phone, sky::SceneObject& screen, bool inPlay) {
  Shown shown{screen.GetComponentsInChildren<sky::Label>(),
              screen.GetComponentsInChildren<sky::Button>()};
  if (inPlay) {
    sky::SceneObject* hud = phone.FindObject("Canvas");
    for (sky::Label* label : hud->GetComponentsInChildren<sky::Label>(true))
      shown.labels.push_back(label);
    for (sky::Button* button : hud->GetComponentsInChildren<sky::Button>(true))
      shown.buttons.push_back(button);
  }
  return shown;
}

// Gives "Gauges/RPM" for the object RPM under Gauges, the form the groups in Alternatives rely on;
// an object without a parent gives its bare name.
std::string NameOf(const sky::Component& c) {
  const sky::SceneObject* parent = c.Object().Parent();
  return (parent ? parent->Name() + "/" : "") + c.Object().Name();
}

// Every screen at every size: each text and button lies inside the safe area, no two buttons
// and no two texts overlap, and each text drawn at its font size fits its rectangle at a size a
// player can read.
TEST_F(MainSceneScreens, EveryScreenFitsEveryShapeOfPhoneAndTablet) {
  sky::TextRasterizer text;
  ASSERT_TRUE(text.Ready());
  for (auto [width, height] : kSizes) {
    // A new engine for every size loads the scene at that size from the start. It is the one
    // engine here with a scene, so the menu manager's instance below is this phone's.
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
      const bool inPlay = key == "Screen_Game";
      // The screen is opened directly, without starting a level, so the play controls have to be
      // switched on by hand.
      if (inPlay) phone.FindByPath("Canvas/ButtonCanvas")->SetActive(true);
      // One second, so that the show animations are over before anything is measured.
      phone.RunFrames(60, 1.0f / 60);
      sky::SceneObject& screen = menus->MenuScreensRefs->Find(key)->Object();
      // Worked out from the canvas size and not the screen's pixels, because the rectangles
      // compared with it are in canvas units too.
      const sky::Rect safe =
          SafeArea::Of(screen.GetComponent<sky::RectTransform>()->OwningCanvas()->Size());
      const Shown shown = ShownOn(phone, screen, inPlay);

      std::vector<std::pair<std::string, sky::Rect>> texts;
      for (sky::Label* label : shown.labels) {
        if (label->text.empty()) continue;
        const std::string name = NameOf(*label);
        const sky::Rect r = label->Rect()->CanvasRect();
        EXPECT_TRUE(Inside(r, safe)) << name << " leaves the safe area";
        // An element may be shrunk to fit its screen, so the size that counts is font size times
        // scale: 48 at 0.75 is 36 and passes the limit of 34, at 0.7 it is 33.6 and fails.
        const float scale = label->Object().LossyScale().x;
        const bool gauge = label->Object().Parent()->Name() == "Gauges";  // its unit, small
        EXPECT_GE(label->fontSize * scale, gauge ? 26 : 34) << name << ": too small to read";
        sky::UiTextDraw draw;
        draw.text = label->text;
        draw.fontSize = label->fontSize;
        draw.rich = dynamic_cast<sky::RichLabel*>(label) != nullptr;
        // Measured without wrapping, so a text too long for its rectangle shows up as too wide
        // instead of breaking into more lines.
        draw.wrap = false;
        draw.color = {1, 1, 1, 1};
        if (auto drawn = text.Rasterize(draw)) {
          EXPECT_LE(drawn->Width() * scale, r.size.x + 2) << name << " '" << label->text << "'";
          EXPECT_LE(drawn->Height() * scale, r.size.y + 2) << name << " '" << label->text << "'";
        }
        // A button's caption goes by the button's name.
        const std::string owner = label->Object().GetComponent<sky::Button>() ||
                                          !label->Object().Parent()->GetComponent<sky::Button>()
                                      ? name
                                      : label->Object().Parent()->Name();
        // Compares with the texts already gathered and adds this one afterwards, so each pair is
        // checked once and no text against itself.
        for (const auto& [other, o] : texts)
          EXPECT_TRUE(Alternatives(owner, other) || Apart(r, o)) << name << " over " << other;
        texts.emplace_back(owner, r);
      }
      // Without a single text the checks above would pass having looked at nothing.
      EXPECT_FALSE(texts.empty());

      std::vector<std::pair<std::string, sky::Rect>> pressable;
      for (sky::Button* button : shown.buttons) {
        const std::string name = button->Object().Name();
        if (name == "Input") continue;  // the drag surface under the whole play
        const sky::Rect r = button->Object().GetComponent<sky::RectTransform>()->CanvasRect();
        EXPECT_TRUE(Inside(r, safe)) << name << " leaves the safe area";
        // The same pairwise check for buttons, which go by their own name without the parent.
        for (const auto& [other, o] : pressable)
          EXPECT_TRUE(Alternatives(name, other) || Apart(r, o)) << name << " over " << other;
        pressable.emplace_back(name, r);
      }
    }
  }
}

// SKYRAMP_SCREEN_SHOTS=folder writes every screen at every size there, to look at.
TEST_F(MainSceneScreens, ScreenshotsOnRequest) {
  const char* folder = std::getenv("SKYRAMP_SCREEN_SHOTS");
  // The skip leaves the test here, so an ordinary run creates no folder and renders nothing.
  if (!folder) GTEST_SKIP() << "set SKYRAMP_SCREEN_SHOTS to a folder to write the screenshots";
  std::filesystem::create_directories(folder);
  for (auto [width, height] : kSizes) {
    SKY_OFFSCREEN_RENDERER_OR_SKIP(renderer, width, height);
    sky::Engine phone;
    sky::InstallJsonAssets(phone);
    // The renderer is made for one size and handed over to this phone, so every size needs its
    // own, set before the scene loads.
    phone.System<sky::RenderSystem>().SetRenderer(std::move(renderer));
    phone.System<sky::Input>().SetScreen(width, height, 400);
    ASSERT_TRUE(phone.LoadSceneNow("Main"));
    phone.RunFrames(3, 1.0f / 60);
    for (const std::string& key : kScreens) {
      MenuManagerBase* menus = MenuManagerBase::Instance();
      menus->CloseAll();
      menus->OpenMenuScreen(key);
      if (key == "Screen_Game") phone.FindByPath("Canvas/ButtonCanvas")->SetActive(true);
      phone.RunFrames(40, 1.0f / 60);
      // Screen and size are both in the name, as in Screen_Game_540x960.png, so no picture
      // overwrites another of the same run.
      const std::string path = std::string(folder) + "/" + key + "_" + std::to_string(width) + "x" +
                               std::to_string(height) + ".png";
      EXPECT_TRUE(phone.System<sky::RenderSystem>().SaveScreenshot(path)) << path;
    }
  }
}

}  // namespace
