// The stored key bindings as the game reads them: a stored key passes the
// rule the controls page binds by (a key's name, none of the game's own,
// none another binding has) or reads as its default with one warning, the
// fighters take what was read, and the page refuses the same keys.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "controls/key_bindings.h"
#include "fighter/TovController.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

namespace rr::test {
namespace {

// A store of the stored keys (name, key name or a raw number) kept in memory.
struct Stored {
  const char* pref;
  std::string key;  // a key name, or "#N" for the raw number N
};
std::string storeOf(const std::vector<Stored>& keys) {
  std::string s = "ragdoll-ring preferences 1\n";
  for (const Stored& k : keys) {
    const int code = k.key[0] == '#' ? std::stoi(k.key.substr(1)) : Input::keyCodeOf(k.key);
    s += std::string("int\t") + k.pref + "\t" + std::to_string(code) + "\n";
  }
  return s;
}

class StoredBindings : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = log::setSink([this](log::Level l, std::string_view line) {
      if (l == log::Level::Warning) warnings.emplace_back(line);
    });
    log::setStderr(false);
  }
  void TearDown() override {
    log::setSink(old_);
    log::setStderr(true);
    Prefs::get().openInMemory();
  }
  // Every binding's key as read, Red's four then Blue's.
  static std::array<std::string, 8> read() {
    std::array<std::string, 8> k;
    for (size_t i = 0; i < keys::kBindings.size(); ++i) k[i] = keys::bound(keys::kBindings[i]);
    return k;
  }
  std::vector<std::string> warnings;

 private:
  log::Sink old_;
};

TEST_F(StoredBindings, AStoredKeyTheControlsPageWouldRefuseReadsAsItsDefaultWithOneWarning) {
  const std::array<std::string, 8> defaults{"z", "c", "s", "w", "left", "right", "down", "up"};
  struct Case {
    const char* name;
    std::vector<Stored> stored;
    std::vector<std::pair<size_t, const char*>> changed;  // bindings read off their defaults
    std::vector<std::string> warned;                      // what each warning names, in order
  } cases[] = {
      // Red's walk left on Red's walk right: Red could not walk right.
      {"walk left on walk right's key", {{"keyBack1", "c"}}, {}, {"\"keyBack1\"", "Red's walk right already"}},
      {"walk right on walk left's key", {{"keyForward1", "z"}}, {}, {"\"keyForward1\"", "Red's walk left already"}},
      {"Escape", {{"keyForward1", "escape"}}, {}, {"\"keyForward1\"", "ESCAPE, a key of the game's own"}},
      {"F11 and F12",
       {{"keyPunchLeft2", "f11"}, {"keyBack2", "f12"}},
       {},
       {"\"keyBack2\"", "F12", "\"keyPunchLeft2\"", "F11"}},
      {"one key for two punches: the first keeps it",
       {{"keyPunchLeft1", "e"}, {"keyPunchRight1", "e"}},
       {{2, "e"}},
       {"\"keyPunchRight1\"", "Red's left punch already"}},
      {"a clash that a default then meets",
       {{"keyBack1", "c"}, {"keyForward1", "c"}},
       {},
       {"\"keyBack1\"", "Red's walk right already"}},
      {"a number that names no key", {{"keyBack1", "#3"}}, {}, {"\"keyBack1\"", "names no key"}},
      {"a number past every key", {{"keyPunchRight2", "#512"}}, {}, {"\"keyPunchRight2\"", "outside 1 to 511"}},
      // What the controls page can bind reads as bound.
      {"a swap of Red's walk keys", {{"keyBack1", "c"}, {"keyForward1", "z"}}, {{0, "c"}, {1, "z"}}, {}},
      {"a free key and Blue's on Red's old one",
       {{"keyPunchRight1", "e"}, {"keyPunchRight2", "w"}},
       {{3, "e"}, {7, "w"}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    warnings.clear();
    Prefs::get().openInMemory(storeOf(c.stored), "the test's store");
    std::array<std::string, 8> want = defaults;
    for (const auto& [i, key] : c.changed) want[i] = key;
    EXPECT_EQ(read(), want);
    EXPECT_EQ(read(), want);  // asked again (the hints ask every frame): no second warning
    ASSERT_EQ(warnings.size(), c.warned.size() / 2);
    for (size_t w = 0; w < warnings.size(); ++w) {
      EXPECT_NE(warnings[w].find("the test's store"), std::string::npos) << warnings[w];
      EXPECT_NE(warnings[w].find(c.warned[2 * w]), std::string::npos) << warnings[w];
      EXPECT_NE(warnings[w].find(c.warned[2 * w + 1]), std::string::npos) << warnings[w];
      EXPECT_NE(warnings[w].find("it reads as its default"), std::string::npos) << warnings[w];
    }
  }
}

TEST_F(StoredBindings, TheFightersTakeTheKeysAsReadAndThePageRefusesWhatTheStoreMayNotHold) {
  Prefs::get().openInMemory(storeOf({{"keyBack1", "c"}, {"keyPunchRight1", "e"}}), "the test's store");
  Engine::get().reset();
  TovController& red = *Engine::get().createObject("Red").addComponent<TovController>();
  keys::applyTo(red);
  EXPECT_EQ(red.back1, "z");  // Red walks left and right again
  EXPECT_EQ(red.forward1, "c");
  EXPECT_EQ(red.punchRight1, "e");
  Engine::get().reset();

  const keys::Binding& back1 = *keys::find("back1");
  EXPECT_EQ(keys::bind(back1, "c").kind, keys::BindResult::Clash);
  EXPECT_EQ(keys::bind(back1, "escape").kind, keys::BindResult::Reserved);
  EXPECT_EQ(keys::bind(back1, "f11").kind, keys::BindResult::Reserved);
  EXPECT_EQ(keys::bind(back1, "no such key").kind, keys::BindResult::NotAKey);
  EXPECT_EQ(keys::bind(back1, "z").kind, keys::BindResult::Unchanged);
  EXPECT_EQ(keys::bind(back1, "w").kind, keys::BindResult::Bound);  // Red's right punch is on E now
  EXPECT_EQ(keys::bound(back1), "w");
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace rr::test
