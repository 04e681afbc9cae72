// Fuzzes the content loader with a scene build. An input is one file of a
// content folder that also holds the game's own scenes and prefabs: its
// first byte says which (0 a scene, 1 a prefab the scene instances, 2 the
// build settings; the byte modulo 3), the rest is the file. The program's
// start-up then runs on that folder: build settings, the scene with its
// prefabs, live, and a few frames of it. Bad content must end in one clean
// error line; anything else (a crash, a sanitizer report, a hang, memory
// without end, a raw library message) is a finding.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/runtime.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::string gContent;       // the content folder inputs are written into
std::string gData;          // the preferences folder
std::string gDefaultBuild;  // the game's build settings with the fuzzed scene "F" first

constexpr int kFrames = 5;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rr::fuzz::quietLog();
  gContent = rr::fuzz::scratchDir() + "/content";
  gData = rr::fuzz::scratchDir() + "/data";
  fs::create_directories(gContent);
  fs::copy(std::string(RR_CONTENT_DIR) + "/scenes", gContent + "/scenes", fs::copy_options::recursive);
  fs::copy(std::string(RR_CONTENT_DIR) + "/prefabs", gContent + "/prefabs", fs::copy_options::recursive);
  std::ifstream in(std::string(RR_CONTENT_DIR) + "/build.json");
  json build = json::parse(in, nullptr, true, /*ignore_comments=*/true);
  build["scenes"].insert(build["scenes"].begin(), "F");
  gDefaultBuild = build.dump();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string scene = R"({"objects": []})", build = gDefaultBuild;
  switch (data[0] % 3) {
    case 0: scene = text; break;
    case 1:
      rr::fuzz::writeFile(gContent + "/prefabs/fuzz.json", text);
      scene = R"({"objects": [{"prefab": "fuzz", "name": "Fuzzed"}]})";
      break;
    default: build = text; break;
  }
  rr::fuzz::writeFile(gContent + "/scenes/F.json", scene);
  rr::fuzz::writeFile(gContent + "/build.json", build);

  rr::RunOptions o;
  o.headless = true;
  o.contentDir = gContent;
  o.dataDir = gData;
  o.ads = "none";
  try {
    rr::Runtime run(o);
    run.runFrames(kFrames);
  } catch (const std::exception& e) {
    rr::fuzz::checkMessage("content", e.what());
  }
  return 0;
}
