/*
 * Builds each sound as a buffer of float samples: a clip function starts from silence of the full
 * length, mixes in tones with Add and noise with AddNoise (EngineHum writes its samples directly),
 * and passes the result to Finish, which scales the loudest sample to a chosen peak. Because of
 * that scaling, amplitudes matter only relative to each other within one clip. Noise seeds are
 * fixed, so a rebuilt clip sounds the same.
 */
#include "engine/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace busway {
namespace {
constexpr int kRate = AudioClip::kDefaultFrequency;
constexpr double kTwoPi = 6.283185307179586;

enum class Wave { Sine, Triangle, Square, Saw };

using Buffer = std::vector<float>;

// Rounds instead of truncating, so a product that lands just under 2205 for 0.05 s does not lose a
// sample.
int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(Samples(seconds)), 0.0f); }
// Note 69 is 440 Hz and 12 steps double the pitch: 81 gives 880 and 57 gives 220.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Soft-edged waves: a few harmonics only, so nothing aliases or clicks harshly.
double Oscillate(Wave wave, double phase) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(phase);
    case Wave::Triangle:
      // Odd harmonics falling with the square of their number, in alternating sign; 9.8696 is pi
      // squared.
      return (8.0 / 9.8696) * (std::sin(phase) - std::sin(3 * phase) / 9.0 + std::sin(5 * phase) / 25.0);
    case Wave::Square:
      // Three terms overshoot a true square: at a phase of pi/6 the series reaches about 1.19, and
      // the 0.8 brings that down to 0.95.
      return (4.0 / 3.1416) * (std::sin(phase) + std::sin(3 * phase) / 3.0 + std::sin(5 * phase) / 5.0) * 0.8;
    case Wave::Saw:
      return (2.0 / 3.1416) * (std::sin(phase) - std::sin(2 * phase) / 2.0 + std::sin(3 * phase) / 3.0 -
                               std::sin(4 * phase) / 4.0) * 0.9;
  }
  return 0.0;
}

// Linear attack and release, so every note starts and ends at silence.
double Envelope(int i, int length, int attack, int release) {
  double e = 1.0;
  if (attack > 0 && i < attack) e = static_cast<double>(i) / attack;
  // Takes the lower of the two ramps, so a note too short for both never jumps. With length 100
  // and release 10, sample 90 is still at 1.0 and sample 99 is at 0.1.
  if (release > 0 && i >= length - release) e = std::min(e, static_cast<double>(length - i) / release);
  return std::max(e, 0.0);
}

// Filled by position throughout the clip functions, so the order of the fields must not change
// without changing those calls.
struct Note {
  double start;    // seconds
  double length;   // seconds
  double from;     // Hz at the start
  double to;       // Hz at the end (a sweep when different)
  double amp;
  Wave wave = Wave::Sine;
  double attack = 0.005, release = 0.03;  // seconds
  double decay = 0.0;                     // exponential fade per second
};

void Add(Buffer& buf, const Note& n) {
  int first = Samples(n.start), length = Samples(n.length);
  int attack = Samples(n.attack), release = Samples(n.release);
  double phase = 0.0;
  // A note running past the buffer is cut there, without its release. Only the upper end is
  // checked, so start must not be negative.
  for (int i = 0; i < length && first + i < static_cast<int>(buf.size()); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The sweep is linear in Hz, not in musical steps.
    double f = n.from + (n.to - n.from) * (static_cast<double>(i) / std::max(length, 1));
    double e = Envelope(i, length, attack, release) * std::exp(-n.decay * t);
    buf[first + i] += static_cast<float>(n.amp * e * Oscillate(n.wave, phase));
    // The phase is summed sample by sample because computing it as frequency times time would
    // double the sweep: from 400 to 1200 Hz it would end near 2000.
    phase += kTwoPi * f / kRate;
  }
}

// Deterministic noise, low-passed by `smooth` (0 white, towards 1 duller).
void AddNoise(Buffer& buf, double start, double length, double amp, double smooth, double attack, double release,
              uint32_t seed, double decay = 0.0) {
  int first = Samples(start), count = Samples(length);
  uint32_t state = seed;
  double low = 0.0;
  for (int i = 0; i < count && first + i < static_cast<int>(buf.size()); ++i) {
    // Unsigned arithmetic wraps at 32 bits by definition, so a seed gives the same sequence on
    // each platform.
    state = state * 1664525u + 1013904223u;
    // The top 24 bits, 0 to 16777215, map to the range from -1 up to just under 1.
    double white = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    // Each output keeps `smooth` of the last one, so `smooth` must stay below 1. At 0.9 the level
    // factor below is the root of 1.9 / 0.1, about 4.4.
    low = low * smooth + white * (1.0 - smooth);
    double e = Envelope(i, count, Samples(attack), Samples(release)) * std::exp(-decay * i / kRate);
    // The filter lowers the level; scale it back to that of the white noise.
    buf[first + i] += static_cast<float>(amp * e * low * std::sqrt((1.0 + smooth) / (1.0 - smooth + 1e-9)) * 0.5);
  }
}

// Folds `tail` samples past the loop's end back over its start, so the end runs
// on into the start with no step.
Buffer Loop(Buffer buf, int tail) {
  // The buffer must be made longer than the wanted loop by `tail`, as that part is cut off at the
  // end.
  int length = static_cast<int>(buf.size()) - tail;
  for (int i = 0; i < tail; ++i) {
    float w = static_cast<float>(i) / tail;
    // At i = 0 this is wholly buf[length], the sample that followed the new last one, so the wrap
    // is continuous; the weight then moves over to the original start.
    buf[i] = buf[i] * w + buf[length + i] * (1.0f - w);
  }
  buf.resize(static_cast<size_t>(length));
  return buf;
}

ClipPtr Finish(const char* name, Buffer buf, float peak) {
  float max = 0.0f;
  for (float s : buf) max = std::max(max, std::fabs(s));
  // A silent buffer is left alone, which avoids dividing by zero.
  if (max > 0.0f) {
    for (float& s : buf) s *= peak / max;
  }
  return AudioClip::Create(name, std::move(buf));
}

// A melody of notes a beat apart (0 is a rest) over one bass note a bar.
void AddTune(Buffer& buf, const std::vector<int>& melody, const std::vector<int>& bass, double beat, Wave lead,
             double legato) {
  for (size_t i = 0; i < melody.size(); ++i) {
    // A rest still takes up its beat, since the start time comes from the index.
    if (melody[i] == 0) continue;
    double f = Midi(melody[i]);
    Add(buf, {i * beat, beat * legato, f, f, 0.5, lead, 0.01, beat * 0.3, 1.5});
  }
  // Spreads the bass evenly over the melody, so it must not be empty: 16 notes at 0.5 s over 4
  // bass notes make bars of 2 s.
  double bar = beat * static_cast<double>(melody.size()) / static_cast<double>(bass.size());
  for (size_t i = 0; i < bass.size(); ++i) {
    double f = Midi(bass[i]);
    Add(buf, {i * bar, bar, f, f, 0.35, Wave::Triangle, 0.02, 0.08, 0.4});
    // A ratio of 1.5 adds a quiet fifth above the bass.
    Add(buf, {i * bar, bar, f * 1.5, f * 1.5, 0.12, Wave::Sine, 0.05, 0.1, 0.4});
  }
}
}  // namespace

ClipPtr ClipSynth::Click() {
  Buffer b = Silence(0.05);
  // A decay of 90 leaves about 1% of the level after 0.05 s, which makes this a tick and not a
  // tone.
  Add(b, {0, 0.05, 2200, 1800, 1.0, Wave::Sine, 0.0005, 0.01, 90});
  AddNoise(b, 0, 0.01, 0.3, 0.2, 0.0005, 0.005, 7);
  return Finish("click", std::move(b), 0.7f);
}

ClipPtr ClipSynth::ReverseBeep() {
  // A beep and a pause of equal length; both ends are silent, so it loops cleanly.
  Buffer b = Silence(1.0);
  Add(b, {0, 0.45, 1000, 1000, 1.0, Wave::Square, 0.005, 0.01});
  return Finish("reverse_beep", std::move(b), 0.6f);
}

ClipPtr ClipSynth::LevelSuccess() {
  Buffer b = Silence(1.6);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    double f = Midi(notes[i]);
    // The last note starts at 0.45 s and rings until 1.55, just inside the buffer.
    double length = i == 3 ? 1.1 : 0.2;
    Add(b, {i * 0.15, length, f, f, 0.6, Wave::Triangle, 0.005, i == 3 ? 0.6 : 0.05, i == 3 ? 1.5 : 0.0});
    Add(b, {i * 0.15, length, f * 2, f * 2, 0.15, Wave::Sine, 0.005, 0.05, 3.0});
  }
  return Finish("level_success", std::move(b), 0.8f);
}

ClipPtr ClipSynth::LevelFail() {
  Buffer b = Silence(1.4);
  const int notes[] = {67, 66, 65};
  for (int i = 0; i < 3; ++i) {
    double f = Midi(notes[i]);
    Add(b, {i * 0.3, 0.28, f, f, 0.6, Wave::Saw, 0.01, 0.05});
  }
  // Starts where a fourth note of the loop would, then sinks two semitones as it fades.
  Add(b, {0.9, 0.5, Midi(64), Midi(62), 0.6, Wave::Saw, 0.01, 0.25});
  return Finish("level_fail", std::move(b), 0.8f);
}

ClipPtr ClipSynth::LevelFail2() {
  Buffer b = Silence(1.0);
  Add(b, {0, 1.0, 220, 70, 0.7, Wave::Saw, 0.01, 0.3});
  // Slightly off the first tone, so the two beat against each other about three times a second at
  // first and twice at the end.
  Add(b, {0, 1.0, 223, 72, 0.4, Wave::Square, 0.01, 0.3});
  return Finish("level_fail2", std::move(b), 0.8f);
}

ClipPtr ClipSynth::LevelUp() {
  Buffer b = Silence(0.8);
  Add(b, {0, 0.4, 400, 1200, 0.5, Wave::Square, 0.01, 0.05});
  // Enters during the sweep's 0.05 s release, so there is no gap between them.
  Add(b, {0.35, 0.45, Midi(91), Midi(91), 0.6, Wave::Sine, 0.002, 0.2, 4});
  return Finish("level_up", std::move(b), 0.8f);
}

ClipPtr ClipSynth::Reward() {
  Buffer b = Silence(0.4);
  Add(b, {0, 0.08, Midi(83), Midi(83), 0.6, Wave::Square, 0.002, 0.01});
  Add(b, {0.08, 0.32, Midi(88), Midi(88), 0.6, Wave::Square, 0.002, 0.2, 6});
  return Finish("reward", std::move(b), 0.7f);
}

ClipPtr ClipSynth::Whoosh() {
  Buffer b = Silence(0.5);
  // Attack and release each take half the length, so the noise only swells and fades. The second
  // layer is centred on the same moment, 0.25 s.
  AddNoise(b, 0, 0.5, 1.0, 0.9, 0.25, 0.25, 11);
  AddNoise(b, 0.1, 0.3, 0.5, 0.6, 0.15, 0.15, 12);
  return Finish("whoosh", std::move(b), 0.6f);
}

ClipPtr ClipSynth::Horn() {
  Buffer b = Silence(0.6);
  Add(b, {0, 0.6, 349, 349, 0.5, Wave::Saw, 0.02, 0.06});
  Add(b, {0, 0.6, 440, 440, 0.5, Wave::Saw, 0.02, 0.06});
  return Finish("horn", std::move(b), 0.8f);
}

ClipPtr ClipSynth::Crash() {
  Buffer b = Silence(0.8);
  AddNoise(b, 0, 0.8, 1.0, 0.3, 0.001, 0.1, 21, 6.0);
  Add(b, {0, 0.4, 90, 40, 0.9, Wave::Sine, 0.001, 0.1, 6});
  return Finish("crash", std::move(b), 0.9f);
}

ClipPtr ClipSynth::Growl() {
  Buffer b = Silence(0.7);
  Add(b, {0, 0.7, 110, 80, 0.6, Wave::Saw, 0.03, 0.15});
  AddNoise(b, 0, 0.7, 0.5, 0.8, 0.03, 0.15, 31);
  return Finish("growl", std::move(b), 0.8f);
}

ClipPtr ClipSynth::Yelp() {
  Buffer b = Silence(0.35);
  Add(b, {0, 0.35, 950, 600, 0.7, Wave::Triangle, 0.005, 0.1});
  return Finish("yelp", std::move(b), 0.7f);
}

ClipPtr ClipSynth::Gulp() {
  Buffer b = Silence(0.5);
  for (int i = 0; i < 3; ++i) Add(b, {i * 0.16, 0.12, 320, 150, 0.7, Wave::Sine, 0.005, 0.04});
  return Finish("gulp", std::move(b), 0.7f);
}

ClipPtr ClipSynth::Bark() {
  Buffer b = Silence(0.5);
  for (int i = 0; i < 2; ++i) {
    Add(b, {i * 0.24, 0.14, 520, 330, 0.6, Wave::Saw, 0.004, 0.05});
    // Each bark gets its own seed, so the second is not an exact copy of the first.
    AddNoise(b, i * 0.24, 0.1, 0.4, 0.5, 0.002, 0.05, 51 + i);
  }
  return Finish("bark", std::move(b), 0.8f);
}

namespace {
// A paw step: a soft low thud with a brush of grit. Steps end well before the
// clip does, so both loops start and end on silence.
void AddStep(Buffer& b, double at, double amp, uint32_t seed) {
  Add(b, {at, 0.09, 140, 70, amp, Wave::Sine, 0.003, 0.05, 20});
  AddNoise(b, at, 0.05, amp * 0.5, 0.6, 0.002, 0.03, seed);
}
}  // namespace

ClipPtr ClipSynth::StepsWalk() {
  Buffer b = Silence(1.0);
  // Alternating levels keep the four steps from sounding like one repeated.
  for (int i = 0; i < 4; ++i) AddStep(b, i * 0.25, i % 2 ? 0.5 : 0.6, 61 + i);
  return Finish("steps_walk", std::move(b), 0.5f);
}

ClipPtr ClipSynth::StepsRun() {
  Buffer b = Silence(0.6);
  // The last step starts at 0.5 s and its thud ends at 0.59, so a step longer by more than 0.01 s
  // would be cut off by Add.
  for (int i = 0; i < 6; ++i) AddStep(b, i * 0.1, i % 2 ? 0.6 : 0.8, 71 + i);
  return Finish("steps_run", std::move(b), 0.6f);
}

ClipPtr ClipSynth::Jump() {
  Buffer b = Silence(0.4);
  Add(b, {0, 0.4, 180, 720, 0.7, Wave::Triangle, 0.005, 0.15, 3});
  return Finish("jump", std::move(b), 0.7f);
}

ClipPtr ClipSynth::Howl() {
  Buffer b = Silence(1.2);
  Add(b, {0, 0.4, 480, 820, 0.6, Wave::Triangle, 0.03, 0.02});
  // Starts 0.02 s before the rise ends, as that one releases, and at the 820 Hz it reaches, so the
  // two join into one cry. The next tone doubles it an octave up.
  Add(b, {0.38, 0.82, 820, 240, 0.6, Wave::Triangle, 0.02, 0.3});
  Add(b, {0.38, 0.82, 1640, 480, 0.12, Wave::Sine, 0.02, 0.3});
  return Finish("howl", std::move(b), 0.7f);
}

ClipPtr ClipSynth::Sting() {
  // A minor chord swelling in over a low drone, then fading.
  Buffer b = Silence(2.0);
  for (int note : {45, 57, 60, 64}) {
    double f = Midi(note);
    // With 0.8 s of attack and 0.9 s of release, the chord stays at full level for only 0.3 s.
    Add(b, {0, 2.0, f, f, note == 45 ? 0.5 : 0.3, Wave::Saw, 0.8, 0.9});
  }
  AddNoise(b, 0, 2.0, 0.2, 0.95, 0.8, 0.9, 81);
  return Finish("sting", std::move(b), 0.7f);
}

ClipPtr ClipSynth::Rain() {
  const double tail = 0.25;
  Buffer b = Silence(4.0 + tail);
  // No attack or release: a fade at the ends would be heard as a dip at each repeat. Loop hides
  // the join instead, using up the extra 0.25 s.
  AddNoise(b, 0, 4.0 + tail, 1.0, 0.7, 0, 0, 41);
  AddNoise(b, 0, 4.0 + tail, 0.4, 0.2, 0, 0, 42);
  return Finish("rain", Loop(std::move(b), Samples(tail)), 0.4f);
}

ClipPtr ClipSynth::EngineHum() {
  // Whole-number frequencies over one second close every cycle at the loop point.
  Buffer b = Silence(1.0);
  const int length = static_cast<int>(b.size());
  for (int i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / kRate;
    // Swings the level between 0.5 and 1.0 twelve times a second.
    double throb = 0.75 + 0.25 * std::sin(kTwoPi * 12 * t);
    double s = std::sin(kTwoPi * 48 * t) + 0.6 * std::sin(kTwoPi * 96 * t) + 0.35 * std::sin(kTwoPi * 144 * t) +
               0.15 * std::sin(kTwoPi * 240 * t);
    b[i] = static_cast<float>(s * throb);
  }
  return Finish("engine", std::move(b), 0.6f);
}

ClipPtr ClipSynth::MenuMusic() {
  // Sixteen beats at 120 beats a minute: C, Am, F, G.
  const std::vector<int> melody = {72, 76, 79, 76, 72, 76, 81, 79, 77, 81, 84, 81, 79, 74, 71, 0};
  const std::vector<int> bass = {48, 45, 41, 43};
  Buffer b = Silence(8.0);
  // Sixteen notes of 0.5 s fill the 8 s buffer exactly; change the melody's length or the beat and
  // the buffer must follow.
  AddTune(b, melody, bass, 0.5, Wave::Triangle, 0.9);
  return Finish("menu_music", std::move(b), 0.5f);
}

ClipPtr ClipSynth::GameplayMusic() {
  // Twenty-four quick beats in A minor over Am, F, C, G.
  const std::vector<int> melody = {69, 72, 76, 72, 74, 76, 77, 76, 72, 69, 72, 74,
                                   76, 79, 76, 72, 74, 72, 71, 67, 71, 74, 71, 0};
  const std::vector<int> bass = {45, 41, 48, 43};
  Buffer b = Silence(6.0);
  // Here 24 notes of 0.25 s make the 6 s, with bass bars of 1.5 s. The lower legato leaves a gap
  // after each lead note.
  AddTune(b, melody, bass, 0.25, Wave::Square, 0.7);
  return Finish("gameplay_music", std::move(b), 0.5f);
}

}  // namespace busway
