#pragma once
// Writes the name of the layout in play into a label, through the label's authored text as the
// format ("{0}"), when it is enabled and on every level start.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Label;
}

class LayoutNameText : public sky::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Refresh();

 private:
  sky::Ref<sky::Label> m_Text;
  std::string m_Format;
};
