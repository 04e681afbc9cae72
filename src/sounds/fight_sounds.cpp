#include "sounds/fight_sounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio.h"

namespace rr {

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

size_t frames(double seconds) { return static_cast<size_t>(seconds * kRate); }

void normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

// A low drum thump: a sine that falls from 150 to 55 Hz, gone in 0.25 s.
void addThump(std::vector<float>& s, float gain) {
  double phase = 0;
  for (size_t i = 0; i < std::min(s.size(), frames(0.25)); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = 55 + 95 * std::exp(-t * 30);
    phase += kTwoPi * hz / kRate;
    s[i] += gain * static_cast<float>(std::sin(phase) * std::exp(-t * 14));
  }
}

// A call of a countdown stage: a square-ish tone with a quick attack, held
// `hold` seconds and released, its pitch bending up a little at the start
// so it reads as a shout rather than a beep.
void addCall(std::vector<float>& s, double hz, double start, double hold, float gain) {
  double phase = 0;
  const size_t from = frames(start), to = std::min(s.size(), frames(start + hold + 0.15));
  for (size_t i = from; i < to; ++i) {
    double t = static_cast<double>(i - from) / kRate;
    double env = std::min(1.0, t / 0.006) * (t < hold ? 1.0 : std::exp(-(t - hold) * 30));
    double bend = hz * (1 - 0.08 * std::exp(-t * 25));
    phase += kTwoPi * bend / kRate;
    double x = std::sin(phase) + 0.35 * std::sin(3 * phase) + 0.15 * std::sin(5 * phase);
    s[i] += gain * static_cast<float>(x * env);
  }
}

std::vector<float> countStage(double hz) {
  std::vector<float> s(frames(1.0), 0.0f);
  addThump(s, 0.9f);
  addCall(s, hz, 0.0, 0.22, 0.6f);
  normalize(s, 0.8f);
  return s;
}

std::vector<float> fightCall() {
  std::vector<float> s(frames(1.5), 0.0f);
  addThump(s, 1.0f);
  // A major chord, its notes a hair apart so it swells, with a tail.
  for (double hz : {587.33, 739.99, 880.0, 1174.66}) addCall(s, hz * 1.002, 0.0, 0.55, 0.3f);
  addCall(s, 293.66, 0.0, 0.55, 0.35f);
  normalize(s, 0.85f);
  return s;
}

}  // namespace

void addFightSounds() {
  // One call a stage, rising so the last count before the fight is the highest.
  AudioClip::add("count3", countStage(523.25));
  AudioClip::add("count2", countStage(587.33));
  AudioClip::add("count1", countStage(659.25));
  AudioClip::add("countFight", fightCall());
}

}  // namespace rr
