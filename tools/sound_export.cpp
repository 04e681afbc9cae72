// Writes the game's synthesised sounds as WAV files for listening and
// editing outside the game, with a line of figures per sound.
//   sound_export OUTDIR
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "sounds/sounds.h"

namespace {

// Shifts, not a memory copy, fix the order: low byte first, as WAV needs, on a machine of either
// endianness. 0x1234 goes out as 34 12.
void put16(std::ofstream& f, uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  f.write(b, 2);
}
void put32(std::ofstream& f, uint32_t v) {
  put16(f, static_cast<uint16_t>(v & 0xffff));
  put16(f, static_cast<uint16_t>(v >> 16));
}

// False when the file can't be opened or any write fails; a partly written file stays on disk.
bool writeWav(const std::filesystem::path& path, const rr::SynthesisedSound& s) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  uint32_t bytes = static_cast<uint32_t>(s.samples.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
  // samples.
  put32(f, 36 + bytes);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 1);  // mono
  put32(f, static_cast<uint32_t>(s.sampleRate));
  // Bytes per second: one channel of 2-byte samples.
  put32(f, static_cast<uint32_t>(s.sampleRate * 2));
  put16(f, 2);
  put16(f, 16);
  f.write("data", 4);
  put32(f, bytes);
  for (float v : s.samples) {
    // Without the clamp 1.5 would scale to 49151 and wrap to a negative sample.
    float c = std::fmax(-1.0f, std::fmin(1.0f, v));
    put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
  }
  // The last bytes reach the file when it closes: a full disk shows there.
  f.close();
  // The stream's failure flag is sticky, so this one check covers every write above.
  return !f.fail();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: sound_export OUTDIR\n");
    return argc == 2 ? 0 : 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  // With `ec` this doesn't throw; a folder that can't be made shows up when writeWav fails.
  std::filesystem::create_directories(dir, ec);
  auto t0 = std::chrono::steady_clock::now();
  std::vector<rr::SynthesisedSound> sounds = rr::synthesiseSounds();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  for (const auto& s : sounds) {
    double sum = 0;
    float peak = 0;
    for (float v : s.samples) {
      sum += double(v) * v;
      // Measured before writeWav's clamp, so a peak above 1 means the file is clipped.
      peak = std::fmax(peak, std::fabs(v));
    }
    double rms = s.samples.empty() ? 0 : std::sqrt(sum / s.samples.size());
    std::filesystem::path out = dir / (s.name + ".wav");
    if (!writeWav(out, s)) {
      std::fprintf(stderr, "sound_export: cannot write %s\n", out.c_str());
      return 1;
    }
    // The 1e-12 keeps log10 off zero: silence prints as -240.0 dBFS.
    std::printf("%-11s %6.3f s  peak %5.3f  rms %6.1f dBFS%s\n", s.name.c_str(),
                double(s.samples.size()) / s.sampleRate, double(peak), 20 * std::log10(rms + 1e-12),
                s.loops ? "  loop" : "");
  }
  std::printf("synthesised %zu sounds in %.1f ms\n", sounds.size(), ms);
  return 0;
}
