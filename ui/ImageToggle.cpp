#include "ui/ImageToggle.h"

#include "engine/core/SceneObject.h"

SKY_REGISTER_COMPONENT(ImageToggle);

void ImageToggle::Set(bool i_State) {
  m_State = i_State;
  if (sky::Image* off = OffImage.Get()) off->Object().SetActive(!i_State);
  if (sky::Image* on = OnImage.Get()) on->Object().SetActive(i_State);
}
