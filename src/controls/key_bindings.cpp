/*
 * Holds the table of bindings, reads and writes their stored keys, and carries them into the
 * fighters' key fields. Reads go through boundKeys(), which caches the repaired keys until the
 * store's change count moves; bind() and resetAll() write. check() is the one rule for both a new
 * key and a stored one. applyTo() expects fields that still hold default keys, while rebindLive()
 * expects fields that already hold bound ones. The capture flag near the end marks when the
 * keyboard belongs to the controls page.
 */
#include "controls/key_bindings.h"

#include <cctype>
#include <cstdint>

#include "fighter/TovController.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"

namespace rr::keys {

// The order matters: Keys arrays, the page's labels and its choose methods all use these indices,
// and it decides which of two clashing bindings keeps a key.
const std::array<Binding, kBindingCount> kBindings = {{
    {"back1", 1, "walk left", &prefkeys::keyBack1},
    {"forward1", 1, "walk right", &prefkeys::keyForward1},
    {"punchLeft1", 1, "left punch", &prefkeys::keyPunchLeft1},
    {"punchRight1", 1, "right punch", &prefkeys::keyPunchRight1},
    {"back2", 2, "walk left", &prefkeys::keyBack2},
    {"forward2", 2, "walk right", &prefkeys::keyForward2},
    {"punchLeft2", 2, "left punch", &prefkeys::keyPunchLeft2},
    {"punchRight2", 2, "right punch", &prefkeys::keyPunchRight2},
}};

const Binding* find(const std::string& id) {
  for (const Binding& b : kBindings)
    if (id == b.id) return &b;
  return nullptr;
}

namespace {
// Works by address, so `b` must be an element of kBindings itself, not a copy.
size_t indexOf(const Binding& b) { return static_cast<size_t>(&b - kBindings.data()); }

// The stored keys through the rule, once for each state of the store (the
// key hints ask every frame).
Keys readBindings() {
  Keys keys;
  for (size_t i = 0; i < kBindings.size(); ++i) keys[i] = kBindings[i].pref->read();
  // Refused keys go back to their defaults until the rest pass; the
  // defaults pass among themselves, so this ends within a pass a binding.
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < kBindings.size(); ++i) {
      const Binding& b = kBindings[i];
      const BindResult r = check(b, keys[i], keys);
      if (r.kind == BindResult::Bound) continue;
      // Of two bindings with one key, the one off its default goes back
      // (the later one when both are).
      size_t gives = i;
      if (r.kind == BindResult::Clash) {
        const size_t o = indexOf(*r.other);
        // Say bindings 0 and 3 both hold "x". If "x" is the default of neither, 3 gives way, since
        // 3 > 0. If it is 3's default, 0 gives way, and if it is 0's default, 3 does.
        if (keys[i] == b.pref->def || (keys[o] != r.other->pref->def && o > i)) gives = o;
      }
      const Binding& g = kBindings[gives];
      const std::string why = r.kind == BindResult::Clash      ? describe(gives == i ? *r.other : b) + " already"
                              : r.kind == BindResult::Reserved ? "a key of the game's own"
                                                               : "no key";
      // Composed before the key is replaced, because the text names the refused key.
      Prefs::get().warnRefused(g.pref->key, std::string("\"") + g.pref->key + "\" (" + describe(g) + ") holds " +
                                                displayName(keys[gives]) + ", " + why + "; it reads as its default, " +
                                                displayName(g.pref->def));
      // Only this copy is repaired; the stored value is not rewritten.
      keys[gives] = g.pref->def;
      // A restored default may be a key that another binding took, so everything is checked again.
      changed = true;
    }
  }
  return keys;
}
}  // namespace

Keys boundKeys() {
  // Starts at a count the store is not expected to have, so the first call reads the keys.
  static uint64_t readAt = UINT64_MAX;
  static Keys keys;
  if (readAt != Prefs::get().changes()) {
    keys = readBindings();
    readAt = Prefs::get().changes();
  }
  return keys;
}

std::string bound(const Binding& b) { return boundKeys()[indexOf(b)]; }

std::string describe(const Binding& b) { return std::string(b.player == 1 ? "Red's " : "Blue's ") + b.action; }

std::string displayName(const std::string& key) {
  if (key == "left") return "←";
  if (key == "right") return "→";
  if (key == "up") return "↑";
  if (key == "down") return "↓";
  std::string out = key;
  // The cast to unsigned char is needed because toupper() is undefined for negative char values.
  for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}

bool reserved(const std::string& key) { return key == "escape" || key == "f11" || key == "f12"; }

// `b` itself is left out of the clash search, so its own present key passes as Bound. With several
// clashes, the first in table order is reported.
BindResult check(const Binding& b, const std::string& key, const Keys& now) {
  if (!Input::isKeyName(key)) return {BindResult::NotAKey};
  if (reserved(key)) return {BindResult::Reserved};
  for (size_t i = 0; i < kBindings.size(); ++i)
    if (&kBindings[i] != &b && now[i] == key) return {BindResult::Clash, &kBindings[i]};
  return {BindResult::Bound};
}

BindResult bind(const Binding& b, const std::string& key) {
  const Keys now = boundKeys();
  const BindResult r = check(b, key, now);
  if (r.kind != BindResult::Bound) return r;
  // check() passes a key `b` already has, so that case is told apart here and returns without a
  // write.
  if (now[indexOf(b)] == key) return {BindResult::Unchanged};
  b.pref->write(key);
  return r;
}

// Writes without check(), relying on the defaults not clashing with each other.
void resetAll() {
  for (const Binding& b : kBindings) b.pref->write(b.pref->def);
}

// Meant for fields as content filled them. A second call could map a key again, when a bound key
// is also some binding's default.
void applyTo(TovController& f) {
  std::string* fields[] = {&f.back1, &f.forward1, &f.punchLeft1, &f.punchRight1,
                           &f.back2, &f.forward2, &f.punchLeft2, &f.punchRight2};
  // Read once: each default key maps to what is bound for it now.
  const Keys now = boundKeys();
  for (std::string* field : fields)
    for (size_t i = 0; i < kBindings.size(); ++i)
      if (*field == kBindings[i].pref->def) {
        *field = now[i];
        // One replacement a field. With defaults "a" and "b" bound to each other, a field "a"
        // becomes "b"; without the break, a later round could match that "b" and turn it back.
        break;
      }
}

void applyToScene(Engine& engine) {
  for (TovController* f : engine.findComponents<TovController>(true))
    if (!f->menubool) applyTo(*f);
}

void rebindLive(Engine& engine, const std::map<std::string, std::string>& oldToNew) {
  // Fields are matched by the key they hold now, not by their name; keys absent from the map stay.
  for (TovController* f : engine.findComponents<TovController>(true)) {
    if (f->menubool) continue;
    for (std::string* field : {&f->back1, &f->forward1, &f->punchLeft1, &f->punchRight1, &f->back2, &f->forward2,
                               &f->punchLeft2, &f->punchRight2})
      if (auto it = oldToNew.find(*field); it != oldToNew.end()) *field = it->second;
  }
}

namespace {
bool waitingForKey = false;
uint64_t releasedAt = UINT64_MAX;  // the tick the page last stopped waiting
}  // namespace

void setCapturing(bool waiting) {
  // Noted only when a wait ends. The hidden page calls this with false every frame, and noting
  // each call would keep capturing() true.
  if (waitingForKey && !waiting) releasedAt = Time::frameCount();
  waitingForKey = waiting;
}
// The tick comparison keeps the key that ended a wait from also acting elsewhere in that tick.
bool capturing() { return waitingForKey || releasedAt == Time::frameCount(); }

// An unknown name or an unclosed brace is copied as plain text, one character at a time, so later
// names are still found: in "{x{back1}" the "{x" stays and "{back1}" is replaced.
std::string fill(const std::string& format) {
  std::string out;
  for (size_t i = 0; i < format.size();) {
    if (format[i] == '{') {
      size_t close = format.find('}', i);
      if (close != std::string::npos) {
        if (const Binding* b = find(format.substr(i + 1, close - i - 1))) {
          out += displayName(bound(*b));
          i = close + 1;
          continue;
        }
      }
    }
    out += format[i++];
  }
  return out;
}

}  // namespace rr::keys
