/*
 * Reads the player car's engine flag on each after-tick and sets the readouts' alpha and the
 * mark's visibility from it; without a car or its controller, the engine does not count as off.
 */
#include "gameplay/EngineOffMark.h"

#include "engine/assets/Fields.h"
#include "engine/ui/Label.h"
#include "engine/vehicle/CarController.h"
#include "gameplay/PlayerController.h"

SKY_REGISTER_COMPONENT(EngineOffMark);
SKY_FIELDS(EngineOffMark, field("m_Dimmed", &EngineOffMark::m_Dimmed),
           field("m_Mark", &EngineOffMark::m_Mark),
           field("m_DimAlpha", &EngineOffMark::m_DimAlpha));

bool EngineOffMark::EngineOff() const {
  const PlayerController* car = PlayerController::Instance();
  return car && car->m_CarController && !car->m_CarController->engineRunning;
}

void EngineOffMark::OnAfterTick() {
  // Captured once, before any dimming, so each tick scales the original alpha: 0.8 gives 0.24
  // every time instead of fading further. Null entries store 1 to keep the indexes aligned.
  if (m_Alphas.empty())
    for (const auto& label : m_Dimmed) m_Alphas.push_back(label ? label->color.a : 1.0f);
  const bool off = EngineOff();
  for (std::size_t i = 0; i < m_Dimmed.size(); ++i)
    if (m_Dimmed[i]) m_Dimmed[i]->color.a = off ? m_Alphas[i] * m_DimAlpha : m_Alphas[i];
  if (m_Mark && m_Mark->IsActiveSelf() != off) m_Mark->SetActive(off);
}
