#include "ui/StoredValueText.h"

#include "engine/assets/Fields.h"
#include "engine/core/SceneObject.h"
#include "framework/StorageManager.h"
#include "ui/LevelText.h"

SKY_REGISTER_COMPONENT(StoredValueText);
SKY_ENUM_NAMES(StoredValueText::eValue, {"CurrentScore", StoredValueText::eValue::CurrentScore},
               {"HighScore", StoredValueText::eValue::HighScore},
               {"CoinsAmount", StoredValueText::eValue::CoinsAmount});
SKY_FIELDS(StoredValueText, field("m_Value", &StoredValueText::m_Value),
           field("m_Text", &StoredValueText::m_Text), method("Refresh", &StoredValueText::Refresh));

void StoredValueText::OnEnable() {
  if (!m_Text) m_Text = Object().GetComponent<sky::Label>();
  if (m_Text && m_TextFormat.empty()) m_TextFormat = m_Text->text;
  Refresh();
}

void StoredValueText::Refresh() {
  if (!m_Text) return;
  const StorageManager* storage = StorageManager::Instance();
  int value = 0;
  switch (m_Value) {
    case eValue::CurrentScore:
      value = storage->GetCurrentScore();
      break;
    case eValue::HighScore:
      value = storage->GetHighScore();
      break;
    case eValue::CoinsAmount:
      value = storage->GetCoinsAmount();
      break;
  }
  m_Text->text = LevelText::Format(m_TextFormat, value);
}
