#pragma once
// Writes the current level into a label through the label's authored text as the format
// ("Level {0}"), again on every game reset, level load and level start.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Label.h"

class LevelText : public sky::Component {
 public:
  // The label written into; the one on this object when not set.
  sky::Ref<sky::Label> m_Text;
  // Added to the stored level before display.
  int m_AddLevel = 0;

  void OnEnable() override;
  void OnDisable() override;
  void gameRestartCallback();

  // `format` with every "{0}" replaced by `value`.
  static std::string Format(const std::string& format, const std::string& value);

 private:
  std::string m_TextFormat;
};
