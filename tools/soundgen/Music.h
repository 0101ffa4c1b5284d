#pragma once
// The music loop: a calm piece in F major for soft pads, a round bass, a light pluck and a
// gentle lead, stereo at 44.1 kHz, whose end runs into its start.
#include "tools/soundgen/Dsp.h"

namespace soundgen {

struct Stereo {
  Buffer left, right;
};

Stereo MusicLoop();

}  // namespace soundgen
