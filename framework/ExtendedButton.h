#pragma once
// A button that also reports the moment a pointer goes down, comes up and drags, to any number
// of listeners, whether or not it is interactable, and that recolours its listed images and
// labels from their authored colours when made non-interactable.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RichLabel.h"

class ExtendedButton : public sky::Button,
                       public sky::BeginDragHandler,
                       public sky::DragHandler,
                       public sky::EndDragHandler {
 public:
  sky::Event<> onDown;
  sky::Event<> onUp;
  sky::Event<const sky::PointerEvent&> OnDownEvent;
  sky::Event<const sky::PointerEvent&> OnUpEvent;
  sky::Event<const sky::PointerEvent&> OnBeginDragEvent;
  sky::Event<const sky::PointerEvent&> OnDragEvent;
  sky::Event<const sky::PointerEvent&> OnEndDragEvent;

  sky::Ref<sky::Image> m_OriginalImage;
  std::vector<sky::Ref<sky::Image>> m_Images;
  std::vector<sky::Color> m_ImagesOriginalColors;
  std::vector<sky::Ref<sky::Label>> m_Texts;
  std::vector<sky::Color> m_TextsOriginalColors;
  std::vector<sky::Ref<sky::RichLabel>> m_TextsRich;
  std::vector<sky::Color> m_TextsRichOriginalColors;
  std::vector<sky::Color> m_TextsRichOutlineOriginalColors;

  void OnPointerDown(const sky::PointerEvent& event) override;
  void OnPointerUp(const sky::PointerEvent& event) override;
  void OnBeginDrag(const sky::PointerEvent& event) override;
  void OnDrag(const sky::PointerEvent& event) override;
  void OnEndDrag(const sky::PointerEvent& event) override;

  // Sets the interactable flag and recolours from the authored colours: as authored when true,
  // multiplied by the disabled colour when false. Repeated calls never compound.
  void SetInteractable(bool i_Value);
};
