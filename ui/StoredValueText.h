#pragma once
// Writes one stored value (the landed score, the best score, the coins, or "On" / "Off" for
// the vibration switch) into a label through the label's authored text as the format
// ("Best {0}"), each time it is enabled or asked to.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Label.h"

class StoredValueText : public sky::Component {
 public:
  enum class eValue : std::int32_t {
    CurrentScore = 0,
    HighScore = 1,
    CoinsAmount = 2,
    IsVibrationOn = 3
  };

  eValue m_Value = eValue::CurrentScore;
  // The label written into; the one on this object when not set.
  sky::Ref<sky::Label> m_Text;

  void OnEnable() override;
  void Refresh();
  // The text that stands for {0}.
  std::string Value() const;

 private:
  std::string m_TextFormat;
};
