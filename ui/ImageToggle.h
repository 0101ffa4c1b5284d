#pragma once
// Shows an on or an off state by activating one of two images.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class ImageToggle : public sky::Component {
 public:
  bool m_State = false;
  sky::Ref<sky::Image> OnImage;
  sky::Ref<sky::Image> OffImage;

  void Set(bool i_State);
  void Toggle() { Set(!m_State); }
};
