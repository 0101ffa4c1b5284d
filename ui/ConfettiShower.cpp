/*
 * Scatters paper pieces as child objects when enabled and moves them by elapsed time until the
 * shower ends. OnEnable records each piece's random start and motion, OnTick advances the shared
 * clock m_Elapsed, and Place computes position and rotation from that clock. Clear destroys the
 * pieces on timeout, on disable and before a new shower.
 */
#include "ui/ConfettiShower.h"

#include <array>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

SKY_REGISTER_COMPONENT(ConfettiShower);
SKY_FIELDS(ConfettiShower, field("m_Count", &ConfettiShower::m_Count),
           field("m_Seconds", &ConfettiShower::m_Seconds),
           field("m_FallSpeed", &ConfettiShower::m_FallSpeed));

namespace {
// Bright paper that stands out on the dimmed play and on the card alike.
constexpr std::array<sky::Color, 6> kPaper = {
    sky::Color{1.0f, 0.80f, 0.20f, 1},  sky::Color{0.99f, 0.45f, 0.25f, 1},
    sky::Color{0.30f, 0.80f, 0.45f, 1}, sky::Color{0.35f, 0.65f, 1.0f, 1},
    sky::Color{0.95f, 0.45f, 0.80f, 1}, sky::Color{1, 1, 1, 1}};
}  // namespace

void ConfettiShower::OnEnable() {
  // Without this, enabling twice in a row would leave the old pieces beside the new ones.
  Clear();
  m_Elapsed = 0;
  const sky::RectTransform* area = Object().GetComponent<sky::RectTransform>();
  if (!area) return;
  const sky::Vec2 size = area->Size();
  std::uniform_real_distribution<float> unit(0, 1);
  for (int i = 0; i < m_Count; ++i) {
    sky::SceneObject& o = Object().Owner().CreateObject("Confetti", &Object());
    auto* rect = o.AddComponent<sky::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta = {18 + 14 * unit(m_Random), 30 + 16 * unit(m_Random)};
    auto* image = o.AddComponent<sky::Image>();
    image->color = kPaper[i % kPaper.size()];
    // Falling pieces must not take touches meant for the controls beneath them.
    image->raycastTarget = false;
    // Spread over the width, staggered above the top edge so they arrive over a second or so.
    const sky::Vec2 start{(unit(m_Random) - 0.5f) * size.x,
                          size.y * 0.5f + 40 + unit(m_Random) * size.y * 0.6f};
    // Speed factor 0.7 to 1.3, sway 30 to 80 units, phase within one turn, spin up to 360 degrees
    // a second either way.
    m_Pieces.push_back({&o, start, 0.7f + 0.6f * unit(m_Random), 30 + 50 * unit(m_Random),
                        unit(m_Random) * 6.28f, (unit(m_Random) - 0.5f) * 720});
    // Placed for time zero now, so that no piece waits at its default position for the first tick.
    Place(m_Pieces.back());
  }
}

void ConfettiShower::OnDisable() {
  Clear();
}

void ConfettiShower::OnTick() {
  if (m_Pieces.empty()) return;
  m_Elapsed += sky::Time::UnscaledDelta();
  if (m_Elapsed >= m_Seconds) {
    Clear();
    return;
  }
  for (const Piece& piece : m_Pieces) Place(piece);
}

void ConfettiShower::Place(const Piece& piece) const {
  if (!piece.object) return;
  const float t = m_Elapsed;
  auto* rect = piece.object->GetComponent<sky::RectTransform>();
  // Worked out from the start rather than added up per frame: at the default fall speed, a piece
  // of factor 1 is 1040 units lower after 2 seconds.
  rect->anchoredPosition = {piece.start.x + piece.sway * std::sin(piece.phase + t * 3),
                            piece.start.y - m_FallSpeed * piece.speed * t};
  piece.object->SetLocalEulerAngles(sky::Vec3(0, 0, piece.spin * t));
}

void ConfettiShower::Clear() {
  for (const Piece& piece : m_Pieces)
    if (piece.object) Object().Owner().Destroy(*piece.object);
  m_Pieces.clear();
}
