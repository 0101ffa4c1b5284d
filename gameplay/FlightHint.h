#pragma once
// A one-line hint over the play on the first levels: while the car flies with the parachute
// closed, "Open the parachute early"; while it rolls on the ground, "Hold back to brake". The
// label is empty at every other moment and on later levels.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Label;
}

class FlightHint : public sky::Component {
 public:
  static constexpr const char* kOpenEarly = "Open the parachute early";
  static constexpr const char* kBrake = "Hold back to brake";

  // Designer-set: the hints show on levels up to this one.
  int m_UpToLevel = 3;
  // Above this speed a grounded car is told how to brake.
  float m_RollingSpeed = 3;

  void OnEnable() override;
  void OnTick() override;

  // The hint for a moment of the run ("" for none).
  std::string HintNow() const;

 private:
  sky::Ref<sky::Label> m_Text;
};
