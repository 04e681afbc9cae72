// The arena crowd, a seamless loop.
#include "sounds/recipes.h"

#include <cstdint>

namespace rr::sounds {

using namespace synth;

// Arena crowd: bands of noise at speech-like frequencies, each with its own
// syllable-rate swell, over a low roar; folded into a seamless loop.
Samples crowd() {
  const float loopLen = 4.0f, fade = 0.4f;
  Samples s(frames(loopLen + fade), 0.0f);
  Noise n(2024);
  struct Band {
    float hz, q, gain, rate;
  };
  const Band bands[] = {{320, 1.2f, 1.0f, 3.5f},
                        {560, 1.4f, 0.9f, 4.5f},
                        {900, 1.6f, 0.75f, 5.5f},
                        {1400, 1.8f, 0.55f, 6.0f},
                        {2300, 2.0f, 0.35f, 7.0f}};
  uint32_t seed = 1;
  for (const Band& b : bands) {
    Svf f(b.hz, b.q);
    ValueNoise syllables(b.rate, seed++), swell(0.6f, seed++);
    for (size_t i = 0; i < s.size(); ++i) {
      // Syllables: a fast random swell on top of a slow one.
      float v = syllables();
      float m = 0.3f + 0.7f * v * v;
      float sl = 0.7f + 0.3f * swell();
      s[i] += b.gain * f.bpn(n()) * m * sl;
    }
  }
  Svf roar(180, 0.6f);
  for (float& v : s) v += 0.9f * roar.lp(n());
  foldLoop(s, frames(fade));
  normalize(s, 0.7f);
  return s;
}

}  // namespace rr::sounds
