/*
 * Turns each live particle into four world-space vertices, blending size and colour by the share
 * of its lifetime used up and spanning the corners along the rotated camera axes.
 */
#include "engine/particles/ParticleQuads.h"

namespace sky {

void WriteParticleQuads(const ParticleBuffer& p, const Mat4* toWorld, const Vec3& right,
                        const Vec3& up, const ParticleLook& look, std::vector<float>& out) {
  // Sized up front, so the loop can write through a raw pointer; old contents are overwritten.
  out.resize(p.count * kParticleQuadFloats);
  float* o = out.data();
  const Vec4 c0{look.colorStart.r, look.colorStart.g, look.colorStart.b, look.colorStart.a};
  const Vec4 dc = Vec4{look.colorEnd.r, look.colorEnd.g, look.colorEnd.b, look.colorEnd.a} - c0;
  const float ds = look.sizeEnd - look.sizeStart;
  static constexpr float kCorner[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (std::size_t i = 0; i < p.count; ++i) {
    const float t = p.age[i] / p.lifetime[i];
    const float half = 0.5f * p.size[i] * (look.sizeStart + ds * t);
    // The quad's own axes: the camera's, turned by the particle's rotation.
    const Vec3 ax = (right * p.cosR[i] + up * p.sinR[i]) * half;
    // With cos 0 and sin 1, ax points along up and ay along -right: a quarter turn.
    const Vec3 ay = (up * p.cosR[i] - right * p.sinR[i]) * half;
    Vec3 centre{p.px[i], p.py[i], p.pz[i]};
    // Only the centre is transformed, so the system's scale and rotation do not change the quad's
    // size or tilt.
    if (toWorld) centre = Vec3(*toWorld * Vec4(centre, 1));
    const float cr = p.r[i] * (c0.x + dc.x * t), cg = p.g[i] * (c0.y + dc.y * t),
                cb = p.b[i] * (c0.z + dc.z * t), ca = p.a[i] * (c0.w + dc.w * t);
    for (int k = 0; k < 4; ++k) {
      const Vec3 v = centre + ax * kCorner[k][0] + ay * kCorner[k][1];
      o[0] = v.x, o[1] = v.y, o[2] = v.z;
      o[3] = kUv[k][0], o[4] = kUv[k][1];
      o[5] = cr, o[6] = cg, o[7] = cb, o[8] = ca;
      o += kParticleVertexFloats;
    }
  }
}

}  // namespace sky
