/*
 * Turns each Canvas call into one line of text appended to text_, in call order, and never removes
 * anything from it. Each line is a keyword, then its arguments separated by spaces, then a colon
 * before the point list or label where there is one, then a newline. Numbers go through
 * AppendPixels and colours through AppendColour, so the same drawing always gives the same bytes.
 */
#include "map/recording_canvas.h"

#include <cmath>
#include <cstdint>

namespace miralto::map {

void AppendPixels(std::string& out, double value) {
  // Hundredths in an integer: the digits never depend on the locale nor on the last bits of a
  // computation that another compiler orders otherwise.
  std::int64_t hundredths = std::llround(value * 100);
  // The sign is written separately and the value made positive, so that / and % below give
  // non-negative digits. For -0.5 the output is "-0" then ".5". For -0.004 the value rounds to 0,
  // so no sign is written.
  if (hundredths < 0) {
    out += '-';
    hundredths = -hundredths;
  }
  out += std::to_string(hundredths / 100);
  const auto fraction = static_cast<int>(hundredths % 100);
  if (fraction != 0) {
    out += '.';
    // The tens digit is always written once there is a fraction, so 0.05 prints "0.05". The units
    // digit is written only when it is nonzero.
    out += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) out += static_cast<char>('0' + fraction % 10);
  }
}

// Each channel becomes two lowercase hex digits, high nibble first, so 220 gives "dc". An opaque
// colour gives 7 characters and a translucent one gives 9.
void AppendColour(std::string& out, Colour colour) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '#';
  for (const std::uint8_t part : {colour.r, colour.g, colour.b}) {
    out += kHex[part >> 4];
    out += kHex[part & 15];
  }
  if (colour.a != 255) {
    out += kHex[colour.a >> 4];
    out += kHex[colour.a & 15];
  }
}

void RecordingCanvas::AppendPoint(Point p) {
  AppendPixels(text_, p.x);
  text_ += ',';
  AppendPixels(text_, p.y);
}

void RecordingCanvas::Clip(const Rect& rect) {
  text_ += "clip";
  for (const double value : {rect.left, rect.top, rect.width, rect.height}) {
    text_ += ' ';
    AppendPixels(text_, value);
  }
  text_ += '\n';
}

void RecordingCanvas::FillPolygon(std::span<const Point> points,
                                  std::span<const std::size_t> ring_ends, Colour fill) {
  text_ += "fill ";
  AppendColour(text_, fill);
  std::size_t ring = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Rings apart by " |".
    if (i > 0 && ring < ring_ends.size() && i == ring_ends[ring]) {
      text_ += " |";
      ++ring;
    }
    text_ += i == 0 ? ": " : " ";
    AppendPoint(points[i]);
  }
  text_ += '\n';
}

void RecordingCanvas::StrokePolyline(std::span<const Point> points, double width, Colour colour) {
  text_ += "stroke ";
  AppendPixels(text_, width);
  text_ += ' ';
  AppendColour(text_, colour);
  text_ += ':';
  for (const Point& p : points) {
    text_ += ' ';
    AppendPoint(p);
  }
  text_ += '\n';
}

void RecordingCanvas::Circle(Point centre, double radius, Colour fill, double stroke_width,
                             Colour stroke) {
  text_ += "circle ";
  AppendPoint(centre);
  text_ += ' ';
  AppendPixels(text_, radius);
  text_ += ' ';
  AppendColour(text_, fill);
  text_ += ' ';
  AppendPixels(text_, stroke_width);
  text_ += ' ';
  AppendColour(text_, stroke);
  text_ += '\n';
}

void RecordingCanvas::Text(Point at, std::string_view text, double size, Anchor anchor,
                           Colour colour) {
  text_ += "text ";
  AppendPoint(at);
  text_ += ' ';
  AppendPixels(text_, size);
  // Any anchor other than kStart or kMiddle is written as " end ".
  text_ += anchor == Anchor::kStart ? " start " : anchor == Anchor::kMiddle ? " middle " : " end ";
  AppendColour(text_, colour);
  text_ += ": ";
  // The label runs from the first ": " to the end of the line.
  text_ += text;
  text_ += '\n';
}

}  // namespace miralto::map
