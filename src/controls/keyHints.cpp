/*
 * Refills a label from its format when enabled and on each frame, rebuilding the string only when
 * the preference change count or the format differs from the last fill.
 */
#include "controls/keyHints.h"

#include "controls/key_bindings.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"

namespace rr {

void keyHints::onEnable() { refresh(); }
void keyHints::onFrame() { refresh(); }

void keyHints::refresh() {
  UiText* t = text ? text : getComponent<UiText>();
  if (!t) return;
  const uint64_t stored = Prefs::get().changes();
  if (!hasFilled_ || stored != prefsSeen_ || format != filledFrom_) {
    filled_ = keys::fill(format);
    filledFrom_ = format;
    prefsSeen_ = stored;
    hasFilled_ = true;
  }
  // Compared with the label itself, so text that other code put there is replaced too.
  if (filled_ != t->text) t->setText(filled_);
}

void keyHints::reflect(Reflect<keyHints>& r) { r.field("text", &keyHints::text).field("format", &keyHints::format); }

}  // namespace rr
