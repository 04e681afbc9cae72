// Pointer ids of touch fingers as the UI sees them: the mouse is 0, and each
// finger that goes down takes the lowest free id from 1, keeping it until it
// lifts. Two thumbs on two buttons are thus pointers 1 and 2, and a third
// finger after the first lifts is 1 again.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

namespace rr {

class FingerIds {
 public:
  using Key = std::pair<int64_t, int64_t>;  // touch device, finger

  // The id of a finger going down (a finger already down keeps its id).
  int down(Key finger) {
    auto it = ids_.find(finger);
    if (it != ids_.end()) return it->second;
    int id = 1;
    while (used(id)) ++id;
    ids_.emplace(finger, id);
    return id;
  }
  // The id of a finger that is down, or -1 for one never seen going down.
  int find(Key finger) const {
    auto it = ids_.find(finger);
    return it == ids_.end() ? -1 : it->second;
  }
  // Forgets a lifted finger; returns its id, or -1.
  int up(Key finger) {
    auto it = ids_.find(finger);
    if (it == ids_.end()) return -1;
    int id = it->second;
    ids_.erase(it);
    return id;
  }
  size_t count() const { return ids_.size(); }

 private:
  bool used(int id) const {
    for (auto& [k, v] : ids_)
      if (v == id) return true;
    return false;
  }
  std::map<Key, int> ids_;
};

}  // namespace rr
