/*
 * Extends the engine button with press and drag events and with recolouring of extra images and
 * labels. Pointer calls go to the base button first, where it handles them, and then out to
 * listeners. SetInteractable passes the flag to the base and then walks three lists of elements,
 * each paired by index with one or more lists of authored colours. Those colour lists are only
 * read here, so they remain the source for every later recolouring.
 */
#include "framework/ExtendedButton.h"

#include <string>

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LabelMaterial.h"

SKY_REGISTER_COMPONENT(ExtendedButton);
// An element list and its colour lists must keep the same order and length: entry i of m_Texts
// takes its colour from entry i of m_TextsOriginalColors. m_TextsRich has two such partners, one
// for the text and one for the outline.
SKY_FIELDS(ExtendedButton, inherit<sky::Button>(), field("onDown", &ExtendedButton::onDown),
           field("onUp", &ExtendedButton::onUp), field("OnDownEvent", &ExtendedButton::OnDownEvent),
           field("OnUpEvent", &ExtendedButton::OnUpEvent),
           field("OnBeginDragEvent", &ExtendedButton::OnBeginDragEvent),
           field("OnDragEvent", &ExtendedButton::OnDragEvent),
           field("OnEndDragEvent", &ExtendedButton::OnEndDragEvent),
           field("m_OriginalImage", &ExtendedButton::m_OriginalImage),
           field("m_Images", &ExtendedButton::m_Images),
           field("m_ImagesOriginalColors", &ExtendedButton::m_ImagesOriginalColors),
           field("m_Texts", &ExtendedButton::m_Texts),
           field("m_TextsOriginalColors", &ExtendedButton::m_TextsOriginalColors),
           field("m_TextsRich", &ExtendedButton::m_TextsRich),
           field("m_TextsRichOriginalColors", &ExtendedButton::m_TextsRichOriginalColors),
           field("m_TextsRichOutlineOriginalColors",
                 &ExtendedButton::m_TextsRichOutlineOriginalColors),
           method("SetInteractable", &ExtendedButton::SetInteractable));

// The base button handles the press before listeners run, so they see its state already updated.
// The event carrying the pointer data fires before the plain one.
void ExtendedButton::OnPointerDown(const sky::PointerEvent& event) {
  sky::Button::OnPointerDown(event);
  OnDownEvent.Invoke(event);
  onDown.Invoke();
}

void ExtendedButton::OnPointerUp(const sky::PointerEvent& event) {
  sky::Button::OnPointerUp(event);
  OnUpEvent.Invoke(event);
  onUp.Invoke();
}

void ExtendedButton::OnBeginDrag(const sky::PointerEvent& event) {
  OnBeginDragEvent.Invoke(event);
}
void ExtendedButton::OnDrag(const sky::PointerEvent& event) {
  OnDragEvent.Invoke(event);
}
void ExtendedButton::OnEndDrag(const sky::PointerEvent& event) {
  OnEndDragEvent.Invoke(event);
}

namespace {

// Entries past the end of their colour list have no authored colour: they are left alone and
// reported once per call rather than read out of bounds.
bool HasColor(std::size_t index, std::size_t count, const char* list, const sky::SceneObject& on,
              bool& reported) {
  if (index < count) return true;
  // The flag belongs to the caller and is shared by all its lists, so only the first shortage
  // found is named. With three images and one colour, image 1 is reported, image 2 is passed over
  // silently, and both keep their present colour.
  if (!reported)
    sky::Log::Error(std::string("ExtendedButton '") + on.Name() + "': " + list +
                    " has fewer colours than elements");
  reported = true;
  return false;
}

}  // namespace

void ExtendedButton::SetInteractable(bool i_Value) {
  sky::Button::SetInteractable(i_Value);
  const sky::Color disabled = colors.disabled;
  // Starts from the authored colour, not the one now showing. A channel authored at 0.8 with a
  // disabled value of 0.5 gives 0.4 however often it is disabled, and returns to 0.8 when enabled.
  auto colour = [&](const sky::Color& original) {
    return i_Value ? original : original * disabled;
  };
  bool reported = false;

  for (std::size_t i = 0; i < m_Images.size(); ++i) {
    sky::Image* image = m_Images[i].Get();
    // m_OriginalImage is not recoloured here, yet it still uses up its index, so it needs an entry
    // in the colour list too or the images after it would take the wrong colours.
    if (!image || image == m_OriginalImage.Get()) continue;
    if (!HasColor(i, m_ImagesOriginalColors.size(), "m_ImagesOriginalColors", Object(), reported))
      continue;
    image->color = colour(m_ImagesOriginalColors[i]);
  }
  for (std::size_t i = 0; i < m_Texts.size(); ++i) {
    sky::Label* text = m_Texts[i].Get();
    if (!text) continue;
    if (!HasColor(i, m_TextsOriginalColors.size(), "m_TextsOriginalColors", Object(), reported))
      continue;
    text->color = colour(m_TextsOriginalColors[i]);
  }
  for (std::size_t i = 0; i < m_TextsRich.size(); ++i) {
    sky::RichLabel* text = m_TextsRich[i].Get();
    if (!text) continue;
    // Text and outline are checked separately, so a label missing one of the colours still gets
    // the other.
    if (HasColor(i, m_TextsRichOriginalColors.size(), "m_TextsRichOriginalColors", Object(),
                 reported))
      text->color = colour(m_TextsRichOriginalColors[i]);
    if (HasColor(i, m_TextsRichOutlineOriginalColors.size(), "m_TextsRichOutlineOriginalColors",
                 Object(), reported))
      text->Material().SetColor(sky::LabelMaterial::kOutlineColor,
                                colour(m_TextsRichOutlineOriginalColors[i]));
  }
}
