// The map model's canvas over a QPainter: each call drawn as it comes, antialiased, in the
// painter's logical pixels (the view's), so that a widget's painter draws it sharp at any device
// pixel ratio.
#pragma once

#include <QFont>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QStaticText>

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "map/canvas.h"

class QPainter;

namespace miralto::ui {

// Texts laid out once and drawn again as they are: the labels of a map stay the same from frame to
// frame of a drag, and laying a text out costs more than drawing it. Kept by a view across frames.
class TextCache {
 public:
  struct Laid {
    QStaticText text;
    double ascent;
  };
  // `text` laid out in the face of FontOf(size), which the painter must draw it with.
  const Laid& Get(std::string_view text, double size);
  // The faces the page asks for, in its order: the window's Latin face, then one with Chinese.
  const QFont& FontOf(double size);

 private:
  std::map<std::pair<double, std::string>, Laid> texts_;
  std::map<double, QFont> fonts_;
};

class PainterCanvas : public map::Canvas {
 public:
  // Turns on `painter`'s antialiasing; the painter and `texts` outlive the canvas.
  PainterCanvas(QPainter& painter, TextCache& texts);

  void Clip(const map::Rect& rect) override;
  void FillPolygon(std::span<const map::Point> points, std::span<const std::size_t> ring_ends,
                   map::Colour fill) override;
  void StrokePolyline(std::span<const map::Point> points, double width,
                      map::Colour colour) override;
  void Circle(map::Point centre, double radius, map::Colour fill, double stroke_width,
              map::Colour stroke) override;
  void Text(map::Point at, std::string_view text, double size, map::Anchor anchor,
            map::Colour colour) override;

 private:
  const QPolygonF& Polygon(std::span<const map::Point> points);
  void FillBox(const QRectF& box, map::Colour colour);

  QPainter& painter_;
  double ratio_;  // device pixels per view pixel
  // Kept between calls: their memory serves every line of a frame.
  QPolygonF polygon_;
  QList<QLineF> lines_;
  TextCache& texts_;
};

}  // namespace miralto::ui
