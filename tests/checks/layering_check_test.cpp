// The layering check of the test run (tools/layering_check.sh): the real
// source tree passes it, and each kind of wrong include in a small tree of
// its own makes it fail with a line that names the file and the include.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The exit status and combined output of one run. The -1 stays when the script could not be
// started, and matches neither the 0 nor the 1 that the tests expect.
struct Result {
  int status = -1;
  std::string out;
};

Result runCheck(const std::string& srcDir) {
  Result r;
  // The single quotes keep a path with spaces as one argument. Folding stderr into stdout puts the
  // shell's own errors into the output, so they show in a failure message and break the tests that
  // want no output.
  std::string cmd = "bash '" RR_LAYERING_CHECK "' '" + srcDir + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  // fread does not end the buffer with a null, so each piece is appended by its length; a count of
  // 0 ends the loop.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  int st = pclose(p);
  // pclose gives a wait status, not an exit code; a script killed by a signal has no exit code and
  // becomes -1.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(LayeringCheck, TheSourceTreeIsClean) {
  Result r = runCheck(RR_SOURCE_DIR "/src");
  EXPECT_EQ(r.status, 0) << r.out;
  // A passing run has to be silent as well, so a stray warning fails here even with status 0.
  EXPECT_EQ(r.out, "");
}

// A small tree in the shape of src/: a physics module with its internal
// world, a core module, game folders of four ranks that include down, and
// the app. Each case adds one file.
class LayeringTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/rr-layering-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    write("platform/physics/physics.h", "#pragma once\n#include <memory>\n#include \"platform/core/object.h\"\n");
    // Bullet is allowed here because the header sits in an internal folder; the cases below put
    // the same include in a game-facing header and expect a report.
    write("platform/physics/internal/world.h",
          "#pragma once\n#include <btBulletDynamicsCommon.h>\n#include \"platform/physics/physics.h\"\n");
    write("platform/physics/internal/world.cpp", "#include \"platform/physics/internal/world.h\"\n");
    write("platform/core/object.h", "#pragma once\n#include <string>\n");
    // An engine source file, unlike a game-facing header, may include a library and another
    // module's internals.
    write("platform/core/engine.cpp", "#include <nlohmann/json.hpp>\n#include \"platform/physics/internal/world.h\"\n");
    write("fighter/TovController.h", "#pragma once\n#include \"platform/physics/physics.h\"\n");
    write("matchstate/match_state.h", "#pragma once\n#include \"platform/core/object.h\"\n");
    // The includes of these game files set the order the cases rely on: matchstate lies below
    // fighter and cameras, and match lies above both.
    write("fighter/TovController.cpp", "#include \"fighter/TovController.h\"\n#include \"matchstate/match_state.h\"\n");
    write("cameras/cameraFollow.h", "#pragma once\n#include \"matchstate/match_state.h\"\n");
    write("match/gamecontrol.h",
          "#pragma once\n#include \"cameras/cameraFollow.h\"\n#include \"fighter/TovController.h\"\n");
    write("app/runtime.h", "#pragma once\n#include \"match/gamecontrol.h\"\n#include <string>\n");
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const std::string& rel, const std::string& text) {
    fs::path p = fs::path(dir) / rel;
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // check runs. A file already there is replaced.
    std::ofstream(p) << text;
  }

  std::string dir;
};

TEST_F(LayeringTree, ATreeThatKeepsTheLayersPasses) {
  Result r = runCheck(dir);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
}

// Runs every case in one tree, adding its file, checking the report and removing the file again,
// so each run sees a single wrong include.
TEST_F(LayeringTree, EachWrongIncludeFailsTheCheckNamingTheFileAndLine) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
    const char* expected;  // the start of the report line
  };
  const Case cases[] = {
      {"engine code including game code", "platform/core/time.cpp",
       "#include <cmath>\n#include \"fighter/TovController.h\"\n",
       "platform/core/time.cpp:2: engine code includes game code \"fighter/TovController.h\""},
      {"game code including an engine internal", "fighter/TovController.cpp",
       "#include \"fighter/TovController.h\"\n#include \"platform/physics/internal/world.h\"\n",
       "fighter/TovController.cpp:2: game code includes the engine internal"},
      {"a game-facing header including Bullet", "platform/physics/joint.h",
       "#pragma once\n#include <btBulletDynamicsCommon.h>\n",
       "platform/physics/joint.h:2: game-facing header includes the library header <btBulletDynamicsCommon.h>"},
      {"a game-facing header including SDL", "platform/core/input.h", "#pragma once\n  #  include <SDL.h>\n",
       "platform/core/input.h:2: game-facing header includes the library header <SDL.h>"},
      {"a game-facing header including GL", "platform/core/draw.h", "#include <glad/gl.h>\n",
       "platform/core/draw.h:1: game-facing header includes the library header <glad/gl.h>"},
      {"a game-facing header including JSON", "platform/core/content.h", "#include <nlohmann/json.hpp>\n",
       "platform/core/content.h:1: game-facing header includes the library header <nlohmann/json.hpp>"},
      {"a game-facing header including an internal", "platform/physics/stats.h",
       "#pragma once\n#include \"platform/physics/internal/world.h\"\n",
       "platform/physics/stats.h:2: game-facing header includes the engine internal"},
      {"a game folder including one of a higher rank", "fighter/fighter_body.cpp",
       "#include \"fighter/TovController.h\"\n#include \"match/gamecontrol.h\"\n",
       "fighter/fighter_body.cpp:2: fighter/ includes \"match/gamecontrol.h\" of a higher rank"},
      {"a game folder including one of its own rank", "bot/botControl.cpp",
       "#include \"fighter/TovController.h\"\n#include \"cameras/cameraFollow.h\"\n",
       "bot/botControl.cpp:2: bot/ includes \"cameras/cameraFollow.h\" of its own rank"},
      {"game code including the app", "match/rounds.cpp",
       "#include \"match/gamecontrol.h\"\n#include \"app/runtime.h\"\n",
       "match/rounds.cpp:2: game code includes \"app/runtime.h\" of app/"},
      {"game code including SDL", "touch/buttonmanager.cpp", "#include <vector>\n#include <SDL2/SDL.h>\n",
       "touch/buttonmanager.cpp:2: game code includes the library header <SDL2/SDL.h>"},
      {"game code including JSON", "props/arena_sky.h", "#pragma once\n#include <nlohmann/json.hpp>\n",
       "props/arena_sky.h:2: game code includes the library header <nlohmann/json.hpp>"},
      {"the app including JSON", "app/options.cpp", "#include \"app/runtime.h\"\n#include <nlohmann/json.hpp>\n",
       "app/options.cpp:2: app code includes the library header <nlohmann/json.hpp>"},
      {"a game folder without a rank", "gadgets/widget.h", "#pragma once\n",
       "gadgets/: a game folder with no rank in the table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(c.file, c.text);
    Result r = runCheck(dir);
    // Exactly 1, since bash itself returns 127 for a command it cannot find and other codes for
    // other failures.
    EXPECT_EQ(r.status, 1);
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(r.out.rfind(c.expected, 0), 0u) << r.out;
    // The first newline must be the last character. Empty output would pass this line, as both
    // sides become the largest size_t, but the prefix test above fails on it.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line for the one wrong include:\n" << r.out;
    const fs::path file = fs::path(dir) / c.file;
    // This also removes a file that SetUp wrote and a case replaced, as with
    // fighter/TovController.cpp; later cases run without it, and nothing in the tree includes it.
    fs::remove(file);
    // Folders such as bot/ exist only for their case; fighter/ stays because its header is still
    // there.
    if (fs::is_empty(file.parent_path())) fs::remove(file.parent_path());  // a folder the case made
  }
}

}  // namespace
