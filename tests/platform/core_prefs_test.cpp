// The preference store: defaults, round trips through the file, one kind per
// key, erase-all, where the file lives, damaged files and a kill mid-write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>

#include "frame/prefkeys.h"
#include "platform/core/engine.h"
#include "platform/log/events.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/rr-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    old = log::setSink([this](log::Level l, std::string_view s) {
      if (l == log::Level::Warning) warnings.emplace_back(s);
    });
    events::setStream(nullptr);
  }
  void TearDown() override {
    log::setSink(old);
    events::setStream(nullptr);
    Prefs::get().openInMemory();
    fs::remove_all(dir);
  }
  std::string file() const { return dir + "/prefs.txt"; }
  void writeFile(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
  std::string dir;
  std::vector<std::string> warnings;
  log::Sink old;
};

// Every key the game stores, with its one kind and the default every reader passes.
TEST_F(PrefsTest, TheGamesNineKeysHaveTheirKindsAndDefaults) {
  struct IntKey {
    IntPref pref;
    const char* key;
    int def;
  } ints[] = {{prefkeys::whatplayer, "whatplayer", 1}, {prefkeys::roundint, "roundint", 0},
              {prefkeys::score1int, "score1int", 0},   {prefkeys::score2int, "score2int", 0},
              {prefkeys::Whowin, "Whowin", 1},         {prefkeys::soundOnOffInt, "soundOnOffInt", 1}};
  struct FloatKey {
    FloatPref pref;
    const char* key;
    float def;
    float other;  // a value inside the key's range
  } floats[] = {{prefkeys::whatmusic, "whatmusic", 50, 0.75f},
                {prefkeys::whatspeed, "whatspeed", 1, 1.25f},
                {prefkeys::whatmass, "whatmass", 3, 6.75f}};
  Prefs::get().open(dir);
  for (auto& k : ints) {
    EXPECT_STREQ(k.pref.key, k.key);
    EXPECT_EQ(k.pref.def, k.def) << k.key;
    EXPECT_EQ(k.pref.read(), k.def) << "a first launch reads the default of " << k.key;
  }
  for (auto& k : floats) {
    EXPECT_STREQ(k.pref.key, k.key);
    EXPECT_EQ(k.pref.def, k.def) << k.key;
    EXPECT_EQ(k.pref.read(), k.def) << k.key;
  }
  // Written values come back at once and after a restart (2 to 7: inside
  // every key's range).
  int n = 1;
  for (auto& k : ints) k.pref.write(++n);
  for (auto& k : floats) k.pref.write(k.other);
  for (int pass = 0; pass < 2; ++pass) {
    n = 1;
    for (auto& k : ints) EXPECT_EQ(k.pref.read(), ++n) << k.key << (pass ? " after reopening" : "");
    for (auto& k : floats) EXPECT_EQ(k.pref.read(), k.other) << k.key << (pass ? " after reopening" : "");
    Prefs::get().open(dir);
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PrefsTest, ValuesRoundTripExactlyAndKeysMayHoldAnyText) {
  Prefs& p = Prefs::get();
  p.open(dir);
  const float floats[] = {0.1f, -0.0f, 1e-40f /* subnormal */, 3.4e38f, 1.0f / 3.0f, -123456.789f};
  const int ints[] = {0, -1, 2147483647, -2147483647 - 1};
  for (size_t i = 0; i < std::size(floats); ++i) p.setFloat("f" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < std::size(ints); ++i) p.setInt("i" + std::to_string(i), ints[i]);
  p.setInt("with space\tand tab\nnewline \\ backslash", 5);
  p.setInt("#not a note", 6);
  p.open(dir);
  for (size_t i = 0; i < std::size(floats); ++i) {
    float got = p.getFloat("f" + std::to_string(i), 99);
    EXPECT_EQ(std::memcmp(&got, &floats[i], sizeof got), 0) << floats[i];
  }
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(p.getInt("i" + std::to_string(i), 99), ints[i]);
  EXPECT_EQ(p.getInt("with space\tand tab\nnewline \\ backslash", 0), 5);
  EXPECT_EQ(p.getInt("#not a note", 0), 6);
  EXPECT_EQ(p.getInt("Whatplayer", -7), -7) << "keys are case-sensitive";
  EXPECT_TRUE(warnings.empty());

  // The same store as text (what a recording keeps), read into memory: the
  // same values, and nothing written anywhere.
  const std::string text = p.contents();
  EXPECT_EQ(text, [&] {
    std::ifstream in(dir + "/prefs.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }());
  p.openInMemory(text);
  EXPECT_EQ(p.filePath(), "");
  for (size_t i = 0; i < std::size(floats); ++i) {
    float got = p.getFloat("f" + std::to_string(i), 99);
    EXPECT_EQ(std::memcmp(&got, &floats[i], sizeof got), 0) << floats[i];
  }
  EXPECT_EQ(p.getInt("with space\tand tab\nnewline \\ backslash", 0), 5);
  p.setInt("i0", 42);
  EXPECT_EQ(p.contents(), text.substr(0, text.find("int\ti0\t0")) + "int\ti0\t42" +
                              text.substr(text.find("int\ti0\t0") + std::string("int\ti0\t0").size()));
  p.open(dir);
  EXPECT_EQ(p.getInt("i0", 99), 0) << "the store in memory wrote to the file";
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PrefsTest, AKeyHoldsOneKindAndTheOtherKindReadsAsTheDefault) {
  Prefs& p = Prefs::get();
  p.open(dir);
  p.setInt("k", 3);
  EXPECT_EQ(p.getFloat("k", 8.5f), 8.5f) << "an integer is never read back as a float";
  p.setFloat("k", 2.5f);
  EXPECT_EQ(p.getInt("k", 4), 4) << "nor a float as an integer";
  EXPECT_EQ(p.getFloat("k", 0), 2.5f) << "the last write decides the kind";
  p.open(dir);
  EXPECT_EQ(p.getFloat("k", 0), 2.5f);
  EXPECT_EQ(p.getInt("k", 4), 4);
}

TEST_F(PrefsTest, EraseAllMakesEveryKeyReadItsDefaultAlsoAfterARestart) {
  Prefs& p = Prefs::get();
  p.open(dir);
  prefkeys::roundint.write(3);
  prefkeys::whatspeed.write(2);
  p.setInt("other", 1);
  p.deleteAll();
  EXPECT_EQ(prefkeys::roundint.read(), 0);
  EXPECT_EQ(prefkeys::whatspeed.read(), 1.0f);
  EXPECT_FALSE(p.hasKey("other"));
  p.open(dir);
  EXPECT_EQ(prefkeys::roundint.read(), 0);
  EXPECT_FALSE(p.hasKey("other"));
  EXPECT_TRUE(fs::exists(file()));
}

TEST_F(PrefsTest, EraseAllButKeepsTheNamedKeysWithTheirKindsAlsoAfterARestart) {
  Prefs& p = Prefs::get();
  p.open(dir);
  p.setInt("kept", 7);
  p.setFloat("keptFloat", 0.25f);
  p.setInt("gone", 3);
  std::ostringstream ev;
  events::setStream(&ev);
  p.deleteAllBut({"kept", "keptFloat", "absent"});
  events::setStream(nullptr);
  EXPECT_NE(ev.str().find("\"ev\":\"prefsErased\",\"frame\":0,\"t\":0,\"kept\":2"), std::string::npos) << ev.str();
  p.open(dir);
  EXPECT_EQ(p.getInt("kept", 0), 7);
  EXPECT_FLOAT_EQ(p.getFloat("keptFloat", 0), 0.25f);
  EXPECT_FALSE(p.hasKey("gone") || p.hasKey("absent"));
}

// Where the file lives, by the XDG rules: XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share; with no usable home folder either the
// store lasts for the run, with one warning, and nothing lands in the
// folder the game was started from.
TEST_F(PrefsTest, TheFileLivesUnderTheDataFolder) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
  const fs::path savedCwd = fs::current_path();
  struct Case {
    const char* what;
    const char* xdg;   // null: unset; "/x": the test folder's x; else as it stands
    const char* home;  // the same
    std::string dataDir;
    std::string expected;  // under the test folder; empty: kept in memory
  } cases[] = {
      {"XDG_DATA_HOME", "/xdg", "/home", "", "xdg/ragdoll-ring/prefs.txt"},
      {"no XDG_DATA_HOME: the home folder", nullptr, "/home", "", "home/.local/share/ragdoll-ring/prefs.txt"},
      {"empty XDG_DATA_HOME counts as unset", "", "/home", "", "home/.local/share/ragdoll-ring/prefs.txt"},
      {"a relative XDG_DATA_HOME is ignored", "xdg", "/home", "", "home/.local/share/ragdoll-ring/prefs.txt"},
      {"a given folder wins", "/xdg", "/home", "given", "given/prefs.txt"},
      {"an absolute XDG_DATA_HOME needs no HOME", "/xdg", nullptr, "", "xdg/ragdoll-ring/prefs.txt"},
      {"a given folder needs no HOME", nullptr, nullptr, "given", "given/prefs.txt"},
      {"no HOME: in memory", nullptr, nullptr, "", ""},
      {"empty HOME: in memory", "", "", "", ""},
      {"a relative HOME: in memory", "xdg", "home", "", ""},
  };
  auto put = [this](const char* name, const char* value) {
    if (!value) unsetenv(name);
    else setenv(name, (value[0] == '/' ? dir + value : std::string(value)).c_str(), 1);
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    put("XDG_DATA_HOME", c.xdg);
    put("HOME", c.home);
    const fs::path cwd = dir + "/cwd";
    fs::remove_all(cwd);
    fs::create_directories(cwd);
    fs::current_path(cwd);
    warnings.clear();
    Prefs::get().open(c.dataDir.empty() ? std::string() : dir + "/" + c.dataDir);
    prefkeys::whatmass.write(4);
    EXPECT_EQ(prefkeys::whatmass.read(), 4.0f);
    if (c.expected.empty()) {
      EXPECT_EQ(Prefs::get().filePath(), "");
      EXPECT_EQ(warnings.size(), 1u);
      const std::string said = warnings.empty() ? "" : warnings[0];
      EXPECT_NE(said.find("HOME"), std::string::npos) << said;
      EXPECT_NE(said.find("this run only"), std::string::npos) << said;
    } else {
      EXPECT_EQ(Prefs::get().filePath(), dir + "/" + c.expected);
      EXPECT_TRUE(fs::exists(dir + "/" + c.expected));
      EXPECT_TRUE(warnings.empty()) << warnings[0];
    }
    EXPECT_TRUE(fs::is_empty(cwd)) << "nothing is stored where the game was started";
    fs::current_path(savedCwd);
  }
  if (savedXdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  if (savedHome) setenv("HOME", home.c_str(), 1);
  else unsetenv("HOME");
}

TEST_F(PrefsTest, AFolderThatCannotBeWrittenKeepsTheValuesForTheRunAndWarnsOnce) {
  writeFile("");
  Prefs& p = Prefs::get();
  p.open(file() + "/below-a-file");  // a folder that cannot exist
  p.setInt("a", 1);
  p.setInt("a", 2);
  EXPECT_EQ(p.getInt("a", 0), 2) << "a write takes effect for the next read at once";
  EXPECT_EQ(warnings.size(), 1u);
}

struct Damage {
  const char* what;
  std::string text;
  bool warns;
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const Damage& c, std::ostream* os) { *os << c.what; }

class DamagedFile : public PrefsTest, public ::testing::WithParamInterface<Damage> {};

// Each file holds the valid entries whatplayer=2 and whatmusic=75 somewhere.
TEST_P(DamagedFile, EveryValidEntryLoadsTheRestReadAsDefaultsWithOneWarning) {
  const Damage& c = GetParam();
  writeFile(c.text);
  Prefs::get().open(dir);
  EXPECT_EQ(prefkeys::whatplayer.read(), 2);
  EXPECT_EQ(prefkeys::whatmusic.read(), 75.0f);
  EXPECT_EQ(prefkeys::roundint.read(), 0);
  EXPECT_EQ(prefkeys::whatspeed.read(), 1.0f);
  EXPECT_EQ(prefkeys::whatmass.read(), 3.0f);
  EXPECT_EQ(warnings.size(), c.warns ? 1u : 0u);
  if (c.warns && !warnings.empty()) {
    EXPECT_NE(warnings[0].find(file()), std::string::npos) << warnings[0];
  }
  // The next write leaves a clean file.
  prefkeys::score1int.write(1);
  warnings.clear();
  Prefs::get().open(dir);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(prefkeys::whatplayer.read(), 2);
}

const std::string kHead = "ragdoll-ring preferences 1\n";
INSTANTIATE_TEST_SUITE_P(
    Core, DamagedFile,
    ::testing::Values(
        Damage{"clean", kHead + "int\twhatplayer\t2\nfloat\twhatmusic\t75\n", false},
        Damage{"no_header_hand_written_with_spaces", "int whatplayer 2\n  float   whatmusic 75  \n", false},
        Damage{"windows_line_ends_and_notes", "# my settings\r\nint\twhatplayer\t2\r\n\r\nfloat\twhatmusic\t75\r\n",
               false},
        Damage{"cut_off_mid_line", kHead + "int\twhatplayer\t2\nfloat\twhatmusic\t75\nint\troun", true},
        Damage{"garbage_lines", kHead + "hello world\nint\twhatplayer\t2\n\x01\x02\xff\nfloat\twhatmusic\t75\n", true},
        Damage{"value_not_a_number", kHead + "int\twhatplayer\t2\nint\troundint\tthree\nfloat\twhatmusic\t75\n", true},
        Damage{"integer_out_of_range", kHead + "int\troundint\t99999999999\nint\twhatplayer\t2\nfloat\twhatmusic\t75\n",
               true},
        Damage{"float_too_large", kHead + "float\twhatspeed\t1e39\nint\twhatplayer\t2\nfloat\twhatmusic\t75\n", true},
        Damage{"unknown_kind", kHead + "double\twhatmass\t2\nint\twhatplayer\t2\nfloat\twhatmusic\t75\n", true},
        Damage{"integer_with_a_fraction", kHead + "int\troundint\t1.5\nint\twhatplayer\t2\nfloat\twhatmusic\t75\n",
               true},
        Damage{"bad_escape_in_key", kHead + "int\tround\\qint\t1\nint\twhatplayer\t2\nfloat\twhatmusic\t75\n", true},
        Damage{"extra_word", kHead + "int\troundint\t1\t2\nint\twhatplayer\t2\nfloat\twhatmusic\t75\n", true},
        Damage{"nul_bytes", kHead + "int\twhatplayer\t2\n" + std::string(3, '\0') + "\nfloat\twhatmusic\t75\n", true},
        // Floats a hand edit could write that are no numbers to play with.
        Damage{"nan", kHead + "float\twhatspeed\tnan\nint\twhatplayer\t2\nfloat\twhatmusic\t75\n", true},
        Damage{"infinity", kHead + "float\twhatmass\tinf\nint\twhatplayer\t2\nfloat\twhatmusic\t75\n", true},
        Damage{"minus_infinity", kHead + "float\twhatmass\t-Infinity\nint\twhatplayer\t2\nfloat\twhatmusic\t75\n",
               true},
        Damage{"negative_nan", kHead + "float\twhatspeed\t-nan(0x1)\nint\twhatplayer\t2\nfloat\twhatmusic\t75\n", true},
        // A hand edit that adds a line instead of changing one: the last counts.
        Damage{"a_key_twice", kHead + "int\twhatplayer\t1\nfloat\twhatmusic\t75\nint\twhatplayer\t2\n", true},
        Damage{"keys_twice_in_either_kind",
               kHead + "float\twhatplayer\t1\nfloat\twhatmusic\t10\nint\twhatplayer\t2\nfloat\twhatmusic\t75\n", true}),
    [](const auto& info) { return std::string(info.param.what); });

// Something else than a file in the file's place: one warning, every key
// at its default, and no wait (a FIFO) and no endless read (a device).
TEST_F(PrefsTest, AnythingButAFileInItsPlaceWarnsAndStartsFromDefaults) {
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a folder", [&] { fs::create_directories(file()); }},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file().c_str(), 0644), 0); }},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file()); }},
      {"a file of 2 MB", [&] { writeFile(kHead + "int\twhatplayer\t2\n" + std::string(2 << 20, '#')); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file());
    c.make();
    warnings.clear();
    Prefs::get().open(dir);
    EXPECT_EQ(prefkeys::whatplayer.read(), 1);
    // A folder cannot be written over either; the one warning says so.
    prefkeys::roundint.write(1);
    prefkeys::roundint.write(2);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file()), std::string::npos) << warnings[0];
    EXPECT_EQ(prefkeys::roundint.read(), 2);
  }
}

// A value of the right kind outside its key's range reads as the key's
// default, with one warning for the key however often it is read.
TEST_F(PrefsTest, AStoredValueOutsideItsKeysRangeReadsAsTheDefaultWithOneWarning) {
  writeFile(kHead +
            "int\tscore1int\t7\nint\tscore2int\t-1\nint\troundint\t2147483647\n"
            "float\twhatspeed\t0\nfloat\twhatmass\t-3\nfloat\twhatmusic\t1e30\n"
            "int\twhatplayer\t3\nint\tWhowin\t9\nint\tsoundOnOffInt\t5\n");
  Prefs::get().open(dir);
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(prefkeys::score1int.read(), 0);
    EXPECT_EQ(prefkeys::score2int.read(), 0);
    EXPECT_EQ(prefkeys::roundint.read(), 0) << "its \"+ 1\" would overflow";
    EXPECT_EQ(prefkeys::whatspeed.read(), 1.0f) << "speed 0 would freeze the game for good";
    EXPECT_EQ(prefkeys::whatmass.read(), 3.0f) << "massforce = 2 / mass";
    EXPECT_EQ(prefkeys::whatmusic.read(), 50.0f);
  }
  EXPECT_EQ(warnings.size(), 6u) << "one for each key out of range, not one per read";
  for (auto& w : warnings) EXPECT_NE(w.find(file()), std::string::npos) << w;
  // Keys whose every value has a meaning the game handles keep theirs.
  EXPECT_EQ(prefkeys::whatplayer.read(), 3);
  EXPECT_EQ(prefkeys::Whowin.read(), 9);
  EXPECT_EQ(prefkeys::soundOnOffInt.read(), 5);
  // A write in range is read back, and warns no more.
  prefkeys::score1int.write(4);
  warnings.clear();
  EXPECT_EQ(prefkeys::score1int.read(), 4);
  EXPECT_TRUE(warnings.empty());

  // A store that came from elsewhere (a recording) is named as such.
  Prefs::get().openInMemory(kHead + "float\twhatspeed\t0\nint\tscore1int\t1\nint\tscore1int\t2\n",
                            "the recording /tmp/fight.rec");
  EXPECT_EQ(prefkeys::whatspeed.read(), 1.0f);
  EXPECT_EQ(prefkeys::score1int.read(), 2);
  ASSERT_EQ(warnings.size(), 2u);
  for (auto& w : warnings) EXPECT_EQ(w.rfind("preferences of the recording /tmp/fight.rec", 0), 0u) << w;
}

TEST_F(PrefsTest, ANonFiniteFloatIsNotStored) {
  Prefs& p = Prefs::get();
  p.open(dir);
  p.setFloat("f", 2.5f);
  for (float bad : {NAN, INFINITY, -INFINITY}) p.setFloat("f", bad);
  EXPECT_EQ(p.getFloat("f", 0), 2.5f);
  EXPECT_EQ(warnings.size(), 3u);
  p.open(dir);
  EXPECT_EQ(p.getFloat("f", 0), 2.5f);
}

// The new file is written beside the old one under a name nobody can plant
// anything at: a link left at the name the store once used (or at any
// other) is never written through, and never replaced by the store.
TEST_F(PrefsTest, ASaveNeverWritesThroughALinkPlantedBesideTheFile) {
  const std::string target = dir + "/precious.txt";
  std::ofstream(target) << "keep me";
  for (const char* name : {"prefs.txt.tmp", "prefs.txt.part", "prefs.txt~"})
    fs::create_symlink(target, dir + "/" + name);
  Prefs& p = Prefs::get();
  p.open(dir);
  p.setInt("a", 1);
  p.setFloat("b", 2);
  std::ifstream in(target);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "keep me");
  EXPECT_TRUE(fs::is_symlink(dir + "/prefs.txt.tmp"));
  EXPECT_FALSE(fs::is_symlink(file())) << "the file itself is a new regular file";
  p.open(dir);
  EXPECT_EQ(p.getInt("a", 0), 1);
  EXPECT_TRUE(warnings.empty());
}

// A write that fails half-way (a full disk: here a file size limit, which
// fails the same way) warns once and leaves the old file as it was.
TEST_F(PrefsTest, AWriteThatFailsOnAFullDiskWarnsAndKeepsTheOldFile) {
  Prefs::get().open(dir);
  prefkeys::whatplayer.write(2);
  Prefs::get().openInMemory();
  const std::string before = [&] {
    std::ifstream in(file());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    rlimit lim{40, 40};
    setrlimit(RLIMIT_FSIZE, &lim);
    int warned = 0;
    log::setSink([&](log::Level l, std::string_view s) {
      if (l == log::Level::Warning && s.find("cannot write preferences") != std::string_view::npos) ++warned;
    });
    Prefs& p = Prefs::get();
    p.open(dir);
    for (int i = 0; i < 20; ++i) p.setInt("long key to pass the limit " + std::to_string(i), i);
    _exit(warned == 1 && p.getInt("long key to pass the limit 19", -1) == 19 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "one warning, and the values kept for the run";
  std::ifstream in(file());
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1) << "no half-written file left";
}

// A child process writes in a tight loop and is killed at a random moment;
// the file it leaves always loads whole: every key, old or new value.
TEST_F(PrefsTest, AKillDuringAWriteLeavesAWholeFile) {
  Prefs::get().open(dir);
  for (int i = 0; i < 40; ++i) Prefs::get().setInt("steady" + std::to_string(i), i);
  Prefs::get().openInMemory();
  int lastSeen = -1;
  for (int round = 0; round < 25; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      log::setSink([](log::Level, std::string_view) {});
      Prefs& p = Prefs::get();
      p.open(dir);
      for (int i = p.getInt("counter", 0) + 1;; ++i) {
        p.setInt("counter", i);
        p.setFloat("half", static_cast<float>(i) / 2);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + 1500 * (round % 7)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    warnings.clear();
    Prefs& p = Prefs::get();
    p.open(dir);
    EXPECT_TRUE(warnings.empty()) << "round " << round << ": " << (warnings.empty() ? "" : warnings[0]);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(p.getInt("steady" + std::to_string(i), -1), i) << "round " << round;
    int counter = p.getInt("counter", -1);
    EXPECT_GE(counter, lastSeen) << "never older than a file seen before";
    // "half" is written after "counter": absent, or a value some write made.
    float half = p.getFloat("half", -1);
    EXPECT_TRUE(half == -1 || (half * 2 == std::floor(half * 2) && half * 2 <= static_cast<float>(counter)))
        << counter << " " << half;
    lastSeen = counter;
    p.openInMemory();
  }
  EXPECT_GT(lastSeen, 0) << "the children did write";
}

// The file is replaced by each write (renamed over): a key set to the value
// it holds leaves the file alone, unless the last write failed. A link to
// the file before each step tells whether it was replaced.
TEST_F(PrefsTest, SettingAKeyToTheValueItHoldsWritesNothingUnlessTheLastWriteFailed) {
  const std::string watch = dir + "-watch";
  auto replaced = [&](const std::function<void()>& step) {
    fs::remove(watch);
    const bool existed = fs::exists(file());
    if (existed) fs::create_hard_link(file(), watch);
    step();
    const bool out = existed ? !fs::equivalent(file(), watch) : fs::exists(file());
    fs::remove(watch);
    return out;
  };
  Prefs& p = Prefs::get();
  p.open(dir);
  struct Step {
    const char* what;
    std::function<void()> set;
    bool writes;
  };
  const Step steps[] = {
      {"a new key", [&] { p.setInt("a", 1); }, true},
      {"the same int", [&] { p.setInt("a", 1); }, false},
      {"another int", [&] { p.setInt("a", 2); }, true},
      {"a float", [&] { p.setFloat("f", 0.0f); }, true},
      {"the same float", [&] { p.setFloat("f", 0.0f); }, false},
      {"minus zero", [&] { p.setFloat("f", -0.0f); }, true},
      {"the same number as the other kind", [&] { p.setInt("f", 0); }, true},
      {"after erasing all",
       [&] {
         p.deleteAll();
         p.setInt("a", 2);
       },
       true},
  };
  for (const Step& s : steps) EXPECT_EQ(replaced(s.set), s.writes) << s.what;

  // A write that failed is made by the next set, even of the same value.
  const std::string sub = dir + "/sub";
  std::ofstream(sub) << "a file where the folder should be";
  p.open(sub);
  p.setInt("a", 1);
  EXPECT_EQ(warnings.size(), 1u);
  fs::remove(sub);
  fs::create_directory(sub);
  p.setInt("a", 1);
  p.open(sub);
  EXPECT_EQ(p.getInt("a", 0), 1);
}

TEST_F(PrefsTest, EveryWriteIsAnEventLine) {
  std::ostringstream out;
  events::setStream(&out);
  Engine::get().reset();
  Prefs::get().open(dir);
  prefkeys::whatplayer.write(2);
  prefkeys::whatmusic.write(62.5f);
  Prefs::get().deleteAll();
  events::setStream(nullptr);
  EXPECT_EQ(out.str(),
            "{\"ev\":\"pref\",\"frame\":0,\"t\":0,\"key\":\"whatplayer\",\"value\":2}\n"
            "{\"ev\":\"pref\",\"frame\":0,\"t\":0,\"key\":\"whatmusic\",\"value\":62.5}\n"
            "{\"ev\":\"prefsErased\",\"frame\":0,\"t\":0}\n");
}

// A run's start holds its writes back: they read at once, but reach the
// file and the event stream only when released; dropped, the store is as
// it was.
TEST_F(PrefsTest, HeldWritesReachTheFileAndTheEventsOnlyWhenReleased) {
  writeFile(kHead + "int\tscore1int\t3\n");
  const std::string before = kHead + "int\tscore1int\t3\n";
  std::ostringstream out;
  events::setStream(&out);
  Engine::get().reset();
  Prefs& p = Prefs::get();
  for (bool release : {false, true}) {
    SCOPED_TRACE(release ? "released" : "dropped");
    p.open(dir);
    p.holdWrites();
    prefkeys::score1int.write(0);
    prefkeys::whatplayer.write(2);
    p.deleteAll();
    prefkeys::whatplayer.write(1);
    EXPECT_EQ(prefkeys::whatplayer.read(), 1);
    EXPECT_EQ(prefkeys::score1int.read(), 0);
    std::ifstream in(file());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    EXPECT_EQ(out.str(), "");
    if (release) {
      p.releaseWrites();
      EXPECT_EQ(out.str(),
                "{\"ev\":\"pref\",\"frame\":0,\"t\":0,\"key\":\"score1int\",\"value\":0}\n"
                "{\"ev\":\"pref\",\"frame\":0,\"t\":0,\"key\":\"whatplayer\",\"value\":2}\n"
                "{\"ev\":\"prefsErased\",\"frame\":0,\"t\":0}\n"
                "{\"ev\":\"pref\",\"frame\":0,\"t\":0,\"key\":\"whatplayer\",\"value\":1}\n");
      p.open(dir);
      EXPECT_EQ(prefkeys::whatplayer.read(), 1);
      EXPECT_FALSE(p.hasKey("score1int"));
    } else {
      p.dropHeldWrites();
      EXPECT_EQ(prefkeys::score1int.read(), 3);
      EXPECT_FALSE(p.hasKey("whatplayer"));
      prefkeys::roundint.write(1);  // writes go to the file again
      p.open(dir);
      EXPECT_EQ(prefkeys::roundint.read(), 1);
      EXPECT_EQ(prefkeys::score1int.read(), 3);
      writeFile(before);
      out.str("");
    }
  }
  events::setStream(nullptr);
}

}  // namespace
}  // namespace rr
