#pragma once
// Text with a face colour (the graphic's colour) and an outline held on the label's own font
// material.
#include "engine/ui/Label.h"
#include "engine/ui/LabelMaterial.h"

namespace sky {

class RichLabel : public Label {
 public:
  LabelMaterial& Material() { return material_; }
  const LabelMaterial& Material() const { return material_; }

  Color OutlineColor() const { return material_.GetColor(LabelMaterial::kOutlineColor); }
  void SetOutlineColor(const Color& c) { material_.SetColor(LabelMaterial::kOutlineColor, c); }
  float OutlineWidth() const { return material_.GetFloat(LabelMaterial::kOutlineWidth); }
  void SetOutlineWidth(float w) { material_.SetFloat(LabelMaterial::kOutlineWidth, w); }

  // The outline as scene files store it; the material holds the live values.
  Color storedOutlineColor{0, 0, 0, 1};
  float storedOutlineWidth = 0;
  void StoreMaterial() {
    storedOutlineColor = OutlineColor();
    storedOutlineWidth = OutlineWidth();
  }
  void ApplyStoredMaterial() {
    SetOutlineColor(storedOutlineColor);
    SetOutlineWidth(storedOutlineWidth);
  }

 private:
  LabelMaterial material_;
};

}  // namespace sky
