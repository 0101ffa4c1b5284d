/*
 * Keeps the label's first text as a format and rewrites the label from it in Refresh, which is
 * subscribed only while enabled.
 */
#include "gameplay/LayoutNameText.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "framework/GameManagerBase.h"
#include "gameplay/LevelLayouts.h"
#include "ui/LevelText.h"

SKY_REGISTER_COMPONENT(LayoutNameText);
SKY_FIELDS(LayoutNameText, method("Refresh", &LayoutNameText::Refresh));

void LayoutNameText::OnEnable() {
  if (!m_Text) m_Text = Object().GetComponent<sky::Label>();
  // Must run before Refresh overwrites the text; the empty check keeps a later enable from taking
  // a written name as the format.
  if (m_Text && m_Format.empty()) m_Format = m_Text->text;
  Refresh();
  GameManagerBase::OnLevelStarted.Add(this, &LayoutNameText::Refresh);
}

void LayoutNameText::OnDisable() {
  GameManagerBase::OnLevelStarted.Remove(this, &LayoutNameText::Refresh);
}

void LayoutNameText::Refresh() {
  const LevelLayouts* layouts = LevelLayouts::Instance();
  if (m_Text && layouts) m_Text->text = LevelText::Format(m_Format, layouts->CurrentName());
}
