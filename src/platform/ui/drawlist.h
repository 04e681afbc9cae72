// The 2D draw list that the UI produces each frame and the window's renderer
// draws on top of the 3D view. Coordinates are window pixels, origin at the
// top-left, y down. Commands are drawn in order.
#pragma once

#include <string>
#include <vector>

namespace rr {

struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct UiDrawCmd {
  enum class Kind { Rect, Text };
  Kind kind = Kind::Rect;
  UiRect rect;
  float r = 1, g = 1, b = 1, a = 1;
  // Rect: a filled rectangle; `cornerRadius` rounds it (0 = square).
  float cornerRadius = 0;
  // Text: drawn inside `rect`, aligned by `align` (0 left, 1 centre, 2 right),
  // vertically centred; `fontSize` in pixels; `bold` picks DejaVu Sans Bold.
  std::string text;
  float fontSize = 16;
  int align = 1;
  bool bold = false;
  // Rect with a texture of a named render target (in-scene screens): "" none.
  std::string texture;
};

struct UiDrawList {
  std::vector<UiDrawCmd> cmds;
};

// Text measuring shared by layout and renderer (DejaVu Sans metrics).
float uiTextWidth(const std::string& text, float fontSize, bool bold);

}  // namespace rr
