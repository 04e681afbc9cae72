// Internal to the UI: loads the DejaVu faces used for text measuring now
// rather than at the first measurement (and says once when they are missing).
#pragma once

namespace rr {
void preloadUiFonts();
}
