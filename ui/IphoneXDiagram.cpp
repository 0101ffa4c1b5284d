/*
 * Finds a canvas below the object and on each tick enables it exactly when the screen's height
 * divided by its width equals IphoneXAspectRatio to two decimals.
 */
#include "ui/IphoneXDiagram.h"

#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Input.h"

SKY_REGISTER_COMPONENT(IphoneXDiagram);
SKY_FIELDS(IphoneXDiagram, field("IphoneXAspectRatio", &IphoneXDiagram::IphoneXAspectRatio));

void IphoneXDiagram::OnCreate() {
  Canvas = Object().GetComponentInChildren<sky::Canvas>(true);
  if (!Canvas) sky::Log::Error("IphoneXDiagram '" + Object().Name() + "' has no canvas below it");
}

float IphoneXDiagram::RoundRatio(float ratio) {
  return std::nearbyint(ratio * 100.0f) / 100.0f;  // the default rounding mode: halves to even
}

bool IphoneXDiagram::Matches(int width, int height, float aspectRatio) {
  const float r = static_cast<float>(height) / static_cast<float>(width);
  // Both sides are rounded, so a 1125 by 2436 screen, at 2.1653, matches a setting of 2.17.
  return RoundRatio(r) == RoundRatio(aspectRatio);
}

void IphoneXDiagram::OnTick() {
  sky::Canvas* canvas = Canvas.Get();
  const sky::Input& input = sky::Input::Current();
  // A width of 0 would mean dividing by zero in Matches.
  if (!canvas || input.ScreenWidth() <= 0) return;
  const bool show = Matches(input.ScreenWidth(), input.ScreenHeight(), IphoneXAspectRatio);
  // The canvas is touched only when its state has to change.
  if (show != canvas->IsEnabled()) canvas->SetEnabled(show);
}
