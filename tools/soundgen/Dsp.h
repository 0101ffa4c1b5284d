#pragma once
// Small synthesis helpers for the clip generator: a seeded noise source, one-pole and
// state-variable filters, envelopes and buffers that wrap around (for seamless loops).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr int kRate = 44100;

using Buffer = std::vector<float>;

// xorshift: the same numbers on every machine, so the clips come out the same.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  float Next() {  // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_) / 2147483648.0f - 1.0f;
  }
  float Uniform(float lo, float hi) { return lo + (Next() * 0.5f + 0.5f) * (hi - lo); }

 private:
  std::uint32_t state_;
};

// Chamberlin state-variable filter: low, band and high pass from one state.
class Svf {
 public:
  void Set(double cutoff, double q) {
    f_ = float(2 * std::sin(kPi * std::min(cutoff, kRate / 6.0) / kRate));
    damp_ = float(1.0 / std::max(q, 0.5));
  }
  float Low(float in) {
    Step(in);
    return low_;
  }
  float Band(float in) {
    Step(in);
    return band_;
  }
  float High(float in) {
    Step(in);
    return in - low_ - damp_ * band_;
  }

 private:
  void Step(float in) {
    low_ += f_ * band_;
    const float high = in - low_ - damp_ * band_;
    band_ += f_ * high;
  }
  float f_ = 0.1f, damp_ = 1, low_ = 0, band_ = 0;
};

inline int Frames(double seconds) {
  return int(std::lround(seconds * kRate));
}

// Attack-decay envelope: rises over `attack`, then falls exponentially with time constant
// `decay` (seconds).
inline float AttackDecay(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return float(t / attack);
  return float(std::exp(-(t - attack) / decay));
}

// Attack, hold and release of a held note of `length` seconds.
inline float NoteEnvelope(double t, double length, double attack, double release) {
  if (t < 0 || t > length + release) return 0;
  const double rise = std::min(1.0, t / attack);
  const double fall = t <= length ? 1.0 : 1.0 - (t - length) / release;
  return float(rise * fall * fall);
}

inline double MidiHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A gentle two-pole low pass over the whole buffer: noise bands keep their body and lose hiss.
inline void Soften(Buffer& b, double cutoff) {
  Svf filter;
  filter.Set(cutoff, 0.707);
  for (float& s : b) s = filter.Low(s);
}

// Scales the buffer so its peak is `peak`.
inline void Normalise(Buffer& b, float peak) {
  float top = 0;
  for (float s : b) top = std::max(top, std::fabs(s));
  if (top > 0)
    for (float& s : b) s *= peak / top;
}

// Short fades at both ends so a one-shot starts and stops without a click.
inline void Fades(Buffer& b, double in, double out) {
  const int a = std::min<int>(Frames(in), int(b.size()));
  const int z = std::min<int>(Frames(out), int(b.size()));
  for (int i = 0; i < a; ++i) b[i] *= float(i) / a;
  for (int i = 0; i < z; ++i) b[b.size() - 1 - i] *= float(i) / z;
}

}  // namespace soundgen
