#include "ui/painter_canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace miralto::ui {

namespace {

QColor QtColour(map::Colour c) { return QColor(c.r, c.g, c.b, c.a); }

}  // namespace

PainterCanvas::PainterCanvas(QPainter& painter) : painter_(painter) {
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setRenderHint(QPainter::TextAntialiasing);
}

const QPolygonF& PainterCanvas::Polygon(std::span<const map::Point> points) {
  polygon_.resize(static_cast<qsizetype>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    polygon_[static_cast<qsizetype>(i)] = QPointF(points[i].x, points[i].y);
  }
  return polygon_;
}

void PainterCanvas::Clip(const map::Rect& rect) {
  painter_.setClipRect(QRectF(rect.left, rect.top, rect.width, rect.height), Qt::ReplaceClip);
}

void PainterCanvas::FillPolygon(std::span<const map::Point> points,
                                std::span<const std::size_t> ring_ends, map::Colour fill) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  std::size_t begin = 0;
  for (const std::size_t end : ring_ends) {
    if (end > begin) {
      path.addPolygon(Polygon(points.subspan(begin, end - begin)));
      path.closeSubpath();
    }
    begin = end;
  }
  painter_.fillPath(path, QtColour(fill));
}

void PainterCanvas::StrokePolyline(std::span<const map::Point> points, double width,
                                   map::Colour colour) {
  painter_.setPen(QPen(QtColour(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawPolyline(Polygon(points));
}

void PainterCanvas::Circle(map::Point centre, double radius, map::Colour fill, double stroke_width,
                           map::Colour stroke) {
  painter_.setBrush(QtColour(fill));
  if (stroke_width > 0) {
    painter_.setPen(QPen(QtColour(stroke), stroke_width));
  } else {
    painter_.setPen(Qt::NoPen);
  }
  painter_.drawEllipse(QPointF(centre.x, centre.y), radius, radius);
}

// The faces the page asks for, in its order: the window's Latin face, then one with Chinese.
const QFont& PainterCanvas::FontOfSize(double size) {
  auto [place, added] = fonts_.try_emplace(size);
  if (added) {
    QFont& font = place->second;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, qRound(size)));
  }
  return place->second;
}

void PainterCanvas::Text(map::Point at, std::string_view text, double size, map::Anchor anchor,
                         map::Colour colour) {
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFont& font = FontOfSize(size);
  double x = at.x;
  if (anchor != map::Anchor::kStart) {
    const double width = QFontMetricsF(font).horizontalAdvance(shown);
    x -= anchor == map::Anchor::kMiddle ? width / 2 : width;
  }
  painter_.setFont(font);
  painter_.setPen(QtColour(colour));
  painter_.drawText(QPointF(x, at.y), shown);
}

}  // namespace miralto::ui
