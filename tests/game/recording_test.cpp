// The recording file: what the writer puts down reads back the same (odd
// strings, every kind of input, exact floats), and the reader names what is
// wrong with a damaged text instead of guessing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/recording.h"
#include "platform/input/input.h"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

using K = RecordedInput::Kind;

RecordedInput input(K kind, uint64_t tick) {
  RecordedInput in;
  in.kind = kind;
  in.tick = tick;
  return in;
}

// The values strain the text form: the largest 64-bit seed, spaces, tabs, newlines, percent signs,
// and floats that must survive as decimals. Ticks never go back and only the size comes at tick 0,
// as the reader requires. The edits in kBroken search for pieces of this sample's written text, so
// a change here may need one there.
Recording sample() {
  Recording r;
  r.version = "0123456789abcdef";
  r.contentHash = "fedcba9876543210";
  r.scene = "2_twoPlayer";
  r.seed = 18446744073709551615ull;
  r.contentDir = "/tmp/my content/100%";
  r.sets = {"Red:TovController.force=2.5", "Hud/Top:UiText.text=two words\tand a tab"};
  r.keys = "c@0-2,w@1";
  r.ads = "none";
  r.autoplay = true;
  r.level = "hard";
  r.prefs = "ragdoll-ring preferences 1\nint\twhatplayer\t2\nfloat\twhatspeed\t1.5\n";
  RecordedInput size = input(K::Size, 0);
  size.width = 1280;
  size.height = 720;
  r.inputs.push_back(size);
  RecordedInput key = input(K::Key, 3);
  key.key = "left shift";
  key.down = true;
  r.inputs.push_back(key);
  RecordedInput odd = input(K::Key, 3);
  odd.key = "keypad %";
  r.inputs.push_back(odd);
  r.inputs.push_back(input(K::ReleaseAll, 9));
  RecordedInput mouse = input(K::Mouse, 10);
  mouse.x = 0.1f;
  mouse.y = -1e-7f;
  r.inputs.push_back(mouse);
  for (K k : {K::PointerDown, K::PointerMove, K::PointerUp}) {
    RecordedInput p = input(k, 12);
    p.id = 3;
    p.x = 100.333336f;
    p.y = -4.5f;
    r.inputs.push_back(p);
  }
  RecordedInput stall = input(K::Stall, 40);
  stall.ticks = 7;
  r.inputs.push_back(stall);
  return r;
}

// Runs a recording through a real file and returns its bytes. open takes the settings, add takes
// the inputs in order, and finish closes with the end tick and status. The process id in the name
// keeps test processes running at once apart. The defaults give the line "end 99 1", which several
// kBroken edits search for.
std::string written(const Recording& r, uint64_t end = 99, int status = 1) {
  const fs::path path = fs::temp_directory_path() / ("rr-recording-" + std::to_string(::getpid()) + ".rec");
  RecordingWriter w;
  std::string why;
  EXPECT_TRUE(w.open(path.string(), r, why)) << why;
  for (const RecordedInput& in : r.inputs) w.add(in);
  EXPECT_TRUE(w.finish(end, status, why)) << why;
  // Binary mode keeps the bytes as written, which the check sum and the exact text searches depend
  // on.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  fs::remove(path);
  return ss.str();
}

TEST(Recording, WhatIsWrittenReadsBackTheSame) {
  Recording r = sample();
  const std::string text = written(r);

  Recording back;
  // An empty string means success; otherwise it holds the reason for the refusal.
  ASSERT_EQ(parseRecording(text, back), "") << text;
  EXPECT_EQ(back.version, r.version);
  EXPECT_EQ(back.contentHash, r.contentHash);
  EXPECT_EQ(back.scene, r.scene);
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.contentDir, r.contentDir);
  EXPECT_EQ(back.sets, r.sets);
  EXPECT_EQ(back.keys, r.keys);
  EXPECT_EQ(back.ads, r.ads);
  EXPECT_EQ(back.autoplay, r.autoplay);
  EXPECT_EQ(back.level, r.level);
  EXPECT_EQ(back.prefs, r.prefs);
  EXPECT_EQ(back.endTick, 99u);
  EXPECT_EQ(back.status, 1);
  ASSERT_EQ(back.inputs.size(), r.inputs.size());
  for (size_t i = 0; i < r.inputs.size(); ++i) {
    const RecordedInput &a = r.inputs[i], &b = back.inputs[i];
    EXPECT_EQ(a.kind, b.kind) << i;
    EXPECT_EQ(a.tick, b.tick) << i;
    EXPECT_EQ(a.key, b.key) << i;
    EXPECT_EQ(a.down, b.down) << i;
    EXPECT_EQ(a.id, b.id) << i;
    EXPECT_EQ(a.x, b.x) << i;  // exactly: the replay adds the same floats
    EXPECT_EQ(a.y, b.y) << i;
    EXPECT_EQ(a.width, b.width) << i;
    EXPECT_EQ(a.height, b.height) << i;
    EXPECT_EQ(a.ticks, b.ticks) << i;
  }
  // One entry a line, the words apart by single spaces: no string leaks a space or a newline.
  EXPECT_NE(text.find("content-dir /tmp/my%20content/100%25\n"), std::string::npos) << text;
}

// One edit to a good text and a piece of the message it must cause. name also becomes part of the
// test's name, so it must be unique and made of plain letters and digits.
struct Broken {
  const char* name;
  const char* from;  // replaced in a good recording's text (then sealed again)
  const char* to;
  const char* says;
};

// Only the first occurrence of from is replaced, so it carries enough context to hit the intended
// line. Some values sit just past a limit: the seed is 2^64, one more than 64 bits hold, and
// 5184001 is one tick past a day at 60 ticks a second (24 * 3600 * 60 = 5184000). The end at 30
// falls before the stall at 40, and release 39 is put after that stall.
const Broken kBroken[] = {
    {"UnknownEntry", "\nend ", "\nwobble 60\nend ", "unknown entry 'wobble'"},
    {"TicksGoingBack", "\nstall 40 7\n", "\nstall 40 7\nrelease 39\n", "comes before"},
    {"AnInputBeforeTheFirstTick", "\nkey 3 down ", "\nrelease 0\nkey 3 down ", "only the screen size"},
    {"AFloatThatIsNotFinite", "mouse 10 0.1 ", "mouse 10 nan ", "expected \"mouse"},
    {"ASeedTooLarge", "seed 18446744073709551615", "seed 18446744073709551616", "bad seed"},
    {"AStraySpace", "scene 2_twoPlayer", "scene  2_twoPlayer", "stray or missing space"},
    {"ABadEscape", "content-dir /tmp/my%20", "content-dir /tmp/my%G0", "expected \"content-dir VALUE\""},
    {"ASceneTwice", "\nseed ", "\nscene Sandbox\nseed ", "scene given twice"},
    {"AnOptionAfterTheInputs", "\nend ", "\nads demo\nend ", "ads after the first input"},
    {"ALevelNoneHas", "\nlevel hard\n", "\nlevel expert\n", "level must be easy, normal or hard"},
    {"AStatusOutOfRange", "\nend 99 1", "\nend 99 300", "expected \"end TICK STATUS\""},
    {"TheEndBeforeTheLastInput", "\nend 99 1", "\nend 30 1", "the end comes before the last input"},
    {"NoEndLine", "\nend 99 1", "", "no end line"},
    // A check sum that fits says the file is whole, not that what it holds
    // could have been recorded: a replay must end, and play what a run plays.
    {"AnEndTickNoRunReaches", "\nend 99 1", "\nend 18446744073709551615 1", "past the longest run"},
    {"AnEndTickPastADay", "\nend 99 1", "\nend 5184001 1", "past the longest run"},
    {"AnUnknownKeyName", "key 3 down left%20shift", "key 3 down leftshift", "unknown key 'leftshift'"},
    {"AKeyNameInCapitals", "key 3 down left%20shift", "key 3 down C", "unknown key 'C'"},
    {"ABadKeyScript", "keys c@0-2,w@1", "keys c@2-0", "bad key script: bad time range"},
    {"AKeyScriptOfUnknownKeys", "keys c@0-2,w@1", "keys jump@1", "bad key script: unknown key 'jump'"},
    {"ASetWithoutAField", "set Red:TovController.force=2.5", "set Red=2.5", "expected \"set OBJECT/PATH"},
    {"AMouseMoveNoScreenMakes", "mouse 10 0.1 ", "mouse 10 3e38 ", "expected \"mouse"},
    {"APointerFarOffTheScreen", "pointer 12 down 3 100.333336", "pointer 12 down 3 -1e30", "expected \"pointer"},
    {"AnotherFormat", "ragdoll-ring recording 1\n", "ragdoll-ring recording 2\n", "format '2'"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Broken's namespace;
// without it a case's value would be printed as raw bytes.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

class BrokenRecording : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenRecording, IsRefusedSayingWhatIsWrong) {
  const Broken& b = GetParam();
  std::string text = written(sample());
  const size_t at = text.find(b.from);
  // Stops here if the sample's text no longer holds the piece to edit, instead of going on with an
  // unedited recording.
  ASSERT_NE(at, std::string::npos) << b.from;
  text.replace(at, std::string(b.from).size(), b.to);
  // Drops the old check line; rfind takes the last match, so the same word earlier in the text
  // does no harm.
  text.resize(text.rfind("check "));
  char buf[32];
  // The sum covers everything before the check line and is written as 16 lower-case hex digits.
  // Sealing the edited text again means the refusal must come from the edit itself, not from a sum
  // that does not fit.
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(fnv1a(text)));
  text += std::string("check ") + buf + "\n";
  Recording r;
  const std::string err = parseRecording(text, r);
  EXPECT_NE(err.find(b.says), std::string::npos) << "said: " << err;
  EXPECT_EQ(err.find('\n'), std::string::npos) << "one line";
}

INSTANTIATE_TEST_SUITE_P(Recording, BrokenRecording, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Recording, EveryKeyTheWindowCanNameIsAKeyARecordingMayHold) {
  // The window names a key by its position; the reader refuses names no
  // key has, so every name the window gives must pass.
  int named = 0;
  for (int code = 1; code < 512; ++code) {
    const std::string name = Input::keyNameOfCode(code);
    if (name.empty()) continue;
    ++named;
    EXPECT_TRUE(Input::isKeyName(name)) << code << " '" << name << "'";
  }
  // Guards against passing with nothing checked, as would happen if keyNameOfCode gave an empty
  // name for every code.
  EXPECT_GT(named, 100);
}

TEST(Recording, AnyPrefixOfAGoodTextIsRefusedWithoutACrash) {
  const std::string text = written(sample());
  // Stops one byte short of the whole text, so the last case lacks just the closing newline and
  // must still be refused. The rest of the text lies right behind the view, so the reader has to
  // go by the view's length, not look for a terminator.
  for (size_t n = 0; n < text.size(); ++n) {
    Recording r;
    EXPECT_NE(parseRecording(std::string_view(text).substr(0, n), r), "") << n;
  }
}

}  // namespace
}  // namespace rr::test
