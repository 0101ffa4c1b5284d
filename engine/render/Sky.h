#pragma once
// The backdrop of the scene: a vertical gradient from the horizon to the zenith with the sun's
// disc where the main light comes from, and distance fog that fades surfaces into the horizon
// colour, so the ground has no visible edge. Without a Sky the camera's clear colour shows and
// nothing is fogged.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sky {

class Engine;

class Sky : public Component {
 public:
  Color zenithColor{0.25f, 0.55f, 0.95f, 1};
  Color horizonColor{0.80f, 0.90f, 1.0f, 1};  // also the fog colour
  Color sunColor{1, 0.97f, 0.85f, 1};
  float sunSize = 3;  // angular radius of the disc, degrees
  // The disc sits where the main light comes from, or (off) where the picture wants it: the
  // way to the sun as Euler degrees turning +Z (pitch -10 is 10 degrees above the horizon).
  bool sunFollowsLight = true;
  Vec3 sunDirection{-30, 0, 0};
  float fogStart = 80;
  float fogEnd = 380;

  static Sky* Main(const Engine& engine);
  Vec3 ToSun(const Vec3& lightDirection) const;
};

}  // namespace sky
