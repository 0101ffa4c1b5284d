/*
 * Renders a looping piece of music from note tables into stereo samples. MusicLoop walks the bars,
 * and each voice adds its notes into one shared Loop whose frame numbers wrap, so a tail that
 * outlasts the last bar lands on the opening. Once all notes are in, Room derives a reverb signal
 * from each side and the two are mixed. The noise seed is fixed, so each run draws the same noise.
 */
#include "tools/soundgen/Music.h"

namespace soundgen {
namespace {

constexpr double kBpm = 92;
constexpr double kBeat = 60.0 / kBpm;
constexpr int kBars = 16;
constexpr double kLength = kBars * 4 * kBeat;  // about 41.7 s

// Pitches are MIDI note numbers: 69 is 440 Hz and 12 steps make an octave. The arpeggio indexes
// pad from 0 to 3, so all four must be filled.
struct Chord {
  int bass;
  int pad[4];
};
// I vi IV V, twice; then IV V iii vi; IV V I I: every phrase leans back into F.
const Chord kF{41, {53, 60, 65, 69}};
const Chord kDm{38, {50, 57, 62, 65}};
const Chord kBb{46, {53, 58, 62, 65}};
const Chord kC{36, {52, 55, 60, 64}};
const Chord kAm{45, {52, 57, 60, 64}};
// Needs one entry per bar: raising kBars without adding chords leaves null pointers that MusicLoop
// would dereference.
const Chord* const kProgression[kBars] = {&kF,  &kDm, &kBb, &kC,  &kF,  &kDm, &kBb, &kC,
                                          &kBb, &kC,  &kAm, &kDm, &kBb, &kC,  &kF,  &kF};

// The beat counts from 0 within its bar, so {4, 3.5, 0.5, 79} starts 19.5 beats in, about 12.7 s,
// and ends as bar 5 begins.
struct Note {
  int bar;
  double beat, beats;
  int midi;
};
const Note kMelody[] = {
    {0, 0, 1.5, 69},    {0, 1.5, 0.5, 72}, {0, 2, 1, 77},     {0, 3, 1, 76},     {1, 0, 2, 74},
    {1, 2, 1, 72},      {1, 3, 1, 69},     {2, 0, 1.5, 70},   {2, 1.5, 0.5, 72}, {2, 2, 1, 74},
    {2, 3, 1, 77},      {3, 0, 2, 76},     {3, 2, 1, 74},     {3, 3, 1, 72},     {4, 0, 1, 69},
    {4, 1, 1, 72},      {4, 2, 1.5, 77},   {4, 3.5, 0.5, 79}, {5, 0, 1.5, 81},   {5, 1.5, 0.5, 79},
    {5, 2, 1, 77},      {5, 3, 1, 74},     {6, 0, 1, 74},     {6, 1, 1, 77},     {6, 2, 1, 76},
    {6, 3, 1, 74},      {7, 0, 3, 72},     {8, 0, 1, 77},     {8, 1, 1, 74},     {8, 2, 2, 70},
    {9, 0, 1, 79},      {9, 1, 1, 76},     {9, 2, 2, 72},     {10, 0, 1.5, 81},  {10, 1.5, 0.5, 79},
    {10, 2, 1, 76},     {10, 3, 1, 72},    {11, 0, 3, 74},    {11, 3, 1, 76},    {12, 0, 1.5, 77},
    {12, 1.5, 0.5, 76}, {12, 2, 1, 74},    {12, 3, 1, 70},    {13, 0, 1, 72},    {13, 1, 1, 74},
    {13, 2, 1, 76},     {13, 3, 1, 79},    {14, 0, 4, 77},    {15, 3, 1, 72},
};

// A loop-long stereo buffer written with wrap-around, so tails past the end sound at the start.
struct Loop {
  explicit Loop(int frames) : left(frames), right(frames) {}
  void Add(int frame, float value, float pan) {  // pan -1 (left) .. 1 (right)
    const int n = int(left.size());
    // The second modulo covers negative frames: with n = 100, -1 becomes 99 and 105 becomes 5.
    const int i = ((frame % n) + n) % n;
    // The squares of the two gains add up to 1, so a note keeps its power wherever it is panned;
    // the centre gives about 0.707 per side. A pan beyond -1..1 would take the root of a negative
    // number.
    left[i] += value * float(std::sqrt(0.5 * (1 - pan)));
    right[i] += value * float(std::sqrt(0.5 * (1 + pan)));
  }
  Buffer left, right;
};

double BeatTime(int bar, double beat) {
  return (bar * 4 + beat) * kBeat;
}

// A warm pad note: two slightly detuned voices, one each side, with a slow swell.
void Pad(Loop& out, double start, double length, int midi, float level) {
  const double hz = MidiHz(midi);
  const int from = Frames(start);
  const double release = 1.4;
  // A four-beat chord lasts about 2.61 s, and its release runs 1.4 s into the next bar, so chords
  // overlap instead of leaving a gap.
  for (int i = 0; i < Frames(length + release); ++i) {
    const double t = double(i) / kRate;
    const float env = NoteEnvelope(t, length, 0.8, release) * level;
    for (int side = 0; side < 2; ++side) {
      // At 440 Hz the sides sound 438.9 and 441.1 Hz, a slow drift of 2.2 cycles per second
      // between them.
      const double f = hz * (side ? 1.0025 : 0.9975);
      const double s = std::sin(2 * kPi * f * t) + 0.18 * std::sin(4 * kPi * f * t + side) +
                       0.05 * std::sin(6 * kPi * f * t);
      out.Add(from + i, float(s) * env, side ? 0.6f : -0.6f);
    }
  }
}

void Bass(Loop& out, double start, double length, int midi, float level) {
  const double hz = MidiHz(midi);
  const int from = Frames(start);
  for (int i = 0; i < Frames(length + 0.3); ++i) {
    const double t = double(i) / kRate;
    // The second factor falls from 1 towards 0.6, which gives the note a firm start and a quieter
    // hold.
    const float env = NoteEnvelope(t, length, 0.015, 0.3) * float(0.6 + 0.4 * std::exp(-t * 3));
    const double s = std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t) +
                     0.08 * std::sin(6 * kPi * hz * t);
    out.Add(from + i, float(s) * env * level, 0);
  }
}

// A soft plucked note, like a muted harp.
void Pluck(Loop& out, double start, int midi, float level, float pan) {
  const double hz = MidiHz(midi);
  const int from = Frames(start);
  for (int i = 0; i < Frames(1.2); ++i) {
    const double t = double(i) / kRate;
    // The octave partial dies away about three times faster than the fundamental, so the note
    // starts bright and mellows.
    const double s = AttackDecay(t, 0.004, 0.35) * std::sin(2 * kPi * hz * t) +
                     0.25 * AttackDecay(t, 0.002, 0.12) * std::sin(4 * kPi * hz * t);
    out.Add(from + i, float(s) * level, pan);
  }
}

// The lead: a round flute-like tone whose vibrato comes in as the note is held.
void Lead(Loop& out, double start, double length, int midi, float level) {
  const double hz = MidiHz(midi);
  const int from = Frames(start);
  double phase = 0;
  for (int i = 0; i < Frames(length + 0.5); ++i) {
    const double t = double(i) / kRate;
    // No vibrato for the first 0.25 s, then it deepens to 0.4% of the pitch at 0.65 s.
    const double depth = 0.004 * std::min(1.0, std::max(0.0, (t - 0.25) / 0.4));
    // Phase is summed in cycles because the pitch varies; multiplying the current pitch by t would
    // make the swing grow as the note goes on.
    phase += hz * (1 + depth * std::sin(2 * kPi * 5.2 * t)) / kRate;
    const double s = std::sin(2 * kPi * phase) + 0.12 * std::sin(4 * kPi * phase) +
                     0.06 * std::sin(6 * kPi * phase);
    out.Add(from + i, float(s) * NoteEnvelope(t, length * 0.95, 0.06, 0.45) * level, 0.1f);
  }
}

// A quiet shaker on the off-beats keeps the piece moving.
void Shaker(Loop& out, double start, float level, Noise& noise) {
  Svf high;
  high.Set(6500, 0.8);
  const int from = Frames(start);
  for (int i = 0; i < Frames(0.09); ++i) {
    const double t = double(i) / kRate;
    out.Add(from + i, high.High(noise.Next()) * AttackDecay(t, 0.01, 0.025) * level, 0.3f);
  }
}

// A small room: four combs and two all-passes per side (different lengths per side), run over
// the loop twice so that the reverb's tail at the end flows into the start.
Buffer Room(const Buffer& dry, int offset) {
  // Delay lengths in frames: 1557 is about 35 ms. The offset shifts them for one side, so the two
  // reverbs differ and sound wide.
  const int combs[4] = {1557 + offset, 1617 + offset, 1491 + offset, 1422 + offset};
  const int passes[2] = {225 + offset / 3, 556 + offset / 3};
  const int n = int(dry.size());
  std::vector<Buffer> comb(4);
  for (int c = 0; c < 4; ++c) comb[c].assign(combs[c], 0);
  std::vector<Buffer> pass(2);
  for (int p = 0; p < 2; ++p) pass[p].assign(passes[p], 0);
  int ci[4] = {0, 0, 0, 0}, pi[2] = {0, 0};
  float damp[4] = {0, 0, 0, 0};
  Buffer wet(n);
  // The first round only fills the delay lines with the loop's end; the second starts from that
  // state and is the one kept.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < n; ++i) {
      float sum = 0;
      for (int c = 0; c < 4; ++c) {
        float& cell = comb[c][ci[c]];
        // Low-passes the fed-back sound, so high notes fade sooner. The filter's gain is at most 1
        // and the feedback 0.8, so the echoes die out.
        damp[c] = cell * 0.6f + damp[c] * 0.4f;
        sum += cell;
        cell = dry[i] + damp[c] * 0.8f;
        ci[c] = (ci[c] + 1) % combs[c];
      }
      for (int p = 0; p < 2; ++p) {
        float& cell = pass[p][pi[p]];
        // Must read the old cell before the next line overwrites it.
        const float out = cell - sum * 0.5f;
        cell = sum + cell * 0.5f;
        sum = out;
        pi[p] = (pi[p] + 1) % passes[p];
      }
      if (round == 1) wet[i] = sum * 0.25f;
    }
  return wet;
}

}  // namespace

Stereo MusicLoop() {
  Loop loop(Frames(kLength));
  Noise noise(59);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = *kProgression[bar];
    for (int note : chord.pad) Pad(loop, BeatTime(bar, 0), 4 * kBeat, note, 0.05f);
    Bass(loop, BeatTime(bar, 0), 1.8 * kBeat, chord.bass, 0.22f);
    // Every fourth bar moves its second bass note up a fifth: bar 3 plays 36, then 43.
    Bass(loop, BeatTime(bar, 2), 1.8 * kBeat, chord.bass + (bar % 4 == 3 ? 7 : 0), 0.18f);
    // Eighth-note arpeggio, up and back down through the chord.
    const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int e = 0; e < 8; ++e)
      Pluck(loop, BeatTime(bar, e * 0.5), chord.pad[order[e]] + 12, e % 2 ? 0.05f : 0.07f,
            e % 2 ? 0.35f : -0.35f);
    // The hits share one generator, so each gets different noise.
    for (int beat = 0; beat < 4; ++beat) Shaker(loop, BeatTime(bar, beat + 0.5), 0.025f, noise);
  }
  for (const Note& note : kMelody)
    Lead(loop, BeatTime(note.bar, note.beat), note.beats * kBeat, note.midi, 0.16f);

  // The dry signal is a copy, so Room still reads the unscaled loop.
  Stereo out{loop.left, loop.right};
  const Buffer wetL = Room(loop.left, 0), wetR = Room(loop.right, 23);
  for (std::size_t i = 0; i < out.left.size(); ++i) {
    out.left[i] = 0.8f * out.left[i] + wetL[i];
    out.right[i] = 0.8f * out.right[i] + wetR[i];
  }
  return out;
}

}  // namespace soundgen
