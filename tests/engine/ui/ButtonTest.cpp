/*
 * Drives a button with mouse events on a canvas and checks that its state, its image's tint and
 * the click count agree. The fixture's members build the scene in declaration order, so the button
 * and its image exist before SetUp changes two colours and hooks a counter to OnClick. Each mouse
 * helper runs a frame, so the expectations after it see the result.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using sky::Button;
using sky::Vec2;

struct ButtonTest : ::testing::Test {
  uitest::UiScene ui;
  sky::SceneObject& object = ui.ImageElement("Button", {500, 500}, {200, 100});
  Button* button = object.AddComponent<Button>();
  sky::Image* image = object.GetComponent<sky::Image>();
  int clicks = 0;
  void SetUp() override {
    button->colors.pressed = {0.5f, 0.5f, 0.5f, 1};
    button->colors.disabled = {1, 1, 1, 0.5f};
    button->OnClick.Add([this] { ++clicks; });
  }
};

TEST_F(ButtonTest, TintsItsTargetGraphicByState) {
  EXPECT_EQ(button->targetGraphic.Get(), image);
  EXPECT_EQ(image->tint, button->colors.normal);
  ui.MouseMove({500, 500});
  EXPECT_EQ(button->CurrentState(), Button::State::Highlighted);
  EXPECT_EQ(image->tint, button->colors.highlighted);
  ui.MouseDown({500, 500});
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(image->tint, (sky::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(image->color, (sky::Color{1, 1, 1, 1}));  // the authored colour stays
  ui.MouseMove({900, 900});                           // dragged off: not pressed any more
  EXPECT_EQ(button->CurrentState(), Button::State::Normal);
  ui.MouseUp({900, 900});
  EXPECT_EQ(clicks, 0);

  button->SetInteractable(false);
  EXPECT_EQ(image->tint, (sky::Color{1, 1, 1, 0.5f}));
  // Authored alpha 1 and the disabled tint's alpha 0.5 come out as 0.5.
  EXPECT_EQ(image->DrawColor().a, 0.5f);
}

TEST_F(ButtonTest, ClicksOnlyWhileInteractable) {
  ui.MouseDown({500, 500});
  ui.MouseUp({500, 500});
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  ui.MouseDown({500, 500});
  EXPECT_EQ(button->CurrentState(), Button::State::Disabled);
  ui.MouseUp({500, 500});
  // Click() skips the pointer path, so this shows that the button itself refuses while disabled,
  // and again below while its object is inactive.
  button->Click();
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(true);
  object.SetActive(false);
  button->Click();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
