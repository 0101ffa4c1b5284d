#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/ui/UiTestScene.h"
#include "ui/ToggleButton.h"

namespace {

using sky::SceneObject;
using sky::Vec3;

// A toggle as authored: a button, a "Title" label, a knob with on and off images, and the two
// markers 100 units apart.
struct ToggleTest : ::testing::Test {
  uitest::UiScene ui;
  SceneObject& root = ui.ImageElement("MusicToggle", {540, 960}, {400, 100});
  SceneObject& title = ui.Element("Title", {400, 960}, {100, 50}, &root);
  SceneObject& knob = ui.Element("Knob", {540, 960}, {50, 50}, &root);
  SceneObject& onImage = ui.ImageElement("On", {540, 960}, {50, 50}, &knob);
  SceneObject& offImage = ui.ImageElement("Off", {540, 960}, {50, 50}, &knob);
  SceneObject& offMarker = ui.engine.CreateObject("offPosition", &root);
  SceneObject& onMarker = ui.engine.CreateObject("onPosition", &root);
  ToggleButton* toggle = nullptr;
  std::vector<std::string> calls;

  void SetUp() override {
    root.AddComponent<sky::Button>();
    title.AddComponent<sky::Label>();
    auto* images = knob.AddComponent<ImageToggle>();
    images->OnImage = onImage.GetComponent<sky::Image>();
    images->OffImage = offImage.GetComponent<sky::Image>();
    offMarker.SetLocalPosition({-50, 0, 0});
    onMarker.SetLocalPosition({50, 0, 0});
    // Authored data holds the references; SetRefs is how authoring fills them.
    root.SetActive(false);
    toggle = root.AddComponent<ToggleButton>();
    toggle->SetRefs();
    toggle->OnToggle.Add([this](bool on) { calls.push_back(on ? "on" : "off"); });
    root.SetActive(true);
  }
  float KnobX() const { return knob.LocalPosition().x; }
  void Press() { toggle->m_Button->Click(); }
  using Calls = std::vector<std::string>;
};

TEST_F(ToggleTest, SetRefsFindsThePartsByName) {
  EXPECT_EQ(toggle->m_Button.Get(), root.GetComponent<sky::Button>());
  EXPECT_EQ(toggle->m_Title.Get(), title.GetComponent<sky::Label>());
  EXPECT_EQ(toggle->m_ToggleImage.Get(), knob.GetComponent<ImageToggle>());
  EXPECT_EQ(toggle->m_OffPosition.Get(), &offMarker);
  EXPECT_EQ(toggle->m_OnPosition.Get(), &onMarker);
}

TEST_F(ToggleTest, EnablingJumpsToTheStateAndTellsItOnce) {
  EXPECT_EQ(calls, (Calls{"off"}));  // enabled while building
  EXPECT_EQ(KnobX(), -50);
  EXPECT_TRUE(offImage.IsActiveSelf());
  EXPECT_FALSE(onImage.IsActiveSelf());
  toggle->m_isOn = true;
  calls.clear();
  toggle->SetEnabled(false);
  toggle->SetEnabled(true);
  EXPECT_EQ(calls, (Calls{"on"}));
  EXPECT_EQ(KnobX(), 50);
  // Re-enabling did not add a second click listener.
  Press();
  EXPECT_EQ(calls, (Calls{"on", "off"}));
}

TEST_F(ToggleTest, SetShowsTitleJumpsAndOnlyLaterChangesReachTheNewCallback) {
  std::vector<bool> told;
  // A listener bound in the scene file is replaced as well.
  toggle->OnToggle.AddPersistent(
      [this](bool on) { calls.push_back(on ? "scene on" : "scene off"); });
  calls.clear();
  toggle->Set("Music", true, [&](bool on) { told.push_back(on); });
  EXPECT_EQ(toggle->m_Title->text, "Music");
  EXPECT_EQ(KnobX(), 50);  // no animation
  EXPECT_TRUE(onImage.IsActiveSelf());
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(calls, (Calls{"scene on", "on"}));  // the state change went to those stored before

  Press();  // slides to off and tells the new callback only
  EXPECT_EQ(told, (std::vector<bool>{false}));
  EXPECT_EQ(calls, (Calls{"scene on", "on"}));
  EXPECT_FALSE(toggle->m_isOn);
  EXPECT_EQ(toggle->m_DummyTransform.Get(), &offMarker);
  EXPECT_EQ(KnobX(), 50);  // the slide has not moved yet
  ui.engine.RunFrames(3, 0.1f);
  EXPECT_EQ(KnobX(), -50);
}

TEST_F(ToggleTest, PressDuringTheSlideStopsItWhereItIsAndSlidesBackFromThere) {
  Press();  // off -> on, 0.25 s OutCirc
  ui.engine.RunFrame(0.1f);
  // OutCirc at 0.4 of the way: sqrt(1 - 0.6^2) = 0.8, so 80 of the 100 units.
  EXPECT_NEAR(KnobX(), 30, 1e-3f);
  EXPECT_EQ(sky::Tweens::Count(), 1);

  Press();                             // on -> off from x = 30
  EXPECT_EQ(sky::Tweens::Count(), 1);  // the first slide is gone
  ui.engine.RunFrame(0.1f);
  EXPECT_NEAR(KnobX(), 30 - 80 * 0.8f, 1e-3f);
  ui.engine.RunFrame(0.15f);
  EXPECT_NEAR(KnobX(), -50, 1e-4f);
  EXPECT_EQ(sky::Tweens::Count(), 0);

  // The slide is tagged with the toggle itself.
  Press();
  EXPECT_EQ(sky::Tweens::KillById(toggle), 1);
  EXPECT_EQ(calls, (Calls{"off", "on", "off", "on"}));
}

TEST_F(ToggleTest, DisablingDropsTheClickListeners) {
  toggle->SetEnabled(false);
  EXPECT_EQ(toggle->m_Button->OnClick.ListenerCount(), 0u);
  calls.clear();
  Press();
  EXPECT_TRUE(calls.empty());
}

TEST(ImageToggle, ShowsExactlyOneImage) {
  sky::Engine engine;
  auto* toggle = engine.CreateObject("Knob").AddComponent<ImageToggle>();
  toggle->OnImage = engine.CreateObject("On").AddComponent<sky::Image>();
  toggle->OffImage = engine.CreateObject("Off").AddComponent<sky::Image>();
  toggle->Toggle();
  EXPECT_TRUE(toggle->m_State);
  EXPECT_TRUE(toggle->OnImage->Object().IsActiveSelf());
  EXPECT_FALSE(toggle->OffImage->Object().IsActiveSelf());
  toggle->Set(false);
  EXPECT_FALSE(toggle->OnImage->Object().IsActiveSelf());
  EXPECT_TRUE(toggle->OffImage->Object().IsActiveSelf());
}

TEST(ToggleButtonRefs, MissingPartsAreAnErrorLineNotACrash) {
  sky::Engine engine;
  sky::LogCapture log;
  engine.CreateObject("Broken").AddComponent<ToggleButton>();
  EXPECT_TRUE(log.Contains("ToggleButton 'Broken' is missing its references"));
}

}  // namespace
