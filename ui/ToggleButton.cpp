/*
 * Runs a two-state switch. Enabling the component, calling Set and clicking the button all end in
 * SetState, which moves the knob, stores the state and tells OnToggle; of these, the click is the
 * one that slides the knob instead of placing it at once. SetRefs fills the references during
 * authoring, and OnEnable binds the click only when the required ones are present.
 */
#include "ui/ToggleButton.h"

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "util/ExtensionMethods.h"

SKY_REGISTER_COMPONENT(ToggleButton);
SKY_FIELDS(ToggleButton, field("m_Button", &ToggleButton::m_Button),
           field("m_Title", &ToggleButton::m_Title),
           field("m_ToggleImage", &ToggleButton::m_ToggleImage),
           field("m_OffPosition", &ToggleButton::m_OffPosition),
           field("m_OnPosition", &ToggleButton::m_OnPosition),
           field("OnToggle", &ToggleButton::OnToggle), field("m_isOn", &ToggleButton::m_isOn),
           field("m_DummyTransform", &ToggleButton::m_DummyTransform),
           method("OnButtonDown", &ToggleButton::OnButtonDown), designStep(&ToggleButton::SetRefs));

// The title isn't required: Set tests it before use, so a toggle without a label still works.
bool ToggleButton::HasRefs() const {
  return m_Button && m_ToggleImage && m_OffPosition && m_OnPosition;
}

void ToggleButton::OnEnable() {
  if (!HasRefs()) {
    // Without its parts the toggle cannot work; say which toggle rather than crash.
    sky::Log::Error("ToggleButton '" + Object().Name() + "' is missing its references");
    return;
  }
  // Paired with the removal in OnDisable. Without that, a toggle enabled twice would flip twice on
  // one click and end where it began.
  m_Button->OnClick.Add(this, &ToggleButton::OnButtonDown);
  // Subscribers of OnToggle hear the stored state on this call too, although nothing has changed.
  SetState(m_isOn, false);
}

void ToggleButton::OnDisable() {
  if (m_Button) m_Button->OnClick.RemoveAllListeners();
}

void ToggleButton::Set(const std::string& i_Title, bool i_State, ToggleCallback i_Callback) {
  if (m_Title) m_Title->text = i_Title;
  // Must stay ahead of the listener changes below; after them, the new callback would be called
  // for its own starting state.
  SetState(i_State, false);
  // Every listener goes, those bound in the scene file too.
  OnToggle.RemoveAllListeners();
  OnToggle.RemovePersistentListeners();
  if (i_Callback) OnToggle.Add(std::move(i_Callback));
}

void ToggleButton::SetState(bool i_SetTrue, bool i_Animate) {
  // A slide left over from an earlier call would keep moving the knob after this one has placed
  // it. The tween below carries the same id, so that it can be found here.
  sky::Tweens::KillById(this, false);
  m_DummyTransform = i_SetTrue ? m_OnPosition : m_OffPosition;
  sky::SceneObject* marker = m_DummyTransform.Get();
  ImageToggle* knob = m_ToggleImage.Get();
  // A missing marker or knob skips only the movement; the state is still stored and announced.
  if (marker && knob) {
    const sky::Vec3 target = marker->LocalPosition();
    if (i_Animate)
      sky::Tweens::LocalMove(knob->Object(), target, k_SlideDuration)
          .SetEase(sky::Ease::OutCirc)
          .SetId(this);
    else
      knob->Object().SetLocalPosition(target);
  }
  if (knob) knob->Set(i_SetTrue);
  // Stored before the event goes out, so a listener that reads m_isOn sees the new value.
  m_isOn = i_SetTrue;
  OnToggle.Invoke(i_SetTrue);
}

void ToggleButton::OnButtonDown() {
  sky::Tweens::KillById(this, false);
  SetState(!m_isOn, true);
}

void ToggleButton::SetRefs() {
  sky::SceneObject& self = Object();
  m_Button = self.GetComponentInChildren<sky::Button>(true);
  m_Title = ExtensionMethods::FindDeepChild<sky::Label>(&self, "Title");
  m_ToggleImage = self.GetComponentInChildren<ImageToggle>(true);
  m_OffPosition = ExtensionMethods::FindDeepChild<sky::SceneObject>(&self, "offPosition");
  m_OnPosition = ExtensionMethods::FindDeepChild<sky::SceneObject>(&self, "onPosition");
}
