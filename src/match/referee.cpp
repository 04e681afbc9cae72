// The referee: a fight that cannot go on is parted. Fighters thrown over
// each other stand on each other's sides, their backs turned, and neither
// can land a punch any more; fighters stuck so that neither lands one (or
// that do not fight) leave a fight that would never end. After
// breakSwappedAfter seconds on swapped sides, or breakStalledAfter seconds
// without a counted punch from either side, the referee calls a break:
// "BREAK!" on the HUD and both fighters back where they stood at the start,
// at rest, health and score kept; the fight goes on. Only while the fight
// runs (not in the countdown, a pause or after the decision).
#include "fighter/fighter_body.h"
#include "match/gamecontrol.h"
#include "platform/core/time.h"
#include "platform/log/events.h"

namespace rr {

namespace {
constexpr float kSwapped = 0.1f;            // m: Red's torso this far past Blue's
constexpr float kBreakShownSeconds = 1.5f;  // "BREAK!" stays up this long
}  // namespace

void gamecontrol::referee() {
  FighterBody* red = fighterOf(Side::Red);
  FighterBody* blue = fighterOf(Side::Blue);
  if (!startBool || endFight || !red || !blue || !red->Body || !blue->Body) return;
  const float dt = Time::deltaTime();
  const bool swapped = red->Body->transform().position().x > blue->Body->transform().position().x + kSwapped;
  swappedFor_ = swapped ? swappedFor_ + dt : 0;
  sinceCountedPunch_ += dt;
  if (breakSwappedAfter > 0 && swappedFor_ >= breakSwappedAfter) callBreak(red, blue, "swapped");
  else if (breakStalledAfter > 0 && sinceCountedPunch_ >= breakStalledAfter) callBreak(red, blue, "stalled");
}

void gamecontrol::callBreak(FighterBody* red, FighterBody* blue, const char* reason) {
  events::emit("break", {{"reason", reason}});
  red->backToStart();
  blue->backToStart();
  swappedFor_ = 0;
  sinceCountedPunch_ = 0;
  if (breakText) {
    stopSequence(breakShown_);
    breakShown_ = startSequence(showBreak());
  }
}

Sequence gamecontrol::showBreak() {
  breakText->setActive(true);
  co_await seconds(kBreakShownSeconds);
  breakText->setActive(false);
}

}  // namespace rr
