/*
 * Keeps one current advertising service and passes banner and full-screen requests to it. The
 * public calls on AdService first record the request as an event and a log line, then run the
 * service's own hook, so requests are recorded even when the service shows nothing. The demo
 * service only stores what is shown and since when; drawOverlay turns that state into UI commands,
 * and takeTap closes the card.
 */
#include "platform/services/ads.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/core/time.h"
#include "platform/log/events.h"
#include "platform/log/log.h"

namespace rr {

namespace {

// Built on first use with the service that shows nothing, so get() has an object before any
// select(). Returning the pointer by reference lets select() replace it.
std::unique_ptr<AdService>& current() {
  static std::unique_ptr<AdService> s = makeNoAds();
  return s;
}

void request(const char* kind, const AdService& s) {
  events::emit("ad", {{"kind", kind}});
  log::info(std::string("ad request: ") + kind + " (" + s.name() + ")");
}

UiDrawCmd rect(float x, float y, float w, float h, float r, float g, float b, float a, float corner = 0) {
  UiDrawCmd c;
  c.kind = UiDrawCmd::Kind::Rect;
  c.rect = {x, y, w, h};
  c.r = r;
  c.g = g;
  c.b = b;
  c.a = a;
  c.cornerRadius = corner;
  return c;
}

// The string is taken by value and moved into the command, so a caller's local buffer, such as the
// countdown's, need not outlive the call.
UiDrawCmd text(std::string s, float x, float y, float w, float h, float size, bool bold, float r, float g, float b) {
  UiDrawCmd c;
  c.kind = UiDrawCmd::Kind::Text;
  c.rect = {x, y, w, h};
  c.text = std::move(s);
  c.fontSize = size;
  c.bold = bold;
  c.align = 1;
  c.r = r;
  c.g = g;
  c.b = b;
  return c;
}

class DemoAds : public AdService {
 public:
  static constexpr double kCardSeconds = 2.0;

  const char* name() const override { return "demo"; }
  bool bannerShown() const override { return banner_; }
  // The card expires by the clock alone: card_ can stay true after the two seconds, so test this
  // method and not the flag.
  bool interstitialShown() const override { return card_ && Time::realtimeAsDouble() < cardSince_ + kCardSeconds; }

  void drawOverlay(UiDrawList& out, int w, int h) override {
    float W = static_cast<float>(w), H = static_cast<float>(h);
    // Sizes are set for 1280 x 720 and follow the tighter side: 1920 x 1080 gives 1.5 and a banner
    // 84 high. Below half size they stop shrinking.
    float unit = std::max(0.5f, std::min(W / 1280.0f, H / 720.0f));
    if (banner_) {
      float bh = 56 * unit;
      out.cmds.push_back(rect(0, H - bh, W, bh, 0.12f, 0.12f, 0.16f, 0.92f));
      out.cmds.push_back(
          rect(12 * unit, H - bh + 10 * unit, 64 * unit, bh - 20 * unit, 1.0f, 0.78f, 0.1f, 1, 6 * unit));
      out.cmds.push_back(
          text("AD", 12 * unit, H - bh + 10 * unit, 64 * unit, bh - 20 * unit, 20 * unit, true, 0.1f, 0.1f, 0.1f));
      out.cmds.push_back(text("Demo banner - your advert here", 0, H - bh, W, bh, 22 * unit, false, 1, 1, 1));
    }
    if (interstitialShown()) {
      double left = cardSince_ + kCardSeconds - Time::realtimeAsDouble();
      out.cmds.push_back(rect(0, 0, W, H, 0.04f, 0.04f, 0.08f, 0.85f));
      float cw = std::min(W * 0.8f, 720 * unit), ch = std::min(H * 0.7f, 420 * unit);
      float cx = (W - cw) / 2, cy = (H - ch) / 2;
      out.cmds.push_back(rect(cx, cy, cw, ch, 0.98f, 0.8f, 0.15f, 1, 24 * unit));
      out.cmds.push_back(
          text("Advertisement", cx, cy + ch * 0.12f, cw, ch * 0.2f, 44 * unit, true, 0.15f, 0.1f, 0.05f));
      out.cmds.push_back(
          text("A demo full-screen card", cx, cy + ch * 0.42f, cw, ch * 0.15f, 28 * unit, false, 0.2f, 0.15f, 0.1f));
      char buf[64];
      // Adding 0.49 before %.0f rounds nearly always up: 1.2 s left shows 2 and 0.6 s shows 1.
      std::snprintf(buf, sizeof buf, "closes in %.0f s - tap to close", std::max(0.0, left + 0.49));
      out.cmds.push_back(text(buf, cx, cy + ch * 0.7f, cw, ch * 0.15f, 20 * unit, false, 0.3f, 0.22f, 0.1f));
    }
  }

  // The position is ignored, so a tap anywhere closes the card. False means no card was up and the
  // tap was not used; the banner takes none.
  bool takeTap(float, float) override {
    if (!interstitialShown()) return false;
    card_ = false;
    return true;
  }

 protected:
  void onShowBanner() override { banner_ = true; }
  void onHideBanner() override { banner_ = false; }
  // A request while the card is up restarts its two seconds.
  void onShowInterstitial() override {
    card_ = true;
    cardSince_ = Time::realtimeAsDouble();
  }

 private:
  bool banner_ = false;
  bool card_ = false;
  double cardSince_ = 0;
};

class NoAds : public AdService {
 public:
  const char* name() const override { return "none"; }

 protected:
  void onShowBanner() override {}
  void onHideBanner() override {}
  void onShowInterstitial() override {}
};

}  // namespace

std::unique_ptr<AdService> makeDemoAds() { return std::make_unique<DemoAds>(); }
std::unique_ptr<AdService> makeNoAds() { return std::make_unique<NoAds>(); }

AdService& AdService::get() { return *current(); }

// Replacing the service destroys the old one, so a reference kept from get() is invalid
// afterwards, and a banner that was up is not carried over. An unknown kind throws and leaves the
// current service in place.
void AdService::select(const std::string& kind) {
  if (kind == "demo") current() = makeDemoAds();
  else if (kind == "none") current() = makeNoAds();
  else throw std::invalid_argument("unknown advertising service '" + kind + "' (demo or none)");
}

void AdService::showBanner() {
  request("showBanner", *this);
  onShowBanner();
}
void AdService::hideBanner() {
  request("hideBanner", *this);
  onHideBanner();
}
void AdService::showInterstitial() {
  request("interstitial", *this);
  onShowInterstitial();
}

}  // namespace rr
