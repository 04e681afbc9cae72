// The advertising service: a banner and full-screen (interstitial)
// advertisements. The game only asks; nothing is read back. Every request is
// written to the --events stream as an "ad" line with its kind
// ("showBanner", "hideBanner" or "interstitial").
//
//   none  writes the request to the log and shows nothing (the game's own
//         choice: it shows no advertisement unless asked);
//   demo  a banner strip along the bottom of the window and a full-screen
//         card that closes after 2 s of real time or on a tap, for testing
//         the service (--ads demo).
#pragma once

#include <memory>
#include <string>

#include "platform/ui/drawlist.h"

namespace rr {

class AdService {
 public:
  virtual ~AdService() = default;

  // The service in use (none until select() says otherwise).
  static AdService& get();
  // Picks the service by name, "demo" or "none", starting from nothing
  // shown; throws std::invalid_argument for another name.
  static void select(const std::string& kind);

  void showBanner();
  void hideBanner();
  void showInterstitial();

  virtual const char* name() const = 0;
  virtual bool bannerShown() const { return false; }
  virtual bool interstitialShown() const { return false; }

  // Window side. Appends what the service shows, on top of the UI, for a
  // window of w × h pixels.
  virtual void drawOverlay(UiDrawList&, int /*w*/, int /*h*/) {}
  // A pointer went down at (x, y): true when the service takes it (a tap
  // that closes a full-screen card), so the UI below does not see it.
  virtual bool takeTap(float /*x*/, float /*y*/) { return false; }

 protected:
  virtual void onShowBanner() = 0;
  virtual void onHideBanner() = 0;
  virtual void onShowInterstitial() = 0;
};

std::unique_ptr<AdService> makeDemoAds();
std::unique_ptr<AdService> makeNoAds();

}  // namespace rr
