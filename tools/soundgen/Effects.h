#pragma once
// The game's sound effects, mono at 44.1 kHz. The loops (engine, wind) repeat without a seam.
#include "tools/soundgen/Dsp.h"

namespace soundgen {

Buffer UiClick();
Buffer EngineLoop();
Buffer WindLoop();
Buffer ParachuteOpen();
Buffer ParachuteClose();
Buffer LandingThud();
Buffer ScoreChime();
Buffer LevelComplete();
Buffer LevelFailed();
Buffer Cheers(std::uint32_t seed);

}  // namespace soundgen
