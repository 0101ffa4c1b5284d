#pragma once
// A tile of the ground field: the score it awards and whether landing on it skips the freeze.
#include <cstdint>

#include "engine/core/Component.h"

class ScoreObj : public sky::Component {
 public:
  std::int32_t scoreInt = 0;
  bool isKinematicObj = false;
};
