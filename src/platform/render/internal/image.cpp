#include "platform/render/internal/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>

namespace rr {

bool savePng(const std::string& path, const Image& image, std::string& error) {
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    error = "no frame to save";
    return false;
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(image.width) * image.height * 3);
  for (size_t i = 0, n = static_cast<size_t>(image.width) * image.height; i < n; ++i)
    std::memcpy(&rgb[i * 3], &image.rgba[i * 4], 3);
  // Written beside the target and renamed over it, so a reader never sees
  // half a file.
  std::string part = path + ".part";
  stbi_flip_vertically_on_write(0);
  if (!stbi_write_png(part.c_str(), image.width, image.height, 3, rgb.data(), image.width * 3)) {
    std::remove(part.c_str());
    error = "cannot write " + path;
    return false;
  }
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    std::remove(part.c_str());
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool loadPng(const std::string& path, Image& out, std::string& error) {
  int w = 0, h = 0, comp = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &comp, 4);
  if (!data) {
    error = "cannot read " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace rr
