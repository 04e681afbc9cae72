#include "controls/keyHints.h"

#include "controls/key_bindings.h"
#include "platform/ui/ui.h"

namespace rr {

void keyHints::onEnable() { refresh(); }
void keyHints::onFrame() { refresh(); }

void keyHints::refresh() {
  UiText* t = text ? text : getComponent<UiText>();
  if (!t) return;
  std::string now = keys::fill(format);
  if (now != t->text) t->setText(std::move(now));
}

void keyHints::reflect(Reflect<keyHints>& r) { r.field("text", &keyHints::text).field("format", &keyHints::format); }

}  // namespace rr
