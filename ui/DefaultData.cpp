/*
 * Looks up the element's parts, records their look at construction and writes it back on demand.
 * Parts that are absent are skipped both ways.
 */
#include "ui/DefaultData.h"

#include "engine/core/SceneObject.h"

DefaultData::DefaultData(sky::SceneObject& i_Element) {
  AlphaGroup = i_Element.GetComponent<sky::CanvasGroup>();
  Image = i_Element.GetComponent<sky::Image>();
  Label = i_Element.GetComponent<sky::Label>();
  Rect = i_Element.GetComponent<sky::RectTransform>();
  // Later parts overwrite earlier ones: an image at 0.4 under a group at 1 leaves Alpha at 1.
  if (Image) Alpha = Image->color.a;
  if (Label) Alpha = Label->color.a;
  if (AlphaGroup) Alpha = AlphaGroup->alpha;
  if (Rect) {
    Position = Rect->anchoredPosition;
    Scale = Rect->Object().LocalScale();
  }
}

void DefaultData::SetDefaultData() {
  if (Image) Image->color.a = Alpha;
  if (Label) Label->color.a = Alpha;
  if (AlphaGroup) AlphaGroup->alpha = Alpha;
  if (Rect) {
    Rect->Object().SetLocalScale(Scale);
    Rect->anchoredPosition = Position;
  }
}
