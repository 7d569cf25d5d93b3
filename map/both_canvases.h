// Every call to two canvases, in the same order: a window's own canvas and a recording of what it
// was asked to draw, which the tests compare with the model's golden list.
#pragma once

#include "map/canvas.h"

namespace miralto::map {

class BothCanvases : public Canvas {
 public:
  BothCanvases(Canvas& first, Canvas& second) : first_(first), second_(second) {}
  void Clip(const Rect& rect) override {
    first_.Clip(rect);
    second_.Clip(rect);
  }
  void FillPolygon(std::span<const Point> points, std::span<const std::size_t> ring_ends,
                   Colour fill) override {
    first_.FillPolygon(points, ring_ends, fill);
    second_.FillPolygon(points, ring_ends, fill);
  }
  void StrokePolyline(std::span<const Point> points, double width, Colour colour) override {
    first_.StrokePolyline(points, width, colour);
    second_.StrokePolyline(points, width, colour);
  }
  void Circle(Point centre, double radius, Colour fill, double stroke_width,
              Colour stroke) override {
    first_.Circle(centre, radius, fill, stroke_width, stroke);
    second_.Circle(centre, radius, fill, stroke_width, stroke);
  }
  void Text(Point at, std::string_view text, double size, Anchor anchor, Colour colour) override {
    first_.Text(at, text, size, anchor, colour);
    second_.Text(at, text, size, anchor, colour);
  }

 private:
  Canvas& first_;
  Canvas& second_;
};

}  // namespace miralto::map
