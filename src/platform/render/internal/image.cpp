#include "platform/render/internal/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>

#include "platform/files/files.h"

namespace rr {

bool savePng(const std::string& path, const Image& image, std::string& error) {
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    error = "no frame to save";
    return false;
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(image.width) * image.height * 3);
  for (size_t i = 0, n = static_cast<size_t>(image.width) * image.height; i < n; ++i)
    std::memcpy(&rgb[i * 3], &image.rgba[i * 4], 3);
  // Encoded in memory, then written beside the target (a new file, created
  // exclusively) and renamed over it: a reader never sees half a file, and
  // a full disk is reported, not saved as a short file.
  std::string png;
  stbi_flip_vertically_on_write(0);
  auto append = [](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 3, rgb.data(), image.width * 3)) {
    error = "cannot encode the frame as PNG";
    return false;
  }
  std::string why;
  if (!files::writeFileAtomically(path, png, why)) {
    error = why;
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
