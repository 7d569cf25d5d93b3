// What the map draws with: a few primitives that each view implements over its toolkit (the
// page's canvas, Qt's painter, GDI, an SVG document). The map's logic stays on this side of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace miralto::map {

// A point in the view, in pixels from its top left corner (CSS pixels on the page).
struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Colour&) const = default;
};

enum class Anchor { kStart, kMiddle, kEnd };

class Canvas {
 public:
  virtual ~Canvas() = default;
  // Later calls draw only inside `rect`, until the next Clip.
  virtual void Clip(const Rect& rect) = 0;
  // Closed rings, `ring_ends[i]` the end of ring i in `points`, filled by the even-odd rule (a
  // lake inside land stays water).
  virtual void FillPolygon(std::span<const Point> points, std::span<const std::size_t> ring_ends,
                           Colour fill) = 0;
  virtual void StrokePolyline(std::span<const Point> points, double width, Colour colour) = 0;
  // A stroke width of 0 draws no outline.
  virtual void Circle(Point centre, double radius, Colour fill, double stroke_width,
                      Colour stroke) = 0;
  // UTF-8 text, its baseline through `at`, in a sans-serif face `size` pixels high.
  virtual void Text(Point at, std::string_view text, double size, Anchor anchor, Colour colour) = 0;
};

}  // namespace miralto::map
