// Writes, every `interval` seconds of game time, where a fighter is to the
// event stream (--events): a "fighter" line named after its body object with
// the head's, the root's and the body's positions, and how far from the
// ring's centre the farthest of its rigid bodies is ("far", null when a body
// has no finite position), so a run that blows up shows in the stream. Sits
// on the fighter's root object; a run can be followed and compared from these
// lines alone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class FighterSampler : public Component {
 public:
  SceneObject* body = nullptr;  // its name labels the line ("Tov_BodyP1")
  Transform* head = nullptr;
  Transform* root = nullptr;
  float interval = 1;  // game seconds between lines

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  static void reflect(Reflect<FighterSampler>& r);

 private:
  double next_ = 0;               // game time of the next line
  std::vector<uint64_t> bodies_;  // ids of the fighter's rigid bodies, taken at the first frame
};

}  // namespace rr
