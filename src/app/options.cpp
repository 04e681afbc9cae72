/*
 * Turns command-line words into a ParsedOptions and a key script into timed presses fed to the
 * input tick by tick. parseOptions walks the arguments once, stops at the first bad one, and
 * checks rules between options only after the walk. It tries a key script through KeyScript::parse
 * but stores the text, not the presses. KeyScript::apply sets up its cursor through prepare when
 * the number of presses has changed, then sets the scripted keys in Input, so it needs ticks in
 * rising order of time.
 */
#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "matchstate/bot_level.h"
#include "platform/core/reflect.h"
#include "platform/input/input.h"

namespace rr {

const char* usageText() {
  return "Usage: ragdoll-ring [options]\n"
         "  --help                 this text\n"
         "  --version              the program's version and build id (recordings carry the id)\n"
         "  --headless             no window and no audio device; fixed frame clock\n"
         "  --fps N                displayed frames a second of the fixed clock (default 60);\n"
         "                         the game itself always ticks 60 times a second\n"
         "  --scene NAME           start in this scene instead of the first of the build order\n"
         "  --seconds S            stop after S seconds of game time (paused, game time stands\n"
         "                         still: give --frames too as an upper limit)\n"
         "  --frames N             stop after N displayed frames (with --seconds: whichever\n"
         "                         comes first)\n"
         "  --seed N               seed of every random draw (default 1)\n"
         "  --data-dir DIR         folder of the stored preferences\n"
         "                         (default $XDG_DATA_HOME/ragdoll-ring, else ~/.local/share/ragdoll-ring;\n"
         "                         with no home folder the settings last for the run only)\n"
         "  --content DIR          content folder to run instead of the game's own\n"
         "  --set OBJ/PATH:Component.field=VALUE   override a designer value (repeatable)\n"
         "  --keys SCRIPT          scripted keys by game time, e.g. \"c@2.5-8,w@3.0-3.1,escape@9\"\n"
         "                         (c held from 2.5 s to 8 s; a single time is one tick down)\n"
         "  --events FILE          one JSON event per line (- for stdout): \"ev\", \"frame\", \"t\"\n"
         "                         (game time) and the event's fields; the last line is \"exit\"\n"
         "  --screenshot FILE      save the last rendered frame as PNG at exit\n"
         "  --ads none|demo        advertising service (default none: no advertisements; demo\n"
         "                         shows a demo banner and full-screen cards, for testing it)\n"
         "  --size WxH             window size (default 1280x720)\n"
         "  --verbose              print informational log lines\n"
         "  --autoplay             computer brains steer the fighters a person would; started in a\n"
         "                         fight scene, the run plays a fresh match of that scene's mode\n"
         "                         (stored preferences stay in memory unless --data-dir is given)\n"
         "  --level easy|normal|hard   the computer fighter's level, stored as the menu's choice\n"
         "                         is (in memory only when the run keeps its preferences there)\n"
         "  --until winner|fight   end the run (status 0) when \"WinnerScene\" loads, or after the\n"
         "                         first decided fight; status 1 when --seconds or --frames end it first\n"
         "  --record FILE          write what is needed to play the run again (inputs by tick);\n"
         "                         a recorded run stops after 24 hours of play\n"
         "  --replay FILE          play a recording again, headless; only --events and --verbose\n"
         "                         may be given with it\n";
}

namespace {
// Succeeds only when strtod consumes the whole string, so "2.5-8" fails at the dash. The function
// writes out even when it returns false, so callers must look at the result first. It clears errno
// beforehand because strtod sets it on a range error but never resets it. The isfinite test
// refuses "inf" and "nan", which strtod itself accepts.
bool parseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}
// Base 10 is fixed, so "010" is ten and "0x10" is refused at the x. A number too large for long
// long sets errno to ERANGE and is refused rather than clamped.
bool parseInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(s.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}
}  // namespace

bool isSetOverride(const std::string& v) {
  // Each search starts at the separator found before it, which enforces the order colon, dot,
  // equals sign. For "A/B:C.f=1" they are found at 3, 5 and 7. Dots before the colon belong to the
  // object path, and later equals signs belong to the value. The value may be empty: "A:B.c="
  // passes.
  size_t colon = 0, dot = 0, eq = 0;
  return (colon = v.find(':')) != std::string::npos && colon != 0 && (dot = v.find('.', colon)) != std::string::npos &&
         dot != colon + 1 && (eq = v.find('=', dot)) != std::string::npos && eq != dot + 1;
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions p;
  RunOptions& o = p.run;
  o.headless = false;
  // Returns a copy of p with the message set. Options read before the bad one stay filled in, so a
  // caller must test error before it uses run.
  auto fail = [&p](std::string msg) {
    p.error = std::move(msg);
    return p;
  };
  std::string shaping;  // the last option given that shapes the run
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop does not read that word as an option next. The word is
    // taken whatever it looks like, which lets "--events -" through. It returns false when the
    // option is the last argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      p.help = true;
    } else if (a == "--version") {
      p.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--fps") {
      long long n;
      // The order of the tests matters: n has no value until parseInt has succeeded, and the range
      // is checked before the cast so that it fits an int.
      if (!value(v) || !parseInt(v, n) || n < 1 || n > 1000) return fail("--fps needs a whole number from 1 to 1000");
      o.fps = static_cast<int>(n);
    } else if (a == "--scene") {
      if (!value(v) || v.empty()) return fail("--scene needs a scene name");
      o.scene = v;
    } else if (a == "--seconds") {
      double d;
      if (!value(v) || !parseDouble(v, d) || d < 0) return fail("--seconds needs a number of seconds >= 0");
      o.seconds = d;
    } else if (a == "--frames") {
      long long n;
      if (!value(v) || !parseInt(v, n) || n < 0) return fail("--frames needs a whole number >= 0");
      o.frames = n;
    } else if (a == "--seed") {
      long long n;
      if (!value(v) || !parseInt(v, n) || n < 0) return fail("--seed needs a whole number >= 0");
      // The seed is read as a signed number, so the largest one accepted is 2^63 - 1, and the cast
      // cannot change a value that passed the test.
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
      o.dataDir = v;
    } else if (a == "--content") {
      if (!value(v) || v.empty()) return fail("--content needs a folder");
      o.contentDir = v;
    } else if (a == "--set") {
      if (!value(v) || !isSetOverride(v)) return fail("--set needs OBJECT/PATH:Component.field=VALUE");
      o.sets.push_back(v);
    } else if (a == "--keys") {
      if (!value(v)) return fail("--keys needs a key script such as \"c@2.5-8,w@3\"");
      try {
        // Called only for the exception it throws on a bad script; the presses it returns are
        // dropped. An empty script is accepted and has no presses.
        KeyScript::parse(v);
      } catch (const std::invalid_argument& e) {
        return fail(std::string("--keys: ") + e.what());
      }
      o.keys = v;
    } else if (a == "--events") {
      if (!value(v) || v.empty()) return fail("--events needs a file name or -");
      o.eventsPath = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
      o.screenshot = v;
    } else if (a == "--ads") {
      if (!value(v) || (v != "demo" && v != "none")) return fail("--ads needs none or demo");
      o.ads = v;
    } else if (a == "--size") {
      size_t x = 0;
      long long w, h;
      // For "1280x720" the x is at 4, so the parts are "1280" and "720". A second x, as in
      // "1280x720x2", ends up in the height and makes parseInt fail. The search for x must come
      // first, since the substr calls rely on its position.
      if (!value(v) || (x = v.find('x')) == std::string::npos || !parseInt(v.substr(0, x), w) ||
          !parseInt(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192)
        return fail("--size needs WIDTHxHEIGHT, e.g. 1280x720");
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--level") {
      if (!value(v) || !botlevel::parse(v)) return fail("--level needs easy, normal or hard");
      o.level = v;
    } else if (a == "--until") {
      if (!value(v) || (v != "winner" && v != "fight")) return fail("--until needs winner or fight");
      o.until = v;
    } else if (a == "--record") {
      if (!value(v) || v.empty()) return fail("--record needs a file name");
      o.recordPath = v;
    } else if (a == "--replay") {
      if (!value(v) || v.empty()) return fail("--replay needs a recording's file name");
      o.replayPath = v;
    } else {
      return fail("unknown option '" + clipText(a) + "' (see --help)");
    }
    // Here a still names the option, although i may have moved on to its value. Options left out
    // of this test may stand beside --replay. Only the last shaping option is kept: with "--fps 30
    // --seed 2" the message names --seed.
    if (a != "--replay" && a != "--events" && a != "--verbose" && a != "--headless" && a != "--help" && a != "-h")
      shaping = a;
  }
  // A replay plays the recorded run's options, so none may be given again.
  if (!o.replayPath.empty() && !shaping.empty())
    return fail("--replay plays the recorded run's own options; " + shaping + " cannot be given with it");
  // These checks stand after the loop so that the order in which the options were given makes no
  // difference.
  if (!o.replayPath.empty()) o.headless = true;
  // A headless run draws nothing, so it has no frame to save.
  if (o.headless && !o.screenshot.empty())
    return fail("--screenshot needs a rendered run; drop --headless (with no display it renders offscreen)");
  return p;
}

// Reads the entries from left to right and throws at the first bad one, so a caller gets either
// the whole script or nothing. The presses keep the order of the text; sorting by time is left to
// prepare.
KeyScript KeyScript::parse(const std::string& script) {
  KeyScript ks;
  size_t start = 0;
  // The test is <= so that a comma at the very end still yields one more, empty entry, which is
  // refused. In "c@1," the start becomes 4, equal to the size. After an entry with no comma behind
  // it, start is set to size + 1, which ends the loop.
  while (start <= script.size()) {
    size_t comma = script.find(',', start);
    std::string item = script.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    start = comma == std::string::npos ? script.size() + 1 : comma + 1;
    if (item.empty()) {
      if (script.empty()) break;
      throw std::invalid_argument("empty entry in \"" + clipText(script) + "\"");
    }
    // The last @ divides key from time, and at least one character must stand before it.
    size_t at = item.rfind('@');
    if (at == std::string::npos || at == 0)
      throw std::invalid_argument("expected KEY@TIME in '" + clipText(item) + "'");
    Press p;
    p.key = item.substr(0, at);
    std::string times = item.substr(at + 1);
    if (p.key.empty()) throw std::invalid_argument("expected KEY@TIME in '" + clipText(item) + "'");
    // A name no key has would be pressed by nobody: the script would run
    // and silently do nothing.
    if (!Input::isKeyName(p.key)) {
      // The name is refused in either case; the lower-case copy only decides whether the message
      // can suggest a spelling that would work.
      std::string lower = p.key;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (Input::isKeyName(lower))
        throw std::invalid_argument("unknown key '" + clipText(p.key) + "' in '" + clipText(item) +
                                    "' (key names are lower case: '" + lower + "')");
      throw std::invalid_argument("unknown key '" + clipText(p.key) + "' in '" + clipText(item) +
                                  "' (keys are named as \"c\", \"left\", \"escape\", \"space\", \"f1\")");
    }
    // A range FROM-TO, unless the whole is one time (such as 1e-3).
    size_t dash = parseDouble(times, p.from) ? std::string::npos : times.find('-', 1);
    // "1e-3" parses as a whole, so dash is npos and it is one time. "2.5-8" does not, and its dash
    // is found at 3. The search starts at index 1, so a leading minus sign is not taken for the
    // dash of a range. With a single time p.to keeps its -1, the mark of a one-tick press.
    if (dash == std::string::npos) {
      if (!parseDouble(times, p.from) || p.from < 0)
        throw std::invalid_argument("bad time in '" + clipText(item) + "'");
    } else {
      // Since from is at least 0 and to at least from, the end of a range is never negative and
      // cannot be confused with that mark. Equal ends such as "c@3-3" are allowed.
      if (!parseDouble(times.substr(0, dash), p.from) || !parseDouble(times.substr(dash + 1), p.to) || p.from < 0 ||
          p.to < p.from)
        throw std::invalid_argument("bad time range in '" + clipText(item) + "'");
    }
    ks.presses.push_back(std::move(p));
  }
  return ks;
}

// Rebuilds the lookup tables and starts the cursor again from the beginning. For "a@5,b@1,a@2-3"
// keys_ becomes a, b; keyOf_ becomes 0, 1, 0; and byStart_ becomes 1, 2, 0. The fired flags are
// left alone, so a single press that was already played is not played again after a rebuild.
void KeyScript::prepare() {
  prepared_ = presses.size();
  keys_.clear();
  keyOf_.assign(presses.size(), 0);
  for (size_t i = 0; i < presses.size(); ++i) {
    auto it = std::find(keys_.begin(), keys_.end(), presses[i].key);
    // For a new key, it is the end position, so this index is the slot the push_back below fills.
    // It has to be computed first, because push_back can invalidate the iterator.
    keyOf_[i] = static_cast<size_t>(it - keys_.begin());
    if (it == keys_.end()) keys_.push_back(presses[i].key);
  }
  byStart_.resize(presses.size());
  for (size_t i = 0; i < byStart_.size(); ++i) byStart_[i] = i;
  // Sorts indices rather than the presses themselves, since keyOf_ and begun_ refer to a press by
  // its place in presses.
  std::stable_sort(byStart_.begin(), byStart_.end(),
                   [this](size_t a, size_t b) { return presses[a].from < presses[b].from; });
  next_ = 0;
  begun_.clear();
  held_.assign(keys_.size(), 0);
}

void KeyScript::apply(double t) {
  // Tolerance for rounding in the game time: a tick at 2.9999999999 still starts a press set for
  // 3.0.
  constexpr double eps = 1e-9;
  // Only a change in the number of presses is noticed. Editing the start or key of an existing
  // press after the first tick leaves the tables as they were.
  if (prepared_ != presses.size()) prepare();
  // Presses whose time has come join the begun ones.
  while (next_ < byStart_.size() && t + eps >= presses[byStart_[next_]].from) begun_.push_back(byStart_[next_++]);
  // A key is held when any of its presses covers this time; a single-tick
  // press is down for the first tick at or after its time, once.
  std::fill(held_.begin(), held_.end(), 0);
  // Presses that go on are moved to the front of begun_ in place. kept never passes the position
  // being read, so no unread entry is overwritten, and the resize waits until the loop is over.
  size_t kept = 0;
  for (size_t i : begun_) {
    Press& p = presses[i];
    bool stays;
    if (p.to < 0) {
      if (!p.fired) {
        p.fired = true;
        held_[keyOf_[i]] = 1;
      }
      stays = false;
    } else {
      bool on = t <= p.to + eps;
      if (on) held_[keyOf_[i]] = 1;
      stays = on;
    }
    if (stays) begun_[kept++] = i;
  }
  begun_.resize(kept);
  // Each key the script names is set on each tick, up as well as down, and this is what releases
  // it. Overlapping presses of one key join: "c@1-3,c@2-5" holds c from 1 to 5 without a break.
  // Keys the script does not name are not touched.
  for (size_t k = 0; k < keys_.size(); ++k) Input::setKey(keys_[k], held_[k] != 0);
}

}  // namespace rr
