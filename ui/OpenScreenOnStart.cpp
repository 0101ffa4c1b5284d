/*
 * Asks the menu manager for the screen named in m_ScreenName on the first tick, skipping an empty
 * name.
 */
#include "ui/OpenScreenOnStart.h"

#include "engine/assets/Fields.h"
#include "framework/MenuManagerBase.h"

SKY_REGISTER_COMPONENT(OpenScreenOnStart);
SKY_FIELDS(OpenScreenOnStart, field("m_ScreenName", &OpenScreenOnStart::m_ScreenName));

void OpenScreenOnStart::OnFirstTick() {
  if (!m_ScreenName.empty()) MenuManagerBase::Instance()->OpenMenuScreen(m_ScreenName);
}
