// The ragdoll-ring program run as a user runs it: options, exit statuses,
// one-line errors, the event stream, preferences on disk, reproducible runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/program_run.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using rr::test::slurp;
using rr::test::Surroundings;
using Result = rr::test::ProgramResult;

// Fixture that runs the built program as a child process and judges it from outside, by its exit
// status, stdout, stderr and the files it leaves. SetUp makes a fresh folder, cli() puts the
// common options in front of a test's own, run() starts the program and collects a Result, and
// events() turns an event stream into JSON values. The parameterised fixtures below derive from it
// and feed tables of bad options and bad content through the same path. Exit status 2 stands for a
// refused command line, 1 for content that cannot be loaded or output that cannot be written.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/rr-cli-XXXXXX";
    // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
    // pointer to a literal. If it fails, the fatal assertion skips the test body and dir stays
    // empty.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    fs::create_directories(dir + "/home");
  }
  // Some tests leave a FIFO or a link to /dev/zero in the folder. remove_all deletes such a link
  // itself and does not follow it.
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program with a clean environment: HOME inside the test folder,
  // no XDG_DATA_HOME unless given, no display.
  Result run(const std::vector<std::string>& args, std::map<std::string, std::string> env = {},
             const Surroundings& around = Surroundings()) {
    return rr::test::runProgram(RR_BINARY, dir, args, std::move(env), around);
  }
  // Puts the test's own arguments last, so a case that ends in an option without its value really
  // ends the command line there. The content is the small test set, with the scenes Start and
  // Other; tests that need Sandbox or a fight scene build their arguments by hand instead. Runs
  // within one test share the data folder, so a later run starts from what an earlier one stored.
  std::vector<std::string> cli(std::vector<std::string> more) {
    std::vector<std::string> a{"--headless", "--content", std::string(RR_TEST_DATA) + "/cli", "--data-dir",
                               dir + "/data"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }
  static std::vector<json> events(const std::string& text) { return rr::test::eventLines(text); }
  // Empty until SetUp has run. The parameter tables are built before that, so their entries cannot
  // hold paths inside this folder; the test bodies add those.
  std::string dir;
};

TEST_F(Program, HelpListsEveryOption) {
  Result r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The list is kept by hand: a new option is checked here once it is added.
  for (const char* opt :
       {"--help", "--headless", "--fps", "--scene", "--seconds", "--frames", "--seed", "--data-dir", "--set", "--keys",
        "--events", "--content", "--autoplay", "--until", "--level", "--record", "--replay", "--version"})
    EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
  // Help that cannot be written is not a success either.
  r = run({"--help"}, {}, Surroundings{"/dev/full", 0});
  // The command line was right and only the write failed, hence 1 and not the 2 of a refused
  // option.
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.errLines().size(), 1u) << r.err;
  EXPECT_NE(r.err.find("cannot write the help text"), std::string::npos) << r.err;
}

// --version: the package's version (the project's, in CMakeLists.txt) and
// the build id, the same id a recording of this program carries.
TEST_F(Program, VersionNamesTheVersionAndTheBuildIdRecordingsCarry) {
  Result r = run({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::smatch m;
  // regex_match has to cover the whole output, so an extra line or a missing newline fails too.
  // Group 1 is the version, group 2 the build id of exactly 16 lower-case hex digits.
  ASSERT_TRUE(std::regex_match(r.out, m, std::regex("ragdoll-ring (\\S+) \\(build ([0-9a-f]{16})\\)\n"))) << r.out;
  EXPECT_EQ(m[1].str(), RR_VERSION);
  const std::string id = m[2].str();
  Result rec = run(cli({"--frames", "1", "--record", dir + "/run.rec"}));
  ASSERT_EQ(rec.status, 0) << rec.err;
  // The newlines on both sides make the id match as a whole line of the recording, not as part of
  // a longer value.
  EXPECT_NE(slurp(dir + "/run.rec").find("\nversion " + id + "\n"), std::string::npos);
  // A version that cannot be written is not a success either.
  r = run({"--version"}, {}, Surroundings{"/dev/full", 0});
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.errLines().size(), 1u) << r.err;
  EXPECT_NE(r.err.find("cannot write the version"), std::string::npos) << r.err;
}

// One refused command line. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores, and must be unique in the table.
struct BadArgs {
  const char* name;
  // Added after the options of cli(), so an entry gives just what is wrong.
  std::vector<std::string> args;
  // Text the single error line must contain: the option at fault or, where the wording matters,
  // part of the message.
  const char* mentions;
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const BadArgs& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one Program already has.
class BadOptions : public Program, public ::testing::WithParamInterface<BadArgs> {};

TEST_P(BadOptions, GiveOneLineOnStderrAndExitStatus2) {
  const BadArgs& c = GetParam();
  Result r = run(cli(c.args));
  EXPECT_EQ(r.status, 2) << r.err;
  ASSERT_EQ(r.errLines().size(), 1u) << r.err;
  // rfind with position 0 can match only at the very start, so this asks whether the line begins
  // with the program's name.
  EXPECT_EQ(r.errLines()[0].rfind("ragdoll-ring: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

// Some entries fail on their syntax, others only against the content: Nowhere, Ghost and zoom are
// well-formed names that nothing there answers to. The numbers sit just past a type's edge: 1e39
// fits a double but not a float, whose largest value is about 3.4e38, and 18446744073709551615 is
// 2^64 - 1, which no signed 64-bit integer holds. The 30000 brackets are balanced, so the depth is
// what gets refused, not a syntax error.
INSTANTIATE_TEST_SUITE_P(
    Cli, BadOptions,
    ::testing::Values(
        BadArgs{"unknown_option", {"--bogus"}, "--bogus"}, BadArgs{"missing_value", {"--fps"}, "--fps"},
        BadArgs{"fps_zero", {"--fps", "0"}, "--fps"}, BadArgs{"fps_not_a_number", {"--fps", "fast"}, "--fps"},
        BadArgs{"negative_seconds", {"--seconds", "-1"}, "--seconds"},
        BadArgs{"endless_seconds", {"--seconds", "inf"}, "--seconds"},
        BadArgs{"fractional_frames", {"--frames", "1.5"}, "--frames"},
        BadArgs{"negative_seed", {"--seed", "-3"}, "--seed"},
        BadArgs{"set_without_a_field", {"--set", "Cam:Camera=3"}, "--set"},
        BadArgs{"key_without_a_time", {"--keys", "c@"}, "--keys"},
        BadArgs{"key_range_backwards", {"--keys", "c@5-2"}, "--keys"},
        BadArgs{"screenshot_of_a_headless_run", {"--screenshot", "shot.png"}, "--screenshot"},
        BadArgs{"until_nowhere", {"--until", "dinner"}, "--until"},
        BadArgs{"level_unknown", {"--level", "expert"}, "--level needs easy, normal or hard"},
        BadArgs{"level_in_upper_case", {"--level", "HARD"}, "--level"},
        BadArgs{"replay_with_a_level", {"--replay", "run.rec", "--level", "hard"}, "--level cannot be given"},
        BadArgs{"record_without_a_file", {"--record"}, "--record"},
        BadArgs{"replay_with_a_seed", {"--replay", "run.rec", "--seed", "3"}, "--seed cannot be given"},
        BadArgs{"unknown_scene", {"--scene", "Nowhere"}, "Nowhere"},
        BadArgs{"set_names_no_object", {"--set", "Ghost:Camera.fieldOfView=20"}, "no object 'Ghost'"},
        BadArgs{"set_names_no_field", {"--set", "Cam:Camera.zoom=20"}, "no field 'zoom'"},
        BadArgs{"set_wrong_kind", {"--set", "Cam:Camera.fieldOfView=\"wide\""}, "expected a number"},
        BadArgs{"key_in_upper_case", {"--keys", "c@1,C@2"}, "key names are lower case: 'c'"},
        BadArgs{"key_no_keyboard_has", {"--keys", "jump@1"}, "unknown key 'jump'"},
        BadArgs{"set_outside_the_fields_range", {"--set", "Cam:Camera.fieldOfView=0"}, "must be from 1 to 170"},
        BadArgs{"set_past_the_float_range", {"--set", "Cam:Camera.fieldOfView=1e39"}, "out of range"},
        BadArgs{"set_largest_unsigned_for_an_integer",
                {"--set", "Cam:Camera.targetWidth=18446744073709551615"},
                "out of range"},
        BadArgs{"set_value_nested_very_deep",
                {"--set", "Cam:Camera.fieldOfView=" + std::string(30000, '[') + std::string(30000, ']')},
                "nested deeper than 64 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Program, AHeadlessRunOfTheMainMenuPrintsItsSceneLineAndIsTheSameEveryTime) {
  std::vector<std::string> args{"--headless", "--scene",    "1_mainMenu",  "--seconds", "5", "--seed",
                                "7",          "--data-dir", dir + "/data", "--events",  "-"};
  // Both runs use one data folder, so b starts with whatever a stored there. The comparison
  // therefore also fails if a run leaves something behind that changes the next one.
  Result a = run(args), b = run(args);
  EXPECT_EQ(a.status, 0) << a.err;
  // Compared as text, so the order of the keys and the way zero is printed are part of what is
  // checked.
  EXPECT_NE(a.out.find("{\"ev\":\"scene\",\"frame\":0,\"t\":0,\"name\":\"1_mainMenu\"}\n"), std::string::npos)
      << a.out.substr(0, 2000);
  EXPECT_EQ(a.out, b.out) << "same seed, same options, same run";
  EXPECT_EQ(b.status, 0);
}

TEST_F(Program, EveryEventLineCarriesEvFrameAndGameTimeAndTheRunStopsWhenTold) {
  // A way to end the run, with the tick and the game time the exit line must then carry. At --fps
  // 30, two seconds are 60 displayed frames but 120 ticks. With both limits given, 0.5 s is
  // reached at tick 30, long before 100 frames. A run of 0 frames still has to write its scene and
  // exit lines.
  struct Stop {
    std::vector<std::string> args;
    int frame;
    double t;
  } stops[] = {
      {{"--frames", "10"}, 10, 10 / 60.0},
      {{"--seconds", "2", "--fps", "30"}, 120, 2.0},       // "frame" counts game ticks, 60 a second
      {{"--seconds", "0.5", "--frames", "100"}, 30, 0.5},  // whichever comes first
      {{"--frames", "0"}, 0, 0},
  };
  for (auto& s : stops) {
    std::vector<std::string> args = cli({"--events", dir + "/events.jsonl"});
    args.insert(args.end(), s.args.begin(), s.args.end());
    Result r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "") << "events go to the file";
    std::vector<json> ev = events(slurp(dir + "/events.jsonl"));
    ASSERT_GE(ev.size(), 2u);
    for (auto& e : ev) {
      EXPECT_TRUE(e.contains("ev") && e["ev"].is_string()) << e.dump();
      EXPECT_TRUE(e.contains("frame") && e["frame"].is_number_integer()) << e.dump();
      EXPECT_TRUE(e.contains("t") && e["t"].is_number()) << e.dump();
    }
    EXPECT_EQ(ev.front()["ev"], "scene");
    EXPECT_EQ(ev.front()["name"], "Start") << "the first scene of the build order";
    EXPECT_EQ(ev.back()["ev"], "exit");
    EXPECT_EQ(ev.back()["frame"], s.frame);
    // 10 / 60 has no exact decimal or binary form, so the time is compared with a tolerance far
    // below one tick.
    EXPECT_NEAR(ev.back()["t"].get<double>(), s.t, 1e-6);
  }
}

TEST_F(Program, SetAndSceneAreAccepted) {
  Result r = run(cli({"--scene", "Other", "--frames", "3", "--events", "-"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"name\":\"Other\""), std::string::npos);
  // The first --set is valid and the second is not; one bad setting refuses the whole run. The
  // next run gives the valid one alone and is accepted, which shows that the second caused the
  // refusal.
  r = run(cli({"--set", "Cam:Camera.fieldOfView=20", "--set", "Floor:Camera.fieldOfView=1", "--frames", "2"}));
  EXPECT_EQ(r.status, 2) << "Floor has no Camera: " << r.err;
  r = run(cli({"--set", "Cam:Camera.fieldOfView=20", "--frames", "2"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

// Where the preferences live, seen through the warning a damaged file gives:
// the game still starts, says so once, and exits 0.
TEST_F(Program, ADamagedPreferencesFileIsOneWarningAndTheGameRuns) {
  // The places in order of precedence: --data-dir, then XDG_DATA_HOME, then the folder under HOME.
  // The first case sets XDG_DATA_HOME as well, to show that the option wins over it.
  struct Where {
    const char* what;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string file;
  } cases[] = {
      {"--data-dir", {"--data-dir", dir + "/given"}, {{"XDG_DATA_HOME", dir + "/xdg"}}, dir + "/given/prefs.txt"},
      {"XDG_DATA_HOME", {}, {{"XDG_DATA_HOME", dir + "/xdg"}}, dir + "/xdg/ragdoll-ring/prefs.txt"},
      {"home", {}, {}, dir + "/home/.local/share/ragdoll-ring/prefs.txt"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(fs::path(c.file).parent_path());
    // Several things are wrong at once: there is no header line, the second line is no entry, and
    // the last entry stops before its value. They must still add up to a single warning.
    std::ofstream(c.file) << "int\twhatplayer\t2\nthis line is broken\nfloat\twhatmusic\t";
    // Not built with cli(), which would pass a --data-dir of its own and hide the places the other
    // two cases look at.
    std::vector<std::string> args{"--headless", "--content", std::string(RR_TEST_DATA) + "/cli", "--frames", "3"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = run(args, c.env);
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("warning"), std::string::npos) << r.err;
    // The path in the warning is the proof that the program read this place and not one of the
    // others.
    EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
    fs::remove(c.file);
  }
}

struct BadContent {
  const char* name;
  std::string scene;  // scenes/Start.json
  // Each of these must occur in the error line, in any order. The test adds the path of the scene
  // file itself, so entries leave it out.
  std::vector<std::string> mentions;
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const BadContent& c, std::ostream* os) { *os << c.name; }

class BadContentFiles : public Program, public ::testing::WithParamInterface<BadContent> {};

// The same faults that give status 2 when they come from --set, such as an unknown field, give
// status 1 here, since the command line is right and the content is not.
TEST_P(BadContentFiles, StopTheProgramWithOneLineNamingFileObjectAndField) {
  const BadContent& c = GetParam();
  std::string content = dir + "/content";
  fs::create_directories(content + "/scenes");
  // The smallest build settings that work: Start is the scene the run begins with, and Default is
  // the one known layer, which makes Lava an unknown one.
  std::ofstream(content + "/build.json") << R"({"scenes": ["Start"], "layers": ["Default"]})";
  std::ofstream(content + "/scenes/Start.json") << c.scene;
  Result r = run({"--headless", "--content", content, "--frames", "1", "--data-dir", dir + "/data"});
  EXPECT_EQ(r.status, 1) << r.err;
  ASSERT_EQ(r.errLines().size(), 1u) << r.err;
  EXPECT_NE(r.err.find(content + "/scenes/Start.json"), std::string::npos) << r.err;
  for (auto& m : c.mentions) EXPECT_NE(r.err.find(m), std::string::npos) << m << " in " << r.err;
}

// Wraps the JSON of one component in a scene with a single object named Cam. The text is pasted in
// as it is, so it has to be valid JSON for a case to get past the parser.
std::string cam(const std::string& component) {
  return R"({"objects": [{"name": "Cam", "components": [)" + component + "]}]}";
}

// Faults the JSON parser itself meets, such as the unclosed scene or 1e400, which is too large
// even for a double, come before there is an object to name, so those entries expect only the
// parser's words. 1e39 parses as a double and fails later, on its way into a float, where object
// and field are known. A mass is tried at 0 and at -5 because the limit itself is excluded.
INSTANTIATE_TEST_SUITE_P(
    Cli, BadContentFiles,
    ::testing::Values(BadContent{"unknown_component_class",
                                 cam(R"({"type": "Kamera"})"),
                                 {"object 'Cam'", "unknown component class 'Kamera'"}},
                      BadContent{"unknown_field",
                                 cam(R"({"type": "Camera", "fields": {"zoom": 2}})"),
                                 {"object 'Cam'", "field 'Camera.zoom'"}},
                      BadContent{"wrong_value_kind",
                                 cam(R"({"type": "Camera", "fields": {"fieldOfView": "wide"}})"),
                                 {"object 'Cam'", "field 'Camera.fieldOfView'", "expected a number"}},
                      BadContent{"bad_reference_path",
                                 R"({"objects": [{"name": "Arm", "components": [{"type": "RigidBody"},
                       {"type": "ConfigurableJoint", "fields": {"connectedBody": "Torso"}}]}]})",
                                 {"object 'Arm'", "field 'ConfigurableJoint.connectedBody'", "no object 'Torso'"}},
                      BadContent{"unknown_prefab",
                                 R"({"objects": [{"prefab": "dragon", "name": "Red"}]})",
                                 {"object 'Red'", "unknown prefab 'dragon'"}},
                      BadContent{"unknown_layer",
                                 R"({"objects": [{"name": "Floor", "layer": "Lava"}]})",
                                 {"object 'Floor'", "unknown layer 'Lava'"}},
                      BadContent{"malformed_json", R"({"objects": [{"name": "Cam"})", {"parse error"}},
                      BadContent{"mass_of_zero",
                                 R"({"objects": [{"name": "Crate", "components": [
                                     {"type": "RigidBody", "fields": {"mass": 0}}]}]})",
                                 {"object 'Crate'", "field 'RigidBody.mass'", "must be > 0"}},
                      BadContent{"negative_mass",
                                 R"({"objects": [{"name": "Crate", "components": [
                                     {"type": "RigidBody", "fields": {"mass": -5}}]}]})",
                                 {"object 'Crate'", "field 'RigidBody.mass'", "must be > 0"}},
                      BadContent{"position_past_the_float_range",
                                 R"({"objects": [{"name": "Crate", "position": [1e39, 0, 0]}]})",
                                 {"object 'Crate'", "\"position\"", "out of range"}},
                      BadContent{"spring_past_the_float_range",
                                 R"({"objects": [{"name": "Arm", "components": [{"type": "RigidBody"},
                                     {"type": "ConfigurableJoint", "fields": {"angularXDrive": {"spring": 1e39}}}]}]})",
                                 {"object 'Arm'", "field 'ConfigurableJoint.angularXDrive'", "out of range"}},
                      BadContent{"largest_unsigned_for_an_integer",
                                 cam(R"({"type": "Camera", "fields": {"targetWidth": 18446744073709551615}})"),
                                 {"object 'Cam'", "field 'Camera.targetWidth'", "out of range"}},
                      BadContent{"number_too_large_for_a_double",
                                 cam(R"({"type": "Camera", "fields": {"fieldOfView": 1e400}})"),
                                 {"number overflow"}},
                      BadContent{"sampling_interval_far_too_short",
                                 R"({"objects": [{"name": "Red", "components": [
                                     {"type": "FighterSampler", "fields": {"interval": 1e-30}}]}]})",
                                 {"object 'Red'", "field 'FighterSampler.interval'", "must be from 0.001 to 60"}},
                      BadContent{"vector_nested_very_deep",
                                 R"({"objects": [{"name": "Crate", "position": )" + std::string(30000, '[') +
                                     std::string(30000, ']') + "}]}",
                                 {"nested deeper than 64 levels"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Something else than a file where a content file should be: the program
// ends at once with one line naming the file (no wait on a FIFO, no endless
// read of a device, no "unexpected end of input" for a folder).
TEST_F(Program, SomethingElseThanAFileWhereContentShouldBeIsOneLineNamingIt) {
  struct Case {
    const char* what;
    const char* file;  // in the content folder
    // Called with the full path once the good file there is gone, and puts the wrong kind of thing
    // in its place.
    std::function<void(const std::string&)> make;
    const char* reason;
  } cases[] = {
      {"a FIFO for the build settings", "build.json", [](const std::string& p) { mkfifo(p.c_str(), 0644); },
       "is not a regular file"},
      {"a link to /dev/zero for the build settings", "build.json",
       [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "is not a regular file"},
      {"a folder for the scene", "scenes/Start.json", [](const std::string& p) { fs::create_directories(p); },
       "is a folder, not a file"},
      {"a scene file of 9 MB", "scenes/Start.json",
       [](const std::string& p) { std::ofstream(p) << std::string(9 << 20, ' ') << R"({"objects": []})"; },
       "is larger than 8388608 bytes"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string content = dir + "/content";
    // Start clean for each case: opening a FIFO left by the one before for writing would block the
    // test itself, and text written through the link to /dev/zero would vanish.
    fs::remove_all(content);
    fs::create_directories(content + "/scenes");
    std::ofstream(content + "/build.json") << R"({"scenes": ["Start"], "layers": ["Default"]})";
    std::ofstream(content + "/scenes/Start.json") << R"({"objects": []})";
    // Both files were written in good form, so the one replaced here is the only fault. It has to
    // go first, since mkfifo and create_symlink fail on a path that exists. The large scene is 9
    // << 20 = 9437184 spaces before valid JSON, so its size alone, above 8388608, is what can be
    // refused.
    fs::remove(content + "/" + c.file);
    c.make(content + "/" + c.file);
    Result r = run({"--headless", "--content", content, "--frames", "1", "--data-dir", dir + "/data"});
    EXPECT_EQ(r.status, 1) << r.err;
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find(content + "/" + c.file + ": " + c.reason), std::string::npos) << r.err;
  }
}

// A write the run promised that fails is one error line and exit status 1,
// never a run that ends with 0 and a short file.
TEST_F(Program, AnEventStreamThatCannotBeWrittenWholeFailsTheRun) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    // Where the program's stdout goes, and the bytes it has room for in the case of the disk that
    // fills up.
    Surroundings around;
    std::string reason;
  } cases[] = {
      {"a device that takes nothing", {"--events", "/dev/full"}, {}, "cannot write events to /dev/full: No space"},
      {"stdout on a device that takes nothing", {"--events", "-"}, {"/dev/full", 0}, "cannot write events to stdout"},
      {"a disk that fills up in the middle",
       {"--events", dir + "/events.jsonl"},
       {"", 3000},
       "cannot write events to " + dir + "/events.jsonl"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The Sandbox writes two fighter lines a second: 10 s are well past 3000 bytes.
    std::vector<std::string> args{"--headless", "--scene", "Sandbox", "--seconds", "10", "--data-dir", dir + "/data"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = run(args, {}, c.around);
    EXPECT_EQ(r.status, 1) << r.err;
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
  // The same run with room enough ends well, its stream whole.
  Result r = run({"--headless", "--scene", "Sandbox", "--seconds", "10", "--data-dir", dir + "/data", "--events",
                  dir + "/events.jsonl"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<json> ev = events(slurp(dir + "/events.jsonl"));
  ASSERT_FALSE(ev.empty());
  // The exit line is the last one a run writes, so finding it here shows that the end of the
  // stream was not lost.
  EXPECT_EQ(ev.back()["ev"], "exit");
}

// A --set that would make the fighters' sampler count without end (1e-30 s
// between lines) is refused before the run starts.
TEST_F(Program, ASamplingIntervalThatWouldNeverEndIsRefused) {
  Result r = run({"--headless", "--scene", "Sandbox", "--frames", "2", "--data-dir", dir + "/data", "--set",
                  "Red:FighterSampler.interval=1e-30"});
  // Status 2, where the same interval in a scene file gives 1. One tick of 1/60 s would hold about
  // 1.7e28 intervals of 1e-30 s.
  EXPECT_EQ(r.status, 2) << r.err;
  ASSERT_EQ(r.errLines().size(), 1u) << r.err;
  EXPECT_NE(r.err.find("FighterSampler.interval=1e-30: 1e-30 is out of range (must be from 0.001 to 60)"),
            std::string::npos)
      << r.err;
}

}  // namespace

namespace {
// Red's root x on each of Red's "fighter" lines of an event stream, by game time.
std::map<double, double> redRootX(const std::string& text) {
  // Keyed by the exact game time as printed, so a lookup such as 1.0 works only if a sample fell
  // on that very tick. A line that is not JSON makes json::parse throw, which fails the calling
  // test.
  std::map<double, double> out;
  std::istringstream s(text);
  for (std::string l; std::getline(s, l);) {
    json e = json::parse(l);
    if (e["ev"] == "fighter" && e["name"] == "Tov_BodyP1") out[e["t"].get<double>()] = e["root"][0].get<double>();
  }
  return out;
}
}  // namespace

TEST_F(Program, TheGamePlaysTheSameAtEveryDisplayRate) {
  // Red holds walk-forward from 1 s to 4 s. The game ticks 60 times a second
  // whatever the display does, so the whole event stream is the same at 20
  // frames a second as at 200, and Red walks as far.
  std::string first;
  // The first rate is the reference the others are compared with. Over the 5 s there are 300 ticks
  // at each rate: 100 frames of 3 ticks at 20 frames a second, but 1000 frames at 200, most of
  // which run no tick.
  for (const char* fps : {"20", "30", "60", "144", "200"}) {
    SCOPED_TRACE(std::string("--fps ") + fps);
    Result r = run({"--headless", "--scene", "Sandbox", "--seconds", "5", "--fps", fps, "--keys", "c@1-4", "--data-dir",
                    dir + "/data", "--events", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    if (first.empty()) {
      first = r.out;
      std::map<double, double> x = redRootX(r.out);
      // Checked before x is indexed, because operator[] on a missing time would insert a 0 and the
      // distance would be worked out from a position Red never had.
      ASSERT_TRUE(x.count(1.0) && x.count(5.0)) << r.out.substr(0, 2000);
      std::printf("[figure] Red holding c 1-4 s walks %.2f m\n", x[5.0] - x[1.0]);
      EXPECT_GT(x[5.0] - x[1.0], 1.0) << "Red walks towards +x";
    } else {
      // A plain truth check keeps a failure from printing both whole streams.
      EXPECT_TRUE(r.out == first) << "the event stream differs from the one at --fps 20";
    }
  }
}

// A one-player fight from the command line (an empty store is a one-player
// match): Red walks in and punches and wins against the computer fighter at
// EASY, and the event stream shows it.
// The match controller's distance line (once a second) goes to the
// diagnostic log only: not into the event stream, and onto the terminal
// only with --verbose.
TEST_F(Program, AOnePlayerFightWonByRedShowsItsLinesAndTheDistanceOnlyWithVerbose) {
  // Red walks in and taps its punches, three a second, the arms in turn.
  std::string keys = "c@0-14";
  // Taps of 0.1 s, a third of a second apart: n = 0 gives s at 0 to 0.1, n = 1 gives w at about
  // 0.333 to 0.433, and n = 41 gives w at about 13.667 to 13.767, still inside the 14 s of the
  // run.
  for (int n = 0; n < 42; ++n)
    keys += std::string(",") + "sw"[n % 2] + "@" + std::to_string(n / 3.0) + "-" + std::to_string(n / 3.0 + 0.1);
  // The order matters: the --verbose run below replaces the data folder by its position, index 8,
  // so an argument inserted before it would make that line overwrite something else.
  const std::vector<std::string> fight = {"--headless", "--scene",    "3_singlePlayer", "--seconds", "14", "--keys",
                                          keys,         "--data-dir", dir + "/data",    "--events",  "-",  "--level",
                                          "easy"};
  Result r = run(fight);
  ASSERT_EQ(r.status, 0) << r.err;
  std::map<std::string, int> kinds;
  std::string fightLine, koLine;
  std::istringstream s(r.out);
  for (std::string l; std::getline(s, l);) {
    json e = json::parse(l);  // every line is an event: no bare distance numbers
    ASSERT_TRUE(e.is_object() && e.contains("ev")) << l;
    ++kinds[e["ev"].get<std::string>()];
    // Just the first decision and the first knock-out are kept, since another fight may begin
    // within the 14 s. If neither came, the strings stay empty and the checks below fail.
    if (e["ev"] == "fight" && fightLine.empty()) fightLine = l;
    if (e["ev"] == "ko" && koLine.empty()) koLine = l;
  }
  EXPECT_GE(kinds["hit"], 10);
  EXPECT_NE(fightLine.find("\"winner\":\"red\""), std::string::npos) << fightLine;
  EXPECT_NE(koLine.find("\"loser\":\"blue\""), std::string::npos) << koLine;
  EXPECT_EQ(r.err, "") << "nothing on the terminal without --verbose";

  std::vector<std::string> verbose = fight;
  verbose[8] = dir + "/data2";  // a fresh store: the same first fight
  verbose.push_back("--verbose");
  Result v = run(verbose);
  ASSERT_EQ(v.status, 0) << v.err;
  EXPECT_EQ(v.out, r.out) << "--verbose changes nothing of the game";
  // The distance once a second of the fight, labelled: 14 lines in 14 s,
  // and one more as the next fight's scene (if it has come) begins anew.
  int scenes = 0;
  // Counts how often the scene was loaded, the first load included. With one load 14 distance
  // lines are expected, with two 15, hence 14 + scenes - 1.
  for (size_t at = v.out.find("\"name\":\"3_singlePlayer\""); at != std::string::npos;
       at = v.out.find("\"name\":\"3_singlePlayer\"", at + 1))
    ++scenes;
  int distances = 0;
  for (const std::string& l : v.errLines()) {
    const std::string prefix = "ragdoll-ring: fighters ";
    // Other diagnostic lines are allowed with --verbose and do not count.
    if (l.rfind(prefix, 0) != 0) continue;
    char* end = nullptr;
    const double d = std::strtod(l.c_str() + prefix.size(), &end);
    // strtod leaves end at the first character it could not use, so the rest must be exactly the
    // unit text. A line without a number gives d = 0 and is not counted, nor is a distance of 10 m
    // or more.
    distances += end && std::string(end) == " m apart" && d > 0 && d < 10;
  }
  EXPECT_EQ(distances, 14 + scenes - 1) << v.err.substr(0, 2000);
}
