#pragma once
// The phase of the player car's run.
#include <cstdint>

enum class CarState : std::int32_t { Default = 0, Ramp = 1, Fly = 2, Ground = 3 };
