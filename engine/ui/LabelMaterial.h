#pragma once
// The font material of a rich label: named colour and number properties that the text drawing
// reads (outline colour and width). Each rich label owns its own, so changing one label's
// outline never touches another.
#include <map>
#include <string>

#include "engine/core/Math.h"

namespace sky {

class LabelMaterial {
 public:
  static constexpr const char* kOutlineColor = "OutlineColor";
  static constexpr const char* kOutlineWidth = "OutlineWidth";

  LabelMaterial();

  void SetColor(const std::string& property, const Color& value) { colors_[property] = value; }
  // Transparent black for a property never set.
  Color GetColor(const std::string& property) const;
  bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }
  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  float GetFloat(const std::string& property) const;

 private:
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
};

}  // namespace sky
