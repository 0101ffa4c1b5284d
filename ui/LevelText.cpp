/*
 * Keeps a label showing the stored level plus an offset. The label's authored text is saved as the
 * format on enable, and each event rewrites the label from that copy, so the placeholder is still
 * there next time. The same three listeners are added on enable and removed on disable.
 */
#include "ui/LevelText.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "framework/GameManagerBase.h"
#include "framework/StorageManager.h"

SKY_REGISTER_COMPONENT(LevelText);
SKY_FIELDS(LevelText, field("m_Text", &LevelText::m_Text),
           field("m_AddLevel", &LevelText::m_AddLevel));

// Searching resumes after each placeholder, so a "{0}" inside `value` is not expanded again.
// "Level {0}" with "7" gives "Level 7"; a format without a placeholder comes back unchanged.
std::string LevelText::Format(const std::string& format, const std::string& value) {
  static const std::string kPlaceholder = "{0}";
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = format.find(kPlaceholder, from)) != std::string::npos;
       from = at + kPlaceholder.size())
    out += format.substr(from, at - from) + value;
  return out + format.substr(from);
}

void LevelText::OnEnable() {
  if (!m_Text) m_Text = Object().GetComponent<sky::Label>();
  // Taken only while empty: on a later enable the label already reads "Level 7", which has no
  // placeholder left.
  if (m_Text && m_TextFormat.empty()) m_TextFormat = m_Text->text;
  gameRestartCallback();
  GameManagerBase::OnGameReset.Add(this, &LevelText::gameRestartCallback);
  GameManagerBase::OnLevelLoaded.Add(this, &LevelText::gameRestartCallback);
  GameManagerBase::OnLevelStarted.Add(this, &LevelText::gameRestartCallback);
}

void LevelText::OnDisable() {
  GameManagerBase::OnGameReset.Remove(this, &LevelText::gameRestartCallback);
  GameManagerBase::OnLevelLoaded.Remove(this, &LevelText::gameRestartCallback);
  GameManagerBase::OnLevelStarted.Remove(this, &LevelText::gameRestartCallback);
}

void LevelText::gameRestartCallback() {
  if (!m_Text) return;
  const int level = StorageManager::Instance()->GetCurrentLevel() + m_AddLevel;
  m_Text->text = Format(m_TextFormat, std::to_string(level));
}
