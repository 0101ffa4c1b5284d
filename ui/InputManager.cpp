/*
 * Samples the pointer on each tick while a touch is held and keeps two pixel vectors, one from the
 * press point and one from the previous sample. Drag and DeltaDrag scale them at query time by the
 * configured sensitivity and a cached screen factor.
 */
#include "ui/InputManager.h"

#include "engine/assets/Fields.h"
#include "engine/ui/Input.h"
#include "framework/ExecutionOrder.h"
#include "framework/GameConfig.h"

SKY_REGISTER_COMPONENT_ORDERED(InputManager, eExecutionOrder::InputManager);
SKY_FIELDS(InputManager, field("DontDestroyLoad", &InputManager::DontDestroyLoad),
           field("m_IsSingletonLogsEnabled", &InputManager::m_IsSingletonLogsEnabled));

namespace {

// 1 / 350: a nominal density for hosts that report none.
constexpr float kNominalInchesPerDot = 0.0028571428f;

sky::Vec3 PointerPosition() {
  const sky::Vec2 p = sky::Input::Current().PointerPosition();
  return {p.x, p.y, 0};
}

}  // namespace

void InputManager::InputDown() {
  m_IsInputDown = true;
  // Both reference points start at the press, so the first tick does not measure from an earlier
  // touch.
  m_InputDownPos = m_LastInputPos = PointerPosition();
  ResetValues();
}

void InputManager::InputUp() {
  m_IsInputDown = false;
  ResetValues();
}

void InputManager::ResetValues() {
  m_DeltaDrag = m_Drag = sky::Vec2(0);
}

void InputManager::OnTick() {
  if (!m_IsInputDown) return;
  const sky::Vec3 p = PointerPosition();
  m_Drag = {p.x - m_InputDownPos.x, p.y - m_InputDownPos.y};
  m_DeltaDrag = {p.x - m_LastInputPos.x, p.y - m_LastInputPos.y};
  // Moved on last, because the delta needs the previous sample. A press at x 100 with ticks at 110
  // and 125 gives drags of 10 and 25 but deltas of 10 and 15.
  m_LastInputPos = p;
}

sky::Vec2 InputManager::Scaled(const sky::Vec2& pixels) {
  const GameConfig* config = GameConfig::Instance();
  // Without a config the sensitivity is neutral.
  const sky::Vec2 sensitivity = config ? config->Input.DragSensitivity : sky::Vec2(1);
  const sky::Vec2 ratio = GetScreenRatio();
  return {pixels.x * sensitivity.x * ratio.x, pixels.y * sensitivity.y * ratio.y};
}

sky::Vec2 InputManager::Drag() {
  return Scaled(m_Drag);
}
sky::Vec2 InputManager::DeltaDrag() {
  return Scaled(m_DeltaDrag);
}

float InputManager::GetScreenPhysicalSize() {
  if (ScreenPhysicalSize == 0) {
    const sky::Input& input = sky::Input::Current();
    ScreenPhysicalSize = (1.0f / input.ScreenDpi()) * static_cast<float>(input.ScreenWidth());
  }
  return ScreenPhysicalSize;
}

sky::Vec2 InputManager::GetScreenRatio() {
  const sky::Vec2 difference = ScreenRatio - sky::Vec2(0);
  // A vector of almost zero length means that the factor has not been computed yet.
  if (glm::dot(difference, difference) >= 1e-10f) return ScreenRatio;
  const sky::Input& input = sky::Input::Current();
  const float width = static_cast<float>(input.ScreenWidth());
  const float height = static_cast<float>(input.ScreenHeight());
  // At 400 dots per inch, 1080 pixels are 2.7 inches wide, and 1080 / 2.7 gives 400 again, stored
  // as 0.4.
  ScreenXRatio = width / GetScreenPhysicalSize();
  ScreenYRatio = height / GetScreenPhysicalSize();
  // A reported density of 0 makes the physical size infinite and both ratios 0; the nominal
  // density then gives 350, stored as 0.35.
  if (ScreenXRatio == 0 || ScreenYRatio == 0) {
    ScreenXRatio = width / (width * kNominalInchesPerDot);
    ScreenYRatio = height / (height * kNominalInchesPerDot);
  }
  ScreenRatio = {ScreenXRatio * 0.001f, ScreenYRatio * 0.001f};
  return ScreenRatio;
}
