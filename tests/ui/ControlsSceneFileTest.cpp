/*
 * Takes a settings toggle from authored JSON through its whole life: parse, build, draw, click,
 * save and load again. The parts depend on ids in the text, since the button tints its image and
 * title and calls the knob by reference. The second load uses a new engine, so whatever it shows
 * must have come from the saved text.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/RichLabel.h"
#include "framework/ExtendedButton.h"
#include "ui/ToggleButton.h"

namespace {

// An authored settings toggle: its button's click is bound in the file to the knob's Toggle.
const char* kScene = R"({"objects": [
  {"id": 1, "name": "Canvas", "components": [{"type": "Canvas", "fields": {"sortOrder": 2}}]},
  {"id": 2, "name": "Vibration", "parent": 1, "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0],
                                         "sizeDelta": [0, 200], "anchoredPosition": [0, 100]}},
    {"type": "Image", "fields": {"color": [1, 1, 1, 0.5], "fillMethod": "Radial360",
                                 "fillAmount": 0.25}},
    {"type": "ExtendedButton", "fields": {
      "colors": {"disabled": [1, 1, 1, 0.5]},
      "m_Images": [2], "m_ImagesOriginalColors": [[0.2, 0.4, 0.6, 1]],
      "m_TextsRich": [3], "m_TextsRichOriginalColors": [[1, 1, 1, 1]],
      "m_TextsRichOutlineOriginalColors": [[0, 0, 0, 1]],
      "OnClick": [{"target": 4, "component": "ImageToggle", "method": "Toggle"}]}}]},
  {"id": 3, "name": "Title", "parent": 2, "components": [
    {"type": "RichLabel", "fields": {"text": "Vibration", "fontSize": 48,
                                     "alignment": "Left", "outlineColor": [0, 0, 0, 1],
                                     "outlineWidth": 0.25}}]},
  {"id": 4, "name": "Knob", "parent": 2, "components": [
    {"type": "ImageToggle", "fields": {"m_State": true}}]}
]})";

TEST(ControlsSceneFile, AuthoredControlsLoadWorkAndWriteBackUnchanged) {
  sky::Engine engine;
  sky::Json document;
  ASSERT_TRUE(sky::SceneFile::ParseJson(kScene, "settings.json", document));
  auto built = sky::SceneFile::Build(engine, document, "settings.json");
  ASSERT_TRUE(built) << built.Error().ToString();

  auto* button = engine.FindByPath("Canvas/Vibration")->GetComponent<ExtendedButton>();
  auto* title = engine.FindByPath("Canvas/Vibration/Title")->GetComponent<sky::RichLabel>();
  auto* knob = engine.FindByPath("Canvas/Vibration/Knob")->GetComponent<ImageToggle>();
  ASSERT_TRUE(button && title && knob);
  EXPECT_EQ(title->OutlineWidth(), 0.25f);
  EXPECT_EQ(title->alignment, sky::TextAlignment::Left);
  EXPECT_EQ(button->colors.disabled, (sky::Color{1, 1, 1, 0.5f}));

  const auto items = sky::BuildCanvasDrawList(engine);
  // The image and the title are drawn; the knob has no graphic and adds no item.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].fillMethod, sky::FillMethod::Radial360);
  // The anchors span the canvas and sizeDelta adds no width, hence 1080. The height of 200 centred
  // on y = 100 covers 0 to 200.
  EXPECT_EQ(items[0].bounds, (sky::Rect{{0, 0}, {1080, 200}}));
  EXPECT_EQ(items[0].canvasSortOrder, 2);

  button->SetInteractable(false);
  // The disabled tint multiplies the stored outline colour: alpha 1 * 0.5 = 0.5.
  EXPECT_EQ(title->OutlineColor(), (sky::Color{0, 0, 0, 0.5f}));
  button->SetInteractable(true);
  button->Click();  // the persistent listener from the file
  EXPECT_FALSE(knob->m_State);
  // Puts the knob back to its authored state before the scene is saved.
  knob->Toggle();

  const std::string saved = sky::SceneFile::ToText(sky::SceneFile::WriteScene(engine));
  sky::Engine again;
  ASSERT_TRUE(sky::SceneFile::ParseJson(saved, "saved.json", document));
  ASSERT_TRUE(sky::SceneFile::Build(again, document, "saved.json"));
  // Compares two saved texts, not the authored one, so differences in layout or written defaults
  // do not count.
  EXPECT_EQ(sky::SceneFile::ToText(sky::SceneFile::WriteScene(again)), saved);
  // A field dropped by the first save would be absent from both texts and go unnoticed above, so
  // one authored value is checked directly.
  EXPECT_EQ(
      again.FindByPath("Canvas/Vibration/Title")->GetComponent<sky::RichLabel>()->OutlineWidth(),
      0.25f);
}

}  // namespace
