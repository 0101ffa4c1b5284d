#pragma once
// Camera-facing quads of a particle buffer: four vertices per particle (position xyz, corner
// uv, colour rgba: 9 floats each), corners in the order (-,-) (+,-) (+,+) (-,+); the renderer
// draws them with two triangles per quad in one call.
#include <vector>

#include "engine/core/Math.h"
#include "engine/particles/ParticleBuffer.h"

namespace sky {

inline constexpr int kParticleVertexFloats = 9;
inline constexpr int kParticleQuadFloats = 4 * kParticleVertexFloats;

// How age changes a particle's look: colour and size multipliers blended from start to end
// over its lifetime.
struct ParticleLook {
  Color colorStart{1, 1, 1, 1};
  Color colorEnd{1, 1, 1, 1};
  float sizeStart = 1;
  float sizeEnd = 1;
};

// Appends the quads to `out` (cleared first). `toWorld` places system-space positions in the
// world (nullptr when they are world positions already); `right` and `up` are the camera's.
void WriteParticleQuads(const ParticleBuffer& particles, const Mat4* toWorld, const Vec3& right,
                        const Vec3& up, const ParticleLook& look, std::vector<float>& out);

}  // namespace sky
