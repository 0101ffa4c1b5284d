#include "ui/SafeAreaPanel.h"

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "ui/SafeArea.h"

SKY_REGISTER_COMPONENT(SafeAreaPanel);
SKY_FIELDS(SafeAreaPanel);

// Not while the scene loads: a loaded scene saves back as it was authored. The first tick comes
// before the first picture.
void SafeAreaPanel::OnEnable() {
  if (m_Started) Apply();
}

void SafeAreaPanel::OnFirstTick() {
  m_Started = true;
  Apply();
}

void SafeAreaPanel::OnTick() {
  const sky::Input& input = Object().Owner().System<sky::Input>();
  if (sky::Vec2(input.ScreenWidth(), input.ScreenHeight()) != m_AppliedFor) Apply();
}

void SafeAreaPanel::Apply() {
  const sky::Input& input = Object().Owner().System<sky::Input>();
  m_AppliedFor = sky::Vec2(input.ScreenWidth(), input.ScreenHeight());
  sky::RectTransform* rect = Object().GetComponent<sky::RectTransform>();
  const sky::Canvas* canvas = rect ? rect->OwningCanvas() : nullptr;
  if (!canvas) return;
  const sky::Vec2 size = canvas->RootCanvas().Size();
  const sky::Rect safe = SafeArea::Of(size);
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 0.5f};
  // Offsets from the full canvas: the centre moves by the difference of the two insets.
  rect->sizeDelta = safe.size - size;
  rect->anchoredPosition = safe.Center() - size * 0.5f;
}
