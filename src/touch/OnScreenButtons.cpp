/*
 * Gathers the UiGroups under `buttons` at start, then each frame moves one shared opacity towards
 * 1 or 0, as wanted() says, and writes it to the whole list. Groups added under `buttons` after
 * onStart are not picked up.
 */
#include "touch/OnScreenButtons.h"

#include <algorithm>

#include "frame/bounds.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {
void collect(Transform& t, std::vector<UiGroup*>& out) {
  if (auto* g = t.object().getComponent<UiGroup>()) out.push_back(g);
  for (Transform* c : t.children()) collect(*c, out);
}
}  // namespace

bool OnScreenButtons::wanted() { return Input::lastUsed() == Input::Device::Pointer; }

void OnScreenButtons::onStart() {
  groups_.clear();
  if (buttons) collect(buttons->transform(), groups_);
  alpha_ = wanted() ? 1.0f : 0.0f;  // a fight opens as the last one left off
  apply();
}

// Real time: the buttons come back in a paused fight too.
void OnScreenButtons::onFrame() {
  const float target = wanted() ? 1.0f : 0.0f;
  if (alpha_ == target) return;
  // With 0.2 s, a 0.05 s frame moves alpha by 0.25, so a full fade takes four frames; zero jumps
  // there in one. The clamp below lands exactly on the target, which lets the equality test above
  // end the fade.
  const float step = fadeSeconds > 0 ? Time::unscaledDeltaTime() / fadeSeconds : 1.0f;
  alpha_ = target > alpha_ ? std::min(target, alpha_ + step) : std::max(target, alpha_ - step);
  apply();
}

void OnScreenButtons::apply() {
  for (UiGroup* g : groups_) g->alpha = alpha_;
}

void OnScreenButtons::reflect(Reflect<OnScreenButtons>& r) {
  r.field("buttons", &OnScreenButtons::buttons)
      .field("fadeSeconds", &OnScreenButtons::fadeSeconds)
      .atLeast(0)
      .atMost(GameLimits::kLongestWait);
}

}  // namespace rr
