/*
 * Tests ExtendedButton from two sides. One fixture sends touches through a small UI scene and
 * records each callback as a string, so that a whole gesture can be compared in order. The other
 * uses no pointers and reads the colours that SetInteractable gives to the images and texts listed
 * on the button. A disabled button thus shows in both: as a missing click in the first, as tinted
 * elements in the second.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/ExtendedButton.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using sky::Color;
using sky::PointerEvent;
using sky::Vec2;
using Kind = sky::PointerSample::Kind;

// Members are initialised in the order written, and each needs the one before: the scene, the
// object in it, the button on that object.
struct ExtendedButtonTest : ::testing::Test {
  uitest::UiScene ui;
  sky::SceneObject& object = ui.ImageElement("Gas", {500, 500}, {200, 200});
  ExtendedButton* button = object.AddComponent<ExtendedButton>();
  std::vector<std::string> calls;

  void Listen() {
    // Reads the state at the moment of the callback, so the recorded text shows that IsPressed has
    // already changed when the event is raised. The listeners copy this lambda, because the local
    // one is gone once Listen returns.
    auto pressed = [this] { return button->IsPressed() ? " (pressed)" : " (released)"; };
    button->OnDownEvent.Add([=, this](const PointerEvent&) {
      calls.push_back(std::string("OnDownEvent") + pressed());
    });
    button->onDown.Add([=, this] { calls.push_back("onDown"); });
    button->OnUpEvent.Add(
        [=, this](const PointerEvent&) { calls.push_back(std::string("OnUpEvent") + pressed()); });
    button->onUp.Add([=, this] { calls.push_back("onUp"); });
    button->OnBeginDragEvent.Add([this](const PointerEvent& e) {
      calls.push_back("OnBeginDragEvent " + std::to_string(e.pointerId));
    });
    button->OnDragEvent.Add([this](const PointerEvent& e) {
      // Cut to a whole number, since to_string of a float would record 540.000000.
      calls.push_back("OnDragEvent " + std::to_string(int(e.position.y)));
    });
    button->OnEndDragEvent.Add([this](const PointerEvent&) { calls.push_back("OnEndDragEvent"); });
    button->OnClick.Add([this] { calls.push_back("click"); });
  }
  using Calls = std::vector<std::string>;
};

TEST_F(ExtendedButtonTest, OneTouchRaisesHostStateThenEventThenPlainCallback) {
  Listen();
  ui.Touch(0, Kind::Down, {500, 500});
  EXPECT_EQ(calls, (Calls{"OnDownEvent (pressed)", "onDown"}));
  // This single move both begins the drag and reports it. The finger then lifts at y 540, still
  // inside the button, which spans 400 to 600, so a click follows despite the drag, after the
  // release callbacks and before the drag ends.
  ui.Touch(0, Kind::Move, {500, 540});
  ui.Touch(0, Kind::Up, {500, 540});
  EXPECT_EQ(calls,
            (Calls{"OnDownEvent (pressed)", "onDown", "OnBeginDragEvent 0", "OnDragEvent 540",
                   "OnUpEvent (released)", "onUp", "click", "OnEndDragEvent"}));
}

TEST_F(ExtendedButtonTest, NonInteractableStillReportsPressReleaseAndDrag) {
  Listen();
  button->SetInteractable(false);
  ui.Touch(0, Kind::Down, {500, 500});
  // Held down, but it looks disabled and will not click.
  EXPECT_EQ(button->CurrentState(), sky::Button::State::Disabled);
  ui.Touch(0, Kind::Move, {500, 520});
  ui.Touch(0, Kind::Up, {500, 520});
  // The same sequence as for an interactable button, only without the click.
  EXPECT_EQ(calls, (Calls{"OnDownEvent (pressed)", "onDown", "OnBeginDragEvent 0",
                          "OnDragEvent 520", "OnUpEvent (released)", "onUp", "OnEndDragEvent"}));
}

TEST_F(ExtendedButtonTest, ListenersUnsubscribeByRemovingThemselves) {
  int downs = 0;
  const auto connection = button->onDown.Add([&] { ++downs; });
  ui.Touch(0, Kind::Down, {500, 500});
  ui.Touch(0, Kind::Up, {500, 500});
  // The second touch is a full press and release, so the count would reach 2 if the listener were
  // still attached.
  button->onDown.Remove(connection);
  ui.Touch(0, Kind::Down, {500, 500});
  ui.Touch(0, Kind::Up, {500, 500});
  EXPECT_EQ(downs, 1);
}

// Colours are paired with elements by their position in the lists. They differ from element to
// element, so a colour that lands on the wrong one shows up.
struct InteractableColours : ::testing::Test {
  sky::Engine engine;
  sky::SceneObject& object = engine.CreateObject("Revive");
  ExtendedButton* button = object.AddComponent<ExtendedButton>();
  sky::Image* original = engine.CreateObject("Frame", &object).AddComponent<sky::Image>();
  sky::Image* icon = engine.CreateObject("Icon", &object).AddComponent<sky::Image>();
  sky::Label* text = engine.CreateObject("Text", &object).AddComponent<sky::Label>();
  sky::RichLabel* rich = engine.CreateObject("Rich", &object).AddComponent<sky::RichLabel>();

  const Color kIcon{0.2f, 0.4f, 0.6f, 1};
  const Color kOriginal{0.9f, 0.1f, 0.1f, 0.8f};
  const Color kText{1, 1, 0, 0.6f};
  const Color kRich{0, 1, 0, 1};
  const Color kOutline{0, 0, 0, 1};

  void SetUp() override {
    // Only alpha is reduced, so each expected disabled colour is the listed one with half its
    // alpha: the text's 0.6 becomes 0.3.
    button->colors.disabled = {1, 1, 1, 0.5f};
    button->m_OriginalImage = original;
    button->m_Images = {original, icon};
    // The white entry deliberately differs from kOriginal, so writing the listed colour to the
    // original image would be noticed.
    button->m_ImagesOriginalColors = {{1, 1, 1, 1}, kIcon};
    button->m_Texts = {text};
    button->m_TextsOriginalColors = {kText};
    button->m_TextsRich = {rich};
    button->m_TextsRichOriginalColors = {kRich};
    button->m_TextsRichOutlineOriginalColors = {kOutline};
    // Only the images are given their colours directly; the labels' expected colours stand nowhere
    // but in the lists above.
    original->color = kOriginal;
    icon->color = kIcon;
  }
};

TEST_F(InteractableColours, DisabledHalvesAlphaOnceAndTrueRestoresTheAuthoredColours) {
  for (int call = 0; call < 2; ++call) {  // twice: nothing compounds
    button->SetInteractable(false);
    SCOPED_TRACE(call);
    EXPECT_FALSE(button->IsInteractable());
    // Worked out from the listed colour each time: 1 * 0.5 is 0.5 on both calls, whereas halving
    // the current alpha would give 0.25 on the second.
    EXPECT_EQ(icon->color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(text->color, (Color{1, 1, 0, 0.3f}));
    EXPECT_EQ(rich->color, (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(rich->OutlineColor(), (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(original->color, kOriginal);  // listed, but the original image is never touched
  }
  button->SetInteractable(true);
  EXPECT_TRUE(button->IsInteractable());
  EXPECT_EQ(icon->color, kIcon);
  EXPECT_EQ(text->color, kText);
  EXPECT_EQ(rich->color, kRich);
  EXPECT_EQ(rich->OutlineColor(), kOutline);
  EXPECT_EQ(original->color, kOriginal);
}

TEST_F(InteractableColours, ATintedDisabledColourMultipliesEveryChannel) {
  // Multiplied channel by channel with the icon's colour: 0.2 * 0.5 is 0.1, 0.4 * 0.5 is 0.2, and
  // the blue and alpha of 1 leave 0.6 and 1 as they are.
  button->colors.disabled = {0.5f, 0.5f, 1, 1};
  button->SetInteractable(false);
  EXPECT_EQ(icon->color, (Color{0.1f, 0.2f, 0.6f, 1}));
}

TEST_F(InteractableColours, ShortColourListsLeaveTheExtraElementsAloneWithAnErrorLine) {
  // The icon is second in the image list and now has no partner, so it keeps the colour it has
  // instead of being tinted.
  button->m_ImagesOriginalColors = {{1, 1, 1, 1}};  // none for the icon
  sky::LogCapture log;
  button->SetInteractable(false);
  EXPECT_EQ(icon->color, kIcon);
  EXPECT_EQ(text->color, (Color{1, 1, 0, 0.3f}));  // the others are still recoloured
  // The whole list of errors is compared, so exactly one line may appear, naming the object and
  // the list that is too short.
  EXPECT_EQ(
      log.Texts(sky::LogLevel::Error),
      (std::vector<std::string>{
          "ExtendedButton 'Revive': m_ImagesOriginalColors has fewer colours than elements"}));
}

}  // namespace
