// An RGBA image in memory (top row first) and PNG files: screenshots are
// written with it, and window tests read them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rr {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width × height × 4 bytes

  bool empty() const { return width <= 0 || height <= 0; }
  const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Writes an opaque PNG (alpha is dropped). False, with a one-line reason, on failure.
bool savePng(const std::string& path, const Image& image, std::string& error);
// Reads a PNG as RGBA. False, with a one-line reason, on failure.
bool loadPng(const std::string& path, Image& out, std::string& error);

}  // namespace rr
