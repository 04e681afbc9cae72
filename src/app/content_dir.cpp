/*
 * Decides which content folder a run uses, trying places relative to the executable before the one
 * fixed at build time. A folder given by the caller is returned as it stands, without a look for
 * build.json, so the search and its error serve only runs that name none.
 */
#include "app/content_dir.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace rr {

namespace fs = std::filesystem;

std::vector<std::string> contentCandidates(const std::string& program) {
  std::vector<std::string> out;
  if (!program.empty()) {
    const fs::path dir = fs::path(program).parent_path();
    out.push_back((dir / "content").lexically_normal().string());
    // For /opt/bin/game this gives /opt/share/ragdoll-ring/content, the ".." being folded as text
    // without touching the disk.
    out.push_back((dir / ".." / "share" / "ragdoll-ring" / "content").lexically_normal().string());
    out.push_back((dir / ".." / "content").lexically_normal().string());
  }
  out.push_back(RR_CONTENT_DIR);
  return out;
}

std::string programPath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

std::string findContentDir(const std::string& given) {
  if (!given.empty()) return given;
  const std::vector<std::string> tried = contentCandidates(programPath());
  for (const std::string& dir : tried) {
    std::error_code ec;
    // With `ec`, a folder that cannot be examined counts as a miss and the search goes on.
    if (fs::is_regular_file(fs::path(dir) / "build.json", ec)) return dir;
  }
  std::string msg = "the game's content (a folder holding build.json) is not where the program looked:";
  for (const std::string& dir : tried) msg += " " + dir + ";";
  msg += " give its folder with --content DIR";
  throw std::runtime_error(msg);
}

}  // namespace rr
