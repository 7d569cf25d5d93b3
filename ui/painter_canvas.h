// The map model's canvas over a QPainter: each call drawn as it comes, antialiased, in the
// painter's logical pixels (the view's), so that a widget's painter draws it sharp at any device
// pixel ratio.
#pragma once

#include <QFont>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>

#include <map>

#include "map/canvas.h"

class QPainter;

namespace miralto::ui {

class PainterCanvas : public map::Canvas {
 public:
  // Turns on `painter`'s antialiasing; the painter outlives the canvas.
  explicit PainterCanvas(QPainter& painter);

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
  const QFont& FontOfSize(double size);

  QPainter& painter_;
  double ratio_;  // device pixels per view pixel
  // Kept between calls: their memory serves every line of a frame.
  QPolygonF polygon_;
  QList<QLineF> lines_;
  std::map<double, QFont> fonts_;
};

}  // namespace miralto::ui
