// A canvas that writes each call as a line of text: the tests compare a view's drawing with a
// golden list, and any view's own canvas can be checked against the same list.
#pragma once

#include <string>

#include "map/canvas.h"

namespace miralto::map {

// `value` rounded to hundredths, without trailing zeros: "12.5", "-3", the same in every locale.
void AppendPixels(std::string& out, double value);
// "#rrggbb", and "aa" after it when the colour is not opaque.
void AppendColour(std::string& out, Colour colour);

class RecordingCanvas : public Canvas {
 public:
  // One line per call: "clip 0 0 640 480", "fill #aacde2 4: 0,0 640,0 ...", "stroke 1 #5c8099:
  // 1,2 3,4", "circle 10,20 5 #dc2828 2 #ffffff", "text 3,14 11 start #283c3c: 110°E".
  const std::string& text() const { return text_; }

  void Clip(const Rect& rect) override;
  void FillPolygon(std::span<const Point> points, std::span<const std::size_t> ring_ends,
                   Colour fill) override;
  void StrokePolyline(std::span<const Point> points, double width, Colour colour) override;
  void Circle(Point centre, double radius, Colour fill, double stroke_width,
              Colour stroke) override;
  void Text(Point at, std::string_view text, double size, Anchor anchor, Colour colour) override;

 private:
  void AppendPoint(Point p);
  std::string text_;
};

}  // namespace miralto::map
