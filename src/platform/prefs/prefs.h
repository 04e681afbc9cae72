// The key/value preference store: 32-bit integers and floats by key, with the
// caller's default for a missing key, and erase-all. It lives in one small
// file under $XDG_DATA_HOME/ragdoll-ring/ (or a folder given at start), and
// every write replaces that file atomically. A damaged file loses no valid
// entry: the rest read as their defaults, and one warning is logged; a key
// given twice takes its last line, with one warning. A
// reader may give the range its key's values must lie in: a stored value
// outside it reads as the default, with one warning for that key.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Prefs {
 public:
  static Prefs& get();
  // Opens the store in `dir` (created when missing); empty: the default
  // folder. With no default folder (no home folder) the store is kept in
  // memory, with one warning.
  void open(const std::string& dir);
  // Keeps the store in memory only (no file), starting empty or from
  // `contents` in the file's own form (a recorded run's store); a damaged
  // entry is skipped with one warning, as in a file. Warnings name the
  // store's `origin` ("preferences of the recording /tmp/fight.rec").
  void openInMemory();
  void openInMemory(std::string_view contents, std::string_view origin = "the recording");
  const std::string& filePath() const { return path_; }
  // The store in the file's form, whether it has a file or not.
  std::string contents() const;

  // A key read with the other kind than it holds reads as the default.
  int getInt(std::string_view key, int def) const;
  float getFloat(std::string_view key, float def) const;
  // The same, with the range [lo, hi] a stored value must lie in.
  int getInt(std::string_view key, int def, int lo, int hi) const;
  float getFloat(std::string_view key, float def, float lo, float hi) const;
  // A reader that refuses a stored value by a rule of its own (a key
  // binding another binding has, a match no game can leave) tells it here:
  // one warning "<the store>: <what>" for the key, until the key is written
  // or the store is opened again (so a reader that looks every frame warns
  // once). The ranges above warn the same way.
  void warnRefused(std::string_view key, std::string_view what) const;
  void setInt(std::string_view key, int value);
  // Only finite values are stored: a NaN or an infinity is refused with a
  // warning and the key keeps its value.
  void setFloat(std::string_view key, float value);
  bool hasKey(std::string_view key) const;
  void deleteAll();
  // Erases every key but those named in `keep`, in one write.
  void deleteAllBut(const std::vector<std::string>& keep);
  // Writes and erases while held take effect for the reads at once but
  // reach the file (and the event stream) only when released (a run's
  // start: nothing is stored before its options and content have been
  // accepted); dropping them brings the store back to what it held when
  // they began.
  void holdWrites();
  void releaseWrites();
  void dropHeldWrites();
  // Changes whenever the store may read differently (a write, an erase, a
  // store opened): a reader that works something out of the stored values
  // need only do it again when this has moved.
  uint64_t changes() const { return changes_; }

  // $XDG_DATA_HOME/ragdoll-ring when that is an absolute path, else
  // $HOME/.local/share/ragdoll-ring; empty when HOME is not an absolute path
  // either, with the reason in `why`.
  static std::string defaultDir(std::string* why = nullptr);

 private:
  struct Entry {
    bool isFloat = false;
    int i = 0;
    float f = 0;
  };
  void load();
  void parse(std::istream& in);
  void save();
  void warnOutOfRange(std::string_view key, const std::string& value, const std::string& range) const;
  std::map<std::string, Entry, std::less<>> entries_;
  std::string path_;
  std::string where_ = "preferences kept in memory";  // what warnings name: the file, or where the store came from
  bool warnedWrite_ = false;
  // The file holds the store as it is (the last write succeeded and nothing
  // changed since): setting a key to the value it has writes nothing (the
  // fight scene sets "Whowin" at every start).
  bool inSync_ = false;
  uint64_t changes_ = 0;
  bool held_ = false, heldSave_ = false;  // writes held, and one is waiting
  std::map<std::string, Entry, std::less<>> heldFrom_;
  bool heldInSync_ = false;
  struct HeldEvent {
    bool erased = false;
    int kept = -1;  // an erase that kept this many keys (-1: it kept none by design)
    std::string key;
    Entry value;
  };
  void emitErased(int kept);
  std::vector<HeldEvent> heldEvents_;  // the event lines of the held writes, in order
  void emitWrite(std::string_view key, const Entry& e);
  // Whether the key holds exactly this value already.
  bool holds(std::string_view key, const Entry& e) const;
  mutable std::set<std::string, std::less<>> warnedRange_;  // keys already warned about
};

}  // namespace rr
