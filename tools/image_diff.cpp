// Compares two screenshots pixel by pixel: how many pixels differ, by how
// much at most and on average, where, and how many differ by more than a
// given number of 8-bit levels. Used to check that a change to the renderer
// keeps the game's look (shots of the same fixed-clock run before and after).
//
//   build/tools/image_diff before.png after.png [--fuzz N] [--out diff.png]
//
// --out writes a picture of the differences: the first image dimmed to a
// quarter, each differing pixel red, brighter the larger its difference
// (a difference of 1 level already shows). Exit status 0 when no pixel
// differs by more than the fuzz (default 0), 1 when some do, 2 on a bad
// argument or a file that cannot be read or written.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/internal/image.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: image_diff A.png B.png [--fuzz N] [--out DIFF.png]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string a, b, out;
  int fuzz = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--fuzz" && i + 1 < argc) {
      char* end = nullptr;
      long v = std::strtol(argv[++i], &end, 10);
      if (!end || *end || v < 0 || v > 255) {
        std::fprintf(stderr, "image_diff: --fuzz takes a number of levels from 0 to 255\n");
        return 2;
      }
      fuzz = static_cast<int>(v);
    } else if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return usage();
    } else if (a.empty()) {
      a = arg;
    } else if (b.empty()) {
      b = arg;
    } else {
      return usage();
    }
  }
  if (a.empty() || b.empty()) return usage();
  rr::Image ia, ib;
  std::string err;
  if (!rr::loadPng(a, ia, err) || !rr::loadPng(b, ib, err)) {
    std::fprintf(stderr, "image_diff: %s\n", err.c_str());
    return 2;
  }
  if (ia.width != ib.width || ia.height != ib.height) {
    std::fprintf(stderr, "image_diff: the sizes differ (%dx%d, %dx%d)\n", ia.width, ia.height, ib.width, ib.height);
    return 2;
  }
  rr::Image diff = ia;
  long differ = 0, beyond = 0;
  int maxDiff = 0;
  double sum = 0;
  int x0 = ia.width, y0 = ia.height, x1 = -1, y1 = -1;
  for (int y = 0; y < ia.height; ++y)
    for (int x = 0; x < ia.width; ++x) {
      const uint8_t* p = ia.pixel(x, y);
      const uint8_t* q = ib.pixel(x, y);
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(p[c] - q[c]));
      uint8_t* o = &diff.rgba[(static_cast<size_t>(y) * ia.width + x) * 4];
      for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(p[c] / 4);
      if (d == 0) continue;
      ++differ;
      sum += d;
      maxDiff = std::max(maxDiff, d);
      if (d > fuzz) ++beyond;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
      o[0] = static_cast<uint8_t>(std::min(255, 128 + d * 8));
      o[1] = o[2] = 0;
    }
  const long total = static_cast<long>(ia.width) * ia.height;
  std::printf("%ld of %ld pixels differ (%.3f %%), %ld by more than %d levels; largest difference %d levels", differ,
              total, 100.0 * static_cast<double>(differ) / static_cast<double>(total), beyond, fuzz, maxDiff);
  if (differ) std::printf(", mean %.2f; within x %d-%d, y %d-%d", sum / static_cast<double>(differ), x0, x1, y0, y1);
  std::printf("\n");
  if (!out.empty() && !rr::savePng(out, diff, err)) {
    std::fprintf(stderr, "image_diff: %s\n", err.c_str());
    return 2;
  }
  return beyond ? 1 : 0;
}
