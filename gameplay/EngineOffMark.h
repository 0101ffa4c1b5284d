#pragma once
// On the dashboard: while the player car's engine is off (on the ground it is switched off on
// every tick), the rev and gear readouts are dimmed and an "ENGINE OFF" mark shows over them;
// the road speed stays live.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace sky {
class Label;
}

class EngineOffMark : public sky::Component {
 public:
  // Designer-set.
  std::vector<sky::Ref<sky::Label>> m_Dimmed;  // the rev and gear readouts
  sky::Ref<sky::SceneObject> m_Mark;
  float m_DimAlpha = 0.3f;

  bool EngineOff() const;
  void OnAfterTick() override;

 private:
  std::vector<float> m_Alphas;  // the readouts' own alpha
};
