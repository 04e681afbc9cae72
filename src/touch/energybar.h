// Shows a fighter's punch energy on the HUD: each frame reads one of its
// energy counters (`punchint` for Red, `punchint2` for Blue) and sets the
// fill of a bar image, a slider and a number label, whichever are given. The
// bar takes `lowColor` while the energy is below `lowEnergy`.
#pragma once

#include "fighter/TovController.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/render/components.h"
#include "platform/ui/ui.h"

namespace rr {

class energybar : public Component {
 public:
  TovController* fighter = nullptr;
  bool secondCounter = false;  // read punchint2 instead of punchint
  float maxEnergy = 99;
  UiImage* fill = nullptr;
  UiSlider* slider = nullptr;
  UiText* label = nullptr;
  float lowEnergy = 20;
  Color normalColor{1, 0.82f, 0.2f, 1};
  Color lowColor{0.95f, 0.25f, 0.2f, 1};

  // The energy shown now; 0 without a fighter.
  float energy() const;
  void onStart() override;
  void onFrame() override;
  static void reflect(Reflect<energybar>& r);

 private:
  void show();
};

}  // namespace rr
