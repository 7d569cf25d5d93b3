#include "ui/painter_canvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <optional>

namespace miralto::ui {

namespace {

QColor QtColour(map::Colour c) { return QColor(c.r, c.g, c.b, c.a); }

// The box of `points` when they are the corners of a rectangle with sides along the axes (the
// last may repeat the first), in any order round it.
std::optional<QRectF> AxisRectangle(std::span<const map::Point> points) {
  if (points.size() == 5 && points[4] == points[0]) points = points.first(4);
  if (points.size() != 4) return std::nullopt;
  for (std::size_t i = 0; i < 4; ++i) {
    const map::Point& a = points[i];
    const map::Point& b = points[(i + 1) % 4];
    if (a.x != b.x && a.y != b.y) return std::nullopt;
  }
  const auto [left, right] = std::minmax({points[0].x, points[1].x, points[2].x, points[3].x});
  const auto [top, bottom] = std::minmax({points[0].y, points[1].y, points[2].y, points[3].y});
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

}  // namespace

PainterCanvas::PainterCanvas(QPainter& painter, TextCache& texts)
    : painter_(painter), ratio_(painter.device()->devicePixelRatioF()), texts_(texts) {
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setRenderHint(QPainter::TextAntialiasing);
}

// Edges on device pixels, at least one device pixel wide and high: the sharpest the box can be,
// and filled as spans rather than through the antialiasing rasteriser.
void PainterCanvas::FillBox(const QRectF& box, map::Colour colour) {
  const auto snap = [this](double v) { return std::round(v * ratio_) / ratio_; };
  const double left = snap(box.left()), top = snap(box.top());
  const double right = std::max(snap(box.right()), left + 1 / ratio_);
  const double bottom = std::max(snap(box.bottom()), top + 1 / ratio_);
  // Its edges on pixels, antialiasing changes nothing but the road Qt takes.
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.fillRect(QRectF(QPointF(left, top), QPointF(right, bottom)), QtColour(colour));
  painter_.setRenderHint(QPainter::Antialiasing);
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
  // The background, the sea, a cell: boxes.
  if (ring_ends.size() == 1 && ring_ends[0] == points.size()) {
    if (const std::optional<QRectF> box = AxisRectangle(points)) return FillBox(*box, fill);
  }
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
  // A polygon's edges lie under the coast's antialiased line: filled as whole pixels, Qt fills
  // spans instead of computing the coverage of every edge pixel, most of a frame where land shows.
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.fillPath(path, QtColour(fill));
  painter_.setRenderHint(QPainter::Antialiasing);
}

// Qt strokes a line at most a device pixel wide on a fast road of its own, whatever its ends and
// joins. A wider polyline goes through its general stroker, some thirty times slower (a coast at
// a ratio of 2 took over 100 ms a frame); lines with flat or square ends it rasterises a segment
// at a time, and a box with its edges on device pixels it fills as spans.
void PainterCanvas::StrokePolyline(std::span<const map::Point> points, double width,
                                   map::Colour colour) {
  if (points.size() < 2) return;
  painter_.setBrush(Qt::NoBrush);
  if (width * ratio_ <= 1 || colour.a != 255) {
    // See-through lines as one polyline too: segments drawn apart would darken where they meet.
    painter_.setPen(QPen(QtColour(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (points.size() > 2) {
      painter_.drawPolyline(Polygon(points));
      return;
    }
    if (width * ratio_ <= 1) {
      // A grid or graticule line through the middle of a row or column of device pixels: sharp.
      QLineF line(points[0].x, points[0].y, points[1].x, points[1].y);
      const auto middle = [this](double v) { return (std::floor(v * ratio_) + 0.5) / ratio_; };
      if (line.x1() == line.x2())
        line.setLine(middle(line.x1()), line.y1(), middle(line.x2()), line.y2());
      if (line.y1() == line.y2())
        line.setLine(line.x1(), middle(line.y1()), line.x2(), middle(line.y2()));
      painter_.drawLine(line);
      return;
    }
  }
  // A grid or graticule line: a box as wide as the line.
  if (points.size() == 2 && (points[0].x == points[1].x || points[0].y == points[1].y)) {
    const double half = width / 2;
    return FillBox(QRectF(QPointF(std::min(points[0].x, points[1].x) - half,
                                  std::min(points[0].y, points[1].y) - half),
                          QPointF(std::max(points[0].x, points[1].x) + half,
                                  std::max(points[0].y, points[1].y) + half)),
                   colour);
  }
  // A coast: its segments as lines whose square ends cover the joins.
  painter_.setPen(QPen(QtColour(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  lines_.resize(static_cast<qsizetype>(points.size() - 1));
  for (std::size_t i = 1; i < points.size(); ++i) {
    lines_[static_cast<qsizetype>(i - 1)] =
        QLineF(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  }
  painter_.drawLines(lines_);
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

const QFont& TextCache::FontOf(double size) {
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

const TextCache::Laid& TextCache::Get(std::string_view text, double size) {
  // A drag over the whole reach meets a few hundred labels; a long one starts afresh.
  if (texts_.size() > 1024) texts_.clear();
  std::pair<double, std::string> key(size, text);
  const auto found = texts_.find(key);
  if (found != texts_.end()) return found->second;
  const QFont& font = FontOf(size);
  QStaticText laid(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  laid.setTextFormat(Qt::PlainText);
  laid.setPerformanceHint(QStaticText::AggressiveCaching);
  laid.prepare(QTransform(), font);
  return texts_.try_emplace(std::move(key), Laid{laid, QFontMetricsF(font).ascent()}).first->second;
}

void PainterCanvas::Text(map::Point at, std::string_view text, double size, map::Anchor anchor,
                         map::Colour colour) {
  const TextCache::Laid& laid = texts_.Get(text, size);
  double x = at.x;
  if (anchor != map::Anchor::kStart) {
    const double width = laid.text.size().width();
    x -= anchor == map::Anchor::kMiddle ? width / 2 : width;
  }
  painter_.setFont(texts_.FontOf(size));
  painter_.setPen(QtColour(colour));
  painter_.drawStaticText(QPointF(x, at.y - laid.ascent), laid.text);
}

}  // namespace miralto::ui
