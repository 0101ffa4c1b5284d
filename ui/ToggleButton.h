#pragma once
// An on/off switch: a title, a knob that slides between two markers and swaps its images, and
// a callback told the new state on every change.
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/ImageToggle.h"

using ToggleCallback = std::function<void(bool)>;

class ToggleButton : public sky::Component {
 public:
  static constexpr float k_SlideDuration = 0.25f;

  sky::Ref<sky::Button> m_Button;
  sky::Ref<sky::Label> m_Title;
  sky::Ref<ImageToggle> m_ToggleImage;
  sky::Ref<sky::SceneObject> m_OffPosition;
  sky::Ref<sky::SceneObject> m_OnPosition;
  // Subscribers are told the new state; Set replaces them all with its callback.
  sky::Event<bool> OnToggle;
  bool m_isOn = false;
  sky::Ref<sky::SceneObject> m_DummyTransform;

  void OnEnable() override;
  void OnDisable() override;

  // Title, then the state without animation (told to the callback stored before), then the
  // new callback.
  virtual void Set(const std::string& i_Title, bool i_State, ToggleCallback i_Callback);
  virtual void SetState(bool i_SetTrue, bool i_Animate);
  virtual void OnButtonDown();
  // Authoring: fills the references from the toggle's children by their fixed names.
  void SetRefs();

 private:
  bool HasRefs() const;
};
