#pragma once
// A shower of paper confetti drawn with the screen it is on, above the screen's dimming
// backdrop: each time it is enabled, pieces fall from above the top edge, sway and spin, and
// are gone after `m_Seconds`. Runs on real time, so a frozen game still celebrates.
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class ConfettiShower : public sky::Component {
 public:
  int m_Count = 70;
  float m_Seconds = 4;
  // Canvas units per second, downwards; each piece a little faster or slower.
  float m_FallSpeed = 520;

  void OnEnable() override;
  void OnDisable() override;
  void OnTick() override;

  std::size_t PieceCount() const { return m_Pieces.size(); }

 private:
  struct Piece {
    sky::Ref<sky::SceneObject> object;
    sky::Vec2 start;
    float speed = 1;
    float sway = 0;
    float phase = 0;
    float spin = 0;
  };

  void Place(const Piece& piece) const;
  void Clear();

  std::vector<Piece> m_Pieces;
  std::mt19937 m_Random{20270102};
  float m_Elapsed = 0;
};
