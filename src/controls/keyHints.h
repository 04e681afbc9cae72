// A text that names the keys as they are bound now: its `format` with
// "{back1}" ... "{punchRight2}" (the fighters' key fields) replaced by the
// keys' names ("RED  {back1} ◀  {forward1} ▶" shows "RED  Z ◀  C ▶"). It
// writes the text on its object (or `text`) when shown and each frame, so a
// key rebound on the controls page shows at once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class UiText;

class keyHints : public Component {
 public:
  UiText* text = nullptr;  // empty: the text on this object
  std::string format;

  void onEnable() override;
  void onFrame() override;
  static void reflect(Reflect<keyHints>& r);

 private:
  void refresh();

  // The text as last filled in, and what it was filled in from: it is made
  // again only when the stored keys or the format have changed since.
  std::string filled_, filledFrom_;
  uint64_t prefsSeen_ = 0;
  bool hasFilled_ = false;
};

}  // namespace rr
