// The range tests' one fixture, for the engine's components and the game's:
// a content folder of one scene "S" whose object "X" holds what a case
// gives, and the check of one bound of a field: a value past it (what broke
// the simulation or the picture when it was measured, and the first past
// the bound) is refused where it is read, from the file naming the file,
// object and field, and from --set naming the setting; the bound itself is
// taken.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/content/loader.h"
#include "platform/core/engine.h"

namespace rr::test {

struct Bound {
  const char* name;
  const char* type;  // the component class
  const char* field;
  std::vector<const char*> refused;  // what broke it, and the first past the bound
  const char* taken;                 // the bound
  const char* says;                  // the range the message gives
};

inline void PrintTo(const Bound& b, std::ostream* os) { *os << b.name; }

class RangeScene {
 public:
  RangeScene() {
    char tmpl[] = "/tmp/rr-ranges-XXXXXX";
    if (!mkdtemp(tmpl)) ADD_FAILURE() << "no temporary folder";
    dir = tmpl;
    std::filesystem::create_directories(dir + "/scenes");
  }
  ~RangeScene() {
    Engine::get().reset();
    std::filesystem::remove_all(dir);
  }
  RangeScene(const RangeScene&) = delete;
  RangeScene& operator=(const RangeScene&) = delete;

  // Loads the scene of one object "X" (its JSON after the name) with the
  // world's gravity; "" or the error.
  std::string load(const std::string& object, const std::string& gravity = "[0, -9.81, 0]") {
    Engine::get().reset();
    std::ofstream(dir + "/build.json") << R"({"scenes": ["S"], "layers": ["Default"], "physics": {"gravity": )"
                                       << gravity << "}}";
    std::ofstream(dir + "/scenes/S.json") << R"({"objects": [{"name": "X", )" << object << "}]}";
    try {
      ContentLibrary lib(dir);
      lib.loadBuild();
      lib.loadScene(Engine::get(), "S");
    } catch (const ContentError& e) {
      return e.what();
    }
    return {};
  }
  // X with the one component of the case and `fields`.
  std::string load(const Bound& b, const std::string& fields) {
    return load(std::string(R"("components": [{"type": ")") + b.type + R"(", "fields": {)" + fields + "}}]");
  }

  void check(const Bound& b) {
    const std::string field = std::string("\"") + b.field + "\": ";
    for (const char* v : b.refused) {
      SCOPED_TRACE(v);
      const std::string err = load(b, field + v);
      EXPECT_NE(err.find(dir + "/scenes/S.json"), std::string::npos) << err;
      EXPECT_NE(err.find("object 'X'"), std::string::npos) << err;
      EXPECT_NE(err.find(std::string("field '") + b.type + "." + b.field + "'"), std::string::npos) << err;
      EXPECT_NE(err.find(b.says), std::string::npos) << err;
    }
    ASSERT_EQ(load(b, field + b.taken), "");
    for (const char* v : b.refused) {
      const std::string setting = std::string("X:") + b.type + "." + b.field + "=" + v;
      try {
        ContentLibrary::applySet(Engine::get(), setting);
        ADD_FAILURE() << setting << " was taken";
      } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(setting), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
      }
    }
    EXPECT_NO_THROW(
        ContentLibrary::applySet(Engine::get(), std::string("X:") + b.type + "." + b.field + "=" + b.taken));
  }

  std::string dir;
};

}  // namespace rr::test
