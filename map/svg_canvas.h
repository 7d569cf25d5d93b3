// A canvas that writes an SVG document: miralto-cli's picture of a run, drawn as every view
// draws the map.
#pragma once

#include <string>

#include "map/canvas.h"

namespace miralto::map {

class SvgCanvas : public Canvas {
 public:
  // A document `width` by `height` pixels, its viewBox the same.
  SvgCanvas(double width, double height);

  // The document, closed: call once, after the drawing.
  std::string Finish();

  void Clip(const Rect& rect) override;
  void FillPolygon(std::span<const Point> points, std::span<const std::size_t> ring_ends,
                   Colour fill) override;
  void StrokePolyline(std::span<const Point> points, double width, Colour colour) override;
  void Circle(Point centre, double radius, Colour fill, double stroke_width,
              Colour stroke) override;
  void Text(Point at, std::string_view text, double size, Anchor anchor, Colour colour) override;

 private:
  void AppendPaint(const char* attribute, Colour colour);
  std::string out_;
  int clips_ = 0;
};

}  // namespace miralto::map
