// The settings form as the match controller sees it: the panel it opens over
// a paused fight reads the stored settings into its controls when it opens
// and stores what the player chose when it closes. The front end's
// settingsPanel is the one there is; the match names no front-end class.
#pragma once

#include "platform/core/object.h"

namespace rr {

class SettingsForm : public Component {
 public:
  // The stored settings onto the form's controls (and the sound state applied).
  virtual void getSettings() = 0;
  // The form's values into the store.
  virtual void saveSettings() = 0;

 protected:
  SettingsForm() = default;
};

}  // namespace rr
