// Screenshots: the last frame as PNG (at exit, or for an F12 snapshot in the
// snapshot folder), and the check that a screenshot's folder can take it.
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/log/log.h"
#include "platform/window/internal/sdl_window.h"

namespace rr {

#ifdef __EMSCRIPTEN__
// The page offers the file as a download and drops it (packaging/web/pre.js).
EM_JS(void, offerDownload, (const char* path), { Module["rrDownload"](UTF8ToString(path)); });
#endif

// The next free shot-NNN.png of the snapshot folder. In a browser the
// picture is offered as a download instead (named for the moment it was
// taken), and not kept in the page.
void SdlWindow::saveSnapshot() {
#ifdef __EMSCRIPTEN__
  char shot[64];
  const std::time_t now = std::time(nullptr);
  std::strftime(shot, sizeof shot, "ragdoll-ring-%Y%m%d-%H%M%S.png", std::localtime(&now));
  const std::string path = std::string("/tmp/") + shot;
  if (saveScreenshot(path)) {
    offerDownload(path.c_str());
    log::info(std::string("screenshot offered as a download: ") + shot);
  }
  return;
#endif
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(snapshotDir_, ec);
  for (int n = 1; n < 10000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "shot-%03d.png", n);
    fs::path p = fs::path(snapshotDir_) / name;
    if (fs::exists(p, ec)) continue;
    if (saveScreenshot(p.string())) log::info("screenshot saved: " + p.string());
    return;
  }
  log::error("screenshots: " + snapshotDir_ + " is full");
}

bool SdlWindow::saveScreenshot(const std::string& path) {
  // A visible window's last frame, unless it was kept, is drawn again (the
  // scene as it stands) and kept before it is shown.
  if (!haveFrame_ || (!offscreen_ && keptFrame_ != frames_)) {
    keepNext_ = true;
    render();
  }
  // An offscreen window never swaps: its last frame is still there to read.
  if (offscreen_) keptFrame_ = renderer_->readFrame(kept_) ? frames_ : 0;
  std::string err;
  if (keptFrame_ != frames_) err = "no frame was rendered";
  else if (savePng(path, kept_, err)) return true;
  log::error("screenshot " + path + ": " + err);
  return false;
}

// A screenshot that could not be written at exit would be lost silently
// after the whole run: its folder is checked before anything starts.
bool screenshotFolderWritable(const std::string& path, std::string& error) {
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    error = "cannot write the screenshot " + path + ": no folder " + dir.string();
    return false;
  }
  if (::access(dir.c_str(), W_OK) != 0) {
    error = "cannot write the screenshot " + path + ": the folder " + dir.string() + " is not writable";
    return false;
  }
  return true;
}

}  // namespace rr
