/*
 * Records the state, then activates the matching image's object and deactivates the other; Toggle
 * passes the inverted state through the same path.
 */
#include "ui/ImageToggle.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"

SKY_REGISTER_COMPONENT(ImageToggle);
SKY_FIELDS(ImageToggle, field("m_State", &ImageToggle::m_State),
           field("OnImage", &ImageToggle::OnImage), field("OffImage", &ImageToggle::OffImage),
           method("Set", &ImageToggle::Set), method("Toggle", &ImageToggle::Toggle));

void ImageToggle::Set(bool i_State) {
  m_State = i_State;
  // Either image may be unset: the other one still switches.
  if (sky::Image* off = OffImage.Get()) off->Object().SetActive(!i_State);
  if (sky::Image* on = OnImage.Get()) on->Object().SetActive(i_State);
}
