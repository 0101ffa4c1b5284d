/*
 * Shows one stored value in a label. The label's authored text is saved as the format on enable,
 * and Refresh fills it through LevelText::Format. No change events are listened to, so code that
 * alters the value must call Refresh to update a visible label.
 */
#include "ui/StoredValueText.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "framework/StorageManager.h"
#include "ui/LevelText.h"

SKY_REGISTER_COMPONENT(StoredValueText);
SKY_ENUM_NAMES(StoredValueText::eValue, {"CurrentScore", StoredValueText::eValue::CurrentScore},
               {"HighScore", StoredValueText::eValue::HighScore},
               {"CoinsAmount", StoredValueText::eValue::CoinsAmount},
               {"IsVibrationOn", StoredValueText::eValue::IsVibrationOn});
SKY_FIELDS(StoredValueText, field("m_Value", &StoredValueText::m_Value),
           field("m_Text", &StoredValueText::m_Text), method("Refresh", &StoredValueText::Refresh));

void StoredValueText::OnEnable() {
  if (!m_Text) m_Text = Object().GetComponent<sky::Label>();
  // Saved once, since after the first refresh the label holds the finished text without its
  // placeholder.
  if (m_Text && m_TextFormat.empty()) m_TextFormat = m_Text->text;
  Refresh();
}

void StoredValueText::Refresh() {
  if (m_Text) m_Text->text = LevelText::Format(m_TextFormat, Value());
}

std::string StoredValueText::Value() const {
  const StorageManager* storage = StorageManager::Instance();
  switch (m_Value) {
    case eValue::CurrentScore:
      return std::to_string(storage->GetCurrentScore());
    case eValue::HighScore:
      return std::to_string(storage->GetHighScore());
    case eValue::CoinsAmount:
      return std::to_string(storage->GetCoinsAmount());
    case eValue::IsVibrationOn:
      return storage->GetIsVibrationOn() ? "On" : "Off";
  }
  // Reached only when m_Value holds a number outside the enum; "Best {0}" then shows as "Best ".
  return {};
}
