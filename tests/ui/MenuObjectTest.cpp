// Screen elements' show and hide animations, and the level label.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/GameManagerBase.h"
#include "framework/StorageManager.h"
#include "tests/engine/ui/UiTestScene.h"
#include "ui/LevelText.h"
#include "ui/MenuObject.h"
#include "ui/StoredValueText.h"

namespace {

using Type = AnimationData::eType;

// The references are initialized from ui, so ui has to stay declared before them.
struct MenuObjectTest : ::testing::Test {
  uitest::UiScene ui;
  sky::SceneObject& element = ui.ImageElement("Panel", {540, 960}, {400, 200});
  sky::Image& image = *element.GetComponent<sky::Image>();
  sky::RectTransform& rect = *element.GetComponent<sky::RectTransform>();
  MenuObject* menu = nullptr;

  void SetUp() override {
    // An authored alpha other than 1 tells a show that returns to the authored value from one that
    // simply ends fully opaque.
    image.color.a = 0.8f;
    // The element is inactive while the component is added, so a test can set up the animations
    // before SetActive(true) starts the show.
    element.SetActive(false);
    menu = element.AddComponent<MenuObject>();
  }
  void TearDown() override { sky::Time::SetTimeScale(1); }
  // One second with linear easing makes progress equal to the time passed, so the expected values
  // can be worked out by hand.
  void Animate(AnimationData& data, Type type, sky::Vec2 position = {0, 0}) {
    data.Type = type;
    data.Time = 1;
    data.Ease = sky::Ease::Linear;
    data.Position = position;
  }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame count; plain truncation could lose a frame when the
    // product falls just below a whole number.
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) ui.engine.RunFrame(0.01f);
  }
};

TEST_F(MenuObjectTest, FadeShowEndsAtTheAuthoredAlphaEvenAfterAHide) {
  Animate(menu->m_ShowAnimation, Type::Fade);
  Animate(menu->m_HideAnimation, Type::Fade);
  element.SetActive(true);
  // No frame has run yet: enabling alone puts the element at the start of its show.
  EXPECT_FLOAT_EQ(image.color.a, 0);
  Run(0.5f);
  // Halfway to the authored 0.8.
  EXPECT_NEAR(image.color.a, 0.4f, 0.01f);
  Run(0.6f);
  EXPECT_FLOAT_EQ(image.color.a, 0.8f);
  menu->StartHideAnimation();
  Run(1.1f);
  EXPECT_FLOAT_EQ(image.color.a, 0);
  // The hide left the alpha at 0, so the show can end at 0.8 only if the authored value was kept
  // and not read again from the image.
  menu->StartShowAnimation();
  Run(1.1f);
  EXPECT_FLOAT_EQ(image.color.a, 0.8f);
}

TEST_F(MenuObjectTest, ShowDuringAHideStartsFromTheShowsOwnStart) {
  Animate(menu->m_ShowAnimation, Type::MoveAnchor, {540, -500});
  Animate(menu->m_HideAnimation, Type::MoveAnchor, {540, 2500});
  element.SetActive(true);
  EXPECT_EQ(rect.anchoredPosition, sky::Vec2(540, -500));
  Run(1.1f);
  EXPECT_EQ(rect.anchoredPosition, sky::Vec2(540, 960));
  menu->StartHideAnimation();
  Run(0.5f);
  // The hide starts from the authored 960 and heads for 2500; halfway is 960 + 1540 / 2 = 1730.
  EXPECT_NEAR(rect.anchoredPosition.y, 1730, 1);
  menu->StartShowAnimation();  // not from where the hide left it
  EXPECT_EQ(rect.anchoredPosition, sky::Vec2(540, -500));
  Run(0.5f);
  // Halfway from -500 to the authored 960 is -500 + 1460 / 2 = 230.
  EXPECT_NEAR(rect.anchoredPosition.y, 230, 1);
}

TEST_F(MenuObjectTest, ScaleRunsOnRealTimeWithItsDelay) {
  Animate(menu->m_ShowAnimation, Type::Scale);
  menu->m_ShowAnimation.Delay = 0.5f;
  sky::Time::SetTimeScale(0);
  element.SetActive(true);
  EXPECT_EQ(element.LocalScale(), sky::Vec3(0));
  Run(1);
  // One real second less the 0.5 delay leaves half of the one second animation, although game time
  // stands still. The scale was already 0 during the delay.
  EXPECT_NEAR(element.LocalScale().x, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(menu->FullTimeShow(), 1.5f);
}

TEST_F(MenuObjectTest, WithoutShowOnEnableNothingMovesUntilAsked) {
  Animate(menu->m_ShowAnimation, Type::Fade);
  menu->m_ShowAnimationOnEnable = false;
  element.SetActive(true);
  Run(0.2f);
  EXPECT_FLOAT_EQ(image.color.a, 0.8f);
  menu->StartShowAnimation();
  EXPECT_FLOAT_EQ(image.color.a, 0);
}

TEST_F(MenuObjectTest, DisablingStopsTheAnimationWhereItIs) {
  Animate(menu->m_ShowAnimation, Type::Fade);
  element.SetActive(true);
  Run(0.5f);
  element.SetActive(false);
  // Read after the element is disabled, so the test demands that the value stays put from then on,
  // whatever it is.
  const float alpha = image.color.a;
  Run(0.5f);
  EXPECT_FLOAT_EQ(image.color.a, alpha);
}

TEST_F(MenuObjectTest, TheGroupsAlphaIsTheDefaultButTheImageFades) {
  element.AddComponent<sky::CanvasGroup>()->alpha = 0.5f;
  Animate(menu->m_ShowAnimation, Type::Fade);
  element.SetActive(true);
  Run(1.1f);
  // The image ends at the group's 0.5 and not at its own 0.8: the end value comes from the group,
  // while the fade is applied to the image.
  EXPECT_FLOAT_EQ(image.color.a, 0.5f);
}

TEST_F(MenuObjectTest, EnableAndDisableSwitchTheTarget) {
  sky::SceneObject& badge = ui.Element("Badge", {0, 0}, {10, 10});
  // The show disables and the hide enables, so the outcome must follow the animation's type and
  // not its role. Both act at once, although Animate gives them a time of one second.
  Animate(menu->m_ShowAnimation, Type::DisableGO);
  Animate(menu->m_HideAnimation, Type::EnableGO);
  menu->m_ShowAnimation.TargetObject = &badge;
  menu->m_HideAnimation.TargetObject = &badge;
  element.SetActive(true);
  EXPECT_FALSE(badge.IsActiveSelf());
  menu->StartHideAnimation();
  EXPECT_TRUE(badge.IsActiveSelf());
  EXPECT_TRUE(menu->m_HideAnimation.IsEnableDisableGO());
}

struct LevelTextTest : ::testing::Test {
  sky::Engine engine;
  void SetUp() override {
    sky::SettingsStore::ResetCurrent();
    GameManagerBase::ResetEvents();
  }
  void TearDown() override {
    GameManagerBase::ResetEvents();
    sky::SettingsStore::ResetCurrent();
  }
};

TEST_F(LevelTextTest, WritesTheLevelThroughTheAuthoredFormatOnEachCycleEvent) {
  StorageManager* storage = engine.CreateObject("Storage").AddComponent<StorageManager>();
  storage->SetCurrentLevel(4);
  sky::SceneObject& o = engine.CreateObject("Level");
  // Enabling takes the label's text as the format and overwrites it, so the text and m_AddLevel
  // have to be set while the object is inactive.
  o.SetActive(false);
  auto* label = o.AddComponent<sky::Label>();
  label->text = "Level {0}";
  o.AddComponent<LevelText>()->m_AddLevel = 1;
  o.SetActive(true);
  EXPECT_EQ(label->text, "Level 5");
  for (sky::Event<>* event : {&GameManagerBase::OnGameReset, &GameManagerBase::OnLevelLoaded,
                              &GameManagerBase::OnLevelStarted}) {
    // A new level before each event makes an event that is not listened to visible as stale text.
    // The stored levels 5, 6 and 7 appear as 6, 7 and 8.
    storage->SetCurrentLevel(storage->GetCurrentLevel() + 1);
    event->Invoke();
    EXPECT_EQ(label->text, "Level " + std::to_string(storage->GetCurrentLevel() + 1));
  }
  o.SetActive(false);
  GameManagerBase::OnGameReset.Invoke();
  EXPECT_EQ(label->text, "Level 8");
}

TEST_F(LevelTextTest, StoredValuesAreWrittenThroughTheirFormatOnEnableAndRefresh) {
  StorageManager* storage = engine.CreateObject("Storage").AddComponent<StorageManager>();
  storage->SetCurrentScore(150);
  storage->SetHighScore(500);
  storage->SetCoinsAmount(1200);
  storage->SetIsVibrationOn(false);
  using Value = StoredValueText::eValue;
  // value, authored format, text on enable, text after the store changed and Refresh ran
  const std::vector<std::tuple<Value, std::string, std::string, std::string>> cases = {
      {Value::CurrentScore, "{0}", "150", "150"},
      {Value::HighScore, "Best {0}", "Best 500", "Best 500"},
      {Value::CoinsAmount, "{0} coins", "1200 coins", "1300 coins"},
      {Value::IsVibrationOn, "Vibration {0}", "Vibration Off", "Vibration On"}};
  for (const auto& [value, format, shown, refreshed] : cases) {
    // The previous pass left 1300 coins and vibration on, so both are put back before the next
    // text is enabled. The two scores never change, hence their equal texts in the table.
    storage->SetCoinsAmount(1200);
    storage->SetIsVibrationOn(false);
    sky::SceneObject& o = engine.CreateObject(format);
    o.SetActive(false);
    auto* label = o.AddComponent<sky::Label>();
    label->text = format;
    auto* text = o.AddComponent<StoredValueText>();
    text->m_Value = value;
    o.SetActive(true);
    EXPECT_EQ(label->text, shown);
    storage->SetCoinsAmount(1300);
    storage->SetIsVibrationOn(true);
    text->Refresh();  // from the kept format, not from the written text
    EXPECT_EQ(label->text, refreshed);
  }
}

// Only the exact "{0}" is replaced, at each place it occurs; another index or an unclosed brace
// stays as written.
TEST(LevelTextFormat, ReplacesEveryPlaceholder) {
  EXPECT_EQ(LevelText::Format("Level {0}", "1"), "Level 1");
  EXPECT_EQ(LevelText::Format("{0}/{0}", "12"), "12/12");
  EXPECT_EQ(LevelText::Format("No number", "3"), "No number");
  EXPECT_EQ(LevelText::Format("{1} {0", "3"), "{1} {0");
}

}  // namespace
