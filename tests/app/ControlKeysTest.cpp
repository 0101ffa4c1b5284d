/*
 * Checks that keys and pad buttons work as presses on the on-screen buttons, by counting the
 * clicks that arrive. Each test builds a small canvas with overlapping buttons, sends key events
 * to ControlKeys and runs frames so that the interface can handle them. Which button answers
 * depends on which objects are active at that moment.
 */
#include <gtest/gtest.h>

#include "app/ControlKeys.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestScene.h"

namespace skyramp {
namespace {

// Counts the clicks of the button on its own object. That button has to exist when OnCreate runs,
// so the scenes add it first.
struct Clicks : sky::Component {
  int count = 0;
  void OnCreate() override {
    Object().GetComponent<sky::Button>()->OnClick.Add([this] { ++count; });
  }
};

// Both buttons share one place and size, and the close button starts inactive, so at first only
// the open button can take a press.
struct ParachuteScene : uitest::UiScene {
  Clicks* open;
  Clicks* close;
  ParachuteScene() {
    auto& o = ImageElement("Open_parasuit", {300, 300}, {200, 200});
    o.AddComponent<sky::Button>();
    open = o.AddComponent<Clicks>();
    auto& c = ImageElement("Close_parasuit", {300, 300}, {200, 200});
    c.AddComponent<sky::Button>();
    close = c.AddComponent<Clicks>();
    c.SetActive(false);
  }
};

TEST(ControlKeysTest, AKeyPressesTheFirstActiveControlItIsBoundTo) {
  ParachuteScene scene;
  ControlKeys keys;
  // A click needs a press and a release, and each gets a frame of its own to be processed.
  auto tap = [&](auto press) {
    press(true);
    scene.engine.RunFrame(0.016f);
    press(false);
    scene.engine.RunFrame(0.016f);
  };
  tap([&](bool down) { keys.OnKey(scene.engine, sky::Key::P, down); });
  EXPECT_EQ(scene.open->count, 1);
  EXPECT_TRUE(scene.input().WasKeyReleased(sky::Key::P));  // the key itself reaches the input

  // The parachute is open now: the same key reaches the other button, and so does the pad.
  scene.engine.FindObject("Open_parasuit")->SetActive(false);
  scene.engine.FindByPath("Canvas/Close_parasuit")->SetActive(true);
  tap([&](bool down) { keys.OnKey(scene.engine, sky::Key::P, down); });
  tap([&](bool down) { keys.OnGamepadButton(scene.engine, sky::GamepadButton::East, down); });
  // One click came from the key and one from the pad, while the hidden open button keeps its
  // single click from before.
  EXPECT_EQ(scene.close->count, 2);
  EXPECT_EQ(scene.open->count, 1);
}

TEST(ControlKeysTest, RepeatsAndUnboundKeysPressNothingAndFocusLossLetsGo) {
  ParachuteScene scene;
  ControlKeys keys;
  keys.OnKey(scene.engine, sky::Key::P, true);
  keys.OnKey(scene.engine, sky::Key::P, true);  // auto-repeat, or key and pad together
  keys.OnKey(scene.engine, sky::Key::Q, true);
  scene.engine.RunFrame(0.016f);
  // The repeated press and the unbound Q add no touch to the one that the first press began.
  EXPECT_EQ(scene.input().TouchCount(), 1u);
  // No key-up event was sent, so this call alone has to end the touch.
  keys.ReleaseAll(scene.engine);
  scene.engine.RunFrame(0.016f);
  EXPECT_EQ(scene.input().TouchCount(), 0u);
  EXPECT_EQ(scene.open->count, 1) << "released over the button it pressed";
  EXPECT_EQ(keys.Bindings().at(sky::Key::Space).control, "gas (hold)");
}

// Escape and the pad's Back press "Resume Button" while the pause overlay shows it (on top of
// the pause button), else "Pause Button".
TEST(ControlKeysTest, EscapeAndBackPauseAndResume) {
  uitest::UiScene scene;
  auto button = [&](const char* name) {
    auto& o = scene.ImageElement(name, {300, 300}, {200, 200});
    o.AddComponent<sky::Button>();
    return o.AddComponent<Clicks>();
  };
  Clicks* pause = button("Pause Button");
  Clicks* resume = button("Resume Button");
  // With the resume button hidden, Escape has to fall through to the pause button.
  resume->Object().SetActive(false);
  ControlKeys keys;
  auto tap = [&](auto press) {
    press(true);
    scene.engine.RunFrame(0.016f);
    press(false);
    scene.engine.RunFrame(0.016f);
  };
  tap([&](bool down) { keys.OnKey(scene.engine, sky::Key::Escape, down); });
  EXPECT_EQ(pause->count, 1);
  // Both buttons are active from here on, so the next press shows that resume takes precedence.
  resume->Object().SetActive(true);
  tap([&](bool down) { keys.OnGamepadButton(scene.engine, sky::GamepadButton::Back, down); });
  EXPECT_EQ(resume->count, 1);
  EXPECT_EQ(pause->count, 1);
}

}  // namespace
}  // namespace skyramp
