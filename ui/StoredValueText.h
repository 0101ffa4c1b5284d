#pragma once
// Writes one stored result (the landed score, the best score or the coins) into a label
// through the label's authored text as the format ("Best {0}"), each time it is enabled.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Label.h"

class StoredValueText : public sky::Component {
 public:
  enum class eValue : std::int32_t { CurrentScore = 0, HighScore = 1, CoinsAmount = 2 };

  eValue m_Value = eValue::CurrentScore;
  // The label written into; the one on this object when not set.
  sky::Ref<sky::Label> m_Text;

  void OnEnable() override;
  void Refresh();

 private:
  std::string m_TextFormat;
};
