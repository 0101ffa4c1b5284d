#include "tools/soundgen/Effects.h"

namespace soundgen {
namespace {

// A tone of a few partials (frequency ratio, level, decay in seconds), added into `out`.
struct Partial {
  double ratio, level, decay;
};
void Bell(Buffer& out, double start, double hz, double level, const std::vector<Partial>& parts) {
  const int from = Frames(start);
  for (int i = from; i < int(out.size()); ++i) {
    const double t = double(i - from) / kRate;
    double s = 0;
    for (const Partial& p : parts)
      s += p.level * AttackDecay(t, 0.004, p.decay) * std::sin(2 * kPi * hz * p.ratio * t);
    out[i] += float(level * s);
  }
}

// Noise through a band pass, shaped by `envelope(t)`, added into `out`.
template <class Envelope>
void NoiseBand(Buffer& out, Noise& noise, double cutoff, double q, double level,
               Envelope envelope) {
  Svf filter;
  filter.Set(cutoff, q);
  for (int i = 0; i < int(out.size()); ++i)
    out[i] += float(level * envelope(double(i) / kRate) * filter.Band(noise.Next()));
}

// Runs `make(i, noise)` over `passes` copies of a loop of `frames` and keeps the last, so every
// filter inside has settled into the loop and its end meets its start.
template <class Make>
Buffer SeamlessLoop(int frames, int passes, Make make) {
  Buffer out(frames);
  for (int pass = 0; pass < passes; ++pass)
    for (int i = 0; i < frames; ++i) {
      const float s = make(i);
      if (pass == passes - 1) out[i] = s;
    }
  return out;
}

}  // namespace

Buffer UiClick() {
  Buffer b(Frames(0.06));
  Bell(b, 0, 1760, 0.6, {{1, 1, 0.008}, {2.01, 0.3, 0.004}});
  Bell(b, 0, 880, 0.5, {{1, 1, 0.018}});
  Normalise(b, 0.6f);
  Fades(b, 0.0005, 0.01);
  return b;
}

Buffer EngineLoop() {
  // One second holds exactly 50 cycles of the 50 Hz firing note, so the loop has no seam; the
  // game bends the pitch with the engine's revolutions.
  constexpr double f0 = 50;
  const int frames = kRate;
  Noise noise(11);
  Buffer grit(frames);
  for (float& s : grit) s = noise.Next();
  Svf rough;
  rough.Set(700, 0.8);
  Buffer out = SeamlessLoop(frames, 3, [&](int i) {
    const double t = double(i) / kRate;
    double tone = 0;
    for (int n = 1; n <= 16; ++n) {
      const double level = (n % 2 ? 1.0 : 0.7) / std::pow(n, 1.6);
      tone += level * std::sin(2 * kPi * f0 * n * t + n * 0.7);
    }
    // Each firing gives a smooth swell of air: the tone and the grit rise and fall with it.
    const double phase = 2 * kPi * f0 * t;
    const double pulse = 0.6 + 0.4 * std::pow(0.5 + 0.5 * std::cos(phase), 3);
    const double half = 0.85 + 0.15 * std::sin(phase * 0.5);  // uneven cylinders
    return float(pulse * half * (tone + 0.35 * rough.Low(grit[i])));
  });
  Normalise(out, 0.55f);
  return out;
}

Buffer WindLoop() {
  const int frames = Frames(4.0);
  Noise noise(23);
  Buffer air(frames);
  for (float& s : air) s = noise.Next();
  Svf body, whistle;
  Buffer out = SeamlessLoop(frames, 3, [&](int i) {
    const double t = double(i) / kRate;
    // Gusts at whole cycles per loop.
    const double gust =
        0.6 + 0.25 * std::sin(2 * kPi * 0.5 * t) + 0.15 * std::sin(2 * kPi * 1.25 * t + 1);
    body.Set(380 + 260 * gust, 0.9);
    whistle.Set(1300 + 500 * gust, 4);
    return float(gust * (body.Band(air[i]) + 0.12 * whistle.Band(air[i])));
  });
  // Softened twice around the loop, so the filters' state meets itself at the seam too.
  Buffer twice(out);
  twice.insert(twice.end(), out.begin(), out.end());
  Soften(twice, 1600);
  Soften(twice, 2400);
  out.assign(twice.begin() + frames, twice.end());
  Normalise(out, 0.5f);
  return out;
}

Buffer ParachuteOpen() {
  Buffer b(Frames(0.7));
  Noise noise(31);
  // The canopy catching air: a swelling band of noise that flutters, then a soft low thump.
  NoiseBand(b, noise, 500, 0.9, 1.0, [](double t) {
    const double flutter = 0.7 + 0.3 * std::sin(2 * kPi * 22 * t);
    return AttackDecay(t, 0.05, 0.12) * flutter;
  });
  NoiseBand(b, noise, 1400, 1.2, 0.35, [](double t) { return AttackDecay(t - 0.02, 0.03, 0.08); });
  for (int i = 0; i < int(b.size()); ++i) {
    const double t = double(i) / kRate - 0.04;
    if (t < 0) continue;
    const double hz = 70 + 50 * std::exp(-t * 30);
    b[i] += float(0.9 * AttackDecay(t, 0.006, 0.1) * std::sin(2 * kPi * hz * t));
  }
  Soften(b, 3000);
  Normalise(b, 0.7f);
  Fades(b, 0.001, 0.05);
  return b;
}

Buffer ParachuteClose() {
  Buffer b(Frames(0.5));
  Noise noise(37);
  NoiseBand(b, noise, 1800, 1.0, 1.0, [](double t) {
    return AttackDecay(t, 0.02, 0.09) * (0.6 + 0.4 * std::sin(2 * kPi * 30 * t));
  });
  NoiseBand(b, noise, 600, 0.8, 0.6, [](double t) { return AttackDecay(t, 0.03, 0.12); });
  Soften(b, 3500);
  Normalise(b, 0.55f);
  Fades(b, 0.001, 0.05);
  return b;
}

Buffer LandingThud() {
  Buffer b(Frames(0.7));
  Noise noise(41);
  for (int i = 0; i < int(b.size()); ++i) {
    const double t = double(i) / kRate;
    const double hz = 42 + 40 * std::exp(-t * 18);
    b[i] += float(AttackDecay(t, 0.003, 0.16) * std::sin(2 * kPi * hz * t));
  }
  Svf low;
  low.Set(380, 0.7);
  for (int i = 0; i < int(b.size()); ++i)
    b[i] += float(0.8 * AttackDecay(double(i) / kRate, 0.002, 0.05) * low.Low(noise.Next()));
  // A little gravel.
  NoiseBand(b, noise, 2400, 1.5, 0.12, [](double t) { return AttackDecay(t - 0.01, 0.005, 0.07); });
  Normalise(b, 0.8f);
  Fades(b, 0.0005, 0.08);
  return b;
}

Buffer ScoreChime() {
  Buffer b(Frames(1.3));
  const std::vector<Partial> bell = {
      {1, 1, 0.5}, {2, 0.35, 0.3}, {3.01, 0.12, 0.18}, {4.2, 0.05, 0.1}};
  Bell(b, 0.0, MidiHz(88), 0.5, bell);    // E6
  Bell(b, 0.09, MidiHz(95), 0.45, bell);  // B6
  Normalise(b, 0.6f);
  Fades(b, 0.0005, 0.2);
  return b;
}

Buffer LevelComplete() {
  Buffer b(Frames(1.8));
  const std::vector<Partial> tone = {{1, 1, 0.35}, {2, 0.3, 0.25}, {3, 0.1, 0.15}};
  const int notes[] = {72, 76, 79, 84};  // C E G C
  for (int n = 0; n < 4; ++n) Bell(b, n * 0.12, MidiHz(notes[n]), n == 3 ? 0.9 : 0.6, tone);
  const std::vector<Partial> ring = {{1, 1, 0.7}, {2, 0.2, 0.4}};
  for (int note : {60, 64, 67}) Bell(b, 0.36, MidiHz(note), 0.25, ring);
  Normalise(b, 0.65f);
  Fades(b, 0.0005, 0.3);
  return b;
}

Buffer LevelFailed() {
  Buffer b(Frames(1.5));
  const double notes[] = {67, 66, 65, 64};  // G, F#, F, E: sliding down
  const double starts[] = {0, 0.22, 0.44, 0.66};
  Svf soft;
  soft.Set(1400, 0.7);
  for (int i = 0; i < int(b.size()); ++i) {
    const double t = double(i) / kRate;
    double s = 0;
    for (int n = 0; n < 4; ++n) {
      const double local = t - starts[n];
      const double length = n == 3 ? 0.5 : 0.18;
      const double env = NoteEnvelope(local, length, 0.02, n == 3 ? 0.3 : 0.05);
      if (env <= 0) continue;
      const double vibrato = n == 3 ? 0.006 * std::sin(2 * kPi * 5 * local) : 0;
      const double hz = MidiHz(notes[n] - 12) * (1 + vibrato);
      s += env * (std::sin(2 * kPi * hz * local) + 0.4 * std::sin(4 * kPi * hz * local) +
                  0.15 * std::sin(6 * kPi * hz * local));
    }
    b[i] = soft.Low(float(s));
  }
  Normalise(b, 0.6f);
  Fades(b, 0.001, 0.2);
  return b;
}

Buffer Cheers(std::uint32_t seed) {
  Buffer b(Frames(1.8));
  Noise noise(seed);
  // A small crowd: voices gliding up through vowel-like bands, over a bed of breath and claps.
  for (int v = 0; v < 18; ++v) {
    const double onset = noise.Uniform(0, 0.25);
    const double hz = noise.Uniform(170, 380);
    const double length = noise.Uniform(0.5, 1.1);
    const double pan = noise.Uniform(0.6, 1.0);
    Svf formant1, formant2;
    formant1.Set(noise.Uniform(650, 900), 5);
    formant2.Set(noise.Uniform(1100, 1600), 6);
    double phase = 0;
    for (int i = Frames(onset); i < int(b.size()); ++i) {
      const double t = double(i) / kRate - onset;
      const double env = NoteEnvelope(t, length, 0.08, 0.35);
      if (t > length + 0.35) break;
      const double glide =
          hz * (1 + 0.25 * std::min(t / 0.3, 1.0)) * (1 + 0.01 * std::sin(2 * kPi * 6 * t));
      phase += glide / kRate;
      const float buzz = float(2 * (phase - std::floor(phase)) - 1);
      b[i] += float(pan * env * (formant1.Band(buzz) + 0.6 * formant2.Band(buzz)) * 0.5);
    }
  }
  NoiseBand(b, noise, 1200, 0.7, 0.35, [](double t) { return NoteEnvelope(t, 0.9, 0.1, 0.6); });
  for (int c = 0; c < 14; ++c) {
    const double at = noise.Uniform(0.05, 1.2);
    NoiseBand(b, noise, noise.Uniform(1500, 2500), 1.2, 0.5,
              [at](double t) { return AttackDecay(t - at, 0.001, 0.012); });
  }
  Soften(b, 3500);
  Normalise(b, 0.6f);
  Fades(b, 0.005, 0.3);
  return b;
}

}  // namespace soundgen
