/*
 * Takes a screen through the same chain for opening and closing: a start callback to the menu
 * manager, the animation step, then an end callback. The animation step here just switches the
 * object on or off and moves on at once, so the whole chain finishes within the call.
 */
#include "framework/MenuScreenBase.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "framework/MenuManagerBase.h"

SKY_REGISTER_COMPONENT(MenuScreenBase);
SKY_FIELDS(MenuScreenBase, field("HideOnReset", &MenuScreenBase::HideOnReset),
           method("Open", &MenuScreenBase::Open), method("Close", &MenuScreenBase::Close),
           method("OpenDebug", &MenuScreenBase::OpenDebug),
           method("CloseDebug", &MenuScreenBase::CloseDebug));

void MenuScreenBase::Open() {
  OnScreenOpenStart();
}

void MenuScreenBase::OnScreenOpenStart() {
  MenuManagerBase::Instance()->OnMenu_ScreenOpenStart(this);
  OpenAnim();
}

void MenuScreenBase::OpenAnim() {
  Object().SetActive(true);
  // The end step has to follow, since it is what puts the screen on the manager's list of opened
  // screens.
  OnScreenOpenEnd();
}

void MenuScreenBase::OnScreenOpenEnd() {
  MenuManagerBase::Instance()->OnMenu_ScreenOpenEnd(this);
}

void MenuScreenBase::Close() {
  OnScreenCloseStart();
}

void MenuScreenBase::OnScreenCloseStart() {
  MenuManagerBase::Instance()->OnMenu_ScreenCloseStart(this);
  CloseAnim();
}

void MenuScreenBase::CloseAnim() {
  Object().SetActive(false);
  OnScreenCloseEnd();
}

void MenuScreenBase::OnScreenCloseEnd() {
  MenuManagerBase::Instance()->OnMenu_ScreenCloseEnd(this);
}

// The host only runs while the game plays, so these always act.
void MenuScreenBase::OpenDebug() {
  Open();
}
void MenuScreenBase::CloseDebug() {
  Close();
}

void MenuScreenBase::Reset() {
  // Works outside the open and close chains, so the manager gets no callback. With HideOnReset set
  // the screen ends hidden, otherwise shown.
  Object().SetActive(!HideOnReset);
}
