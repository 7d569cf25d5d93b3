/*
 * Builds an SVG document in one string. The constructor writes the XML declaration and the opening
 * svg element, and each Canvas call appends one element. Finish closes any open clip group and the
 * svg element, then hands the string over. Coordinates go through the same AppendPixels and
 * AppendColour as the recording canvas, so both canvases write identical numbers. Each Clip closes
 * the previous group before opening its own, so at most one clip group is open at a time, and
 * later drawing is clipped by the latest rectangle only.
 */
#include "map/svg_canvas.h"

#include "core/text.h"
#include "map/recording_canvas.h"

namespace miralto::map {

namespace {

void AppendCoordinates(std::string& out, Point p) {
  AppendPixels(out, p.x);
  out += ',';
  AppendPixels(out, p.y);
}

}  // namespace

// The size is formatted once and used both for the size attributes and for the viewBox, so one SVG
// unit is one pixel: 640 by 480 gives viewBox "0 0 640 480".
SvgCanvas::SvgCanvas(double width, double height) {
  std::string w, h;
  AppendPixels(w, width);
  AppendPixels(h, height);
  out_ =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "width=\"" +
      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n";
}

// out_ is moved out to hand over the buffer without a copy, so nothing should be drawn or finished
// on this canvas afterwards.
std::string SvgCanvas::Finish() {
  if (clips_ > 0) out_ += "</g>\n";
  out_ += "</svg>\n";
  return std::move(out_);
}

// SVG colour attributes here carry no alpha, so the colour is written opaque. Any alpha other than
// 255 goes into a separate -opacity attribute as a fraction: 128/255 is about 0.502, written
// "0.5".
void SvgCanvas::AppendPaint(const char* attribute, Colour colour) {
  out_ += ' ';
  out_ += attribute;
  out_ += "=\"";
  AppendColour(out_, {colour.r, colour.g, colour.b, 255});
  out_ += '"';
  if (colour.a != 255) {
    out_ += ' ';
    out_ += attribute;
    out_ += "-opacity=\"";
    AppendPixels(out_, colour.a / 255.0);
    out_ += '"';
  }
}

void SvgCanvas::Clip(const Rect& rect) {
  if (clips_ > 0) out_ += "</g>\n";
  // The pre-increment makes the first id "clip1" and gives every later clip a new number, so ids
  // never repeat within a document.
  const std::string id = "clip" + std::to_string(++clips_);
  out_ += "<clipPath id=\"" + id + "\"><rect x=\"";
  AppendPixels(out_, rect.left);
  out_ += "\" y=\"";
  AppendPixels(out_, rect.top);
  out_ += "\" width=\"";
  AppendPixels(out_, rect.width);
  out_ += "\" height=\"";
  AppendPixels(out_, rect.height);
  out_ += "\"/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
}

void SvgCanvas::FillPolygon(std::span<const Point> points, std::span<const std::size_t> ring_ends,
                            Colour fill) {
  out_ += "<path d=\"";
  std::size_t begin = 0;
  // Each ring becomes a subpath running from the previous end to its own end, opened with M and
  // closed with Z. Indices at or past points.size() are skipped, and points after the last end are
  // not written. With the evenodd fill-rule, a ring inside another draws as a hole.
  for (const std::size_t end : ring_ends) {
    for (std::size_t i = begin; i < end && i < points.size(); ++i) {
      out_ += i == begin ? "M" : " ";
      AppendCoordinates(out_, points[i]);
    }
    if (end > begin) out_ += "Z";
    begin = end;
  }
  out_ += "\" fill-rule=\"evenodd\"";
  AppendPaint("fill", fill);
  out_ += "/>\n";
}

void SvgCanvas::StrokePolyline(std::span<const Point> points, double width, Colour colour) {
  out_ += "<polyline points=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) out_ += ' ';
    AppendCoordinates(out_, points[i]);
  }
  out_ += "\" fill=\"none\" stroke-width=\"";
  AppendPixels(out_, width);
  // Round joins keep sharp bends of a thick line from growing long mitred spikes.
  out_ += "\" stroke-linejoin=\"round\"";
  AppendPaint("stroke", colour);
  out_ += "/>\n";
}

void SvgCanvas::Circle(Point centre, double radius, Colour fill, double stroke_width,
                       Colour stroke) {
  out_ += "<circle cx=\"";
  AppendPixels(out_, centre.x);
  out_ += "\" cy=\"";
  AppendPixels(out_, centre.y);
  out_ += "\" r=\"";
  AppendPixels(out_, radius);
  out_ += '"';
  AppendPaint("fill", fill);
  // A stroke is written only for a positive width; at width 0 the circle is fill only and the
  // stroke colour is unused.
  if (stroke_width > 0) {
    out_ += " stroke-width=\"";
    AppendPixels(out_, stroke_width);
    out_ += '"';
    AppendPaint("stroke", stroke);
  }
  out_ += "/>\n";
}

void SvgCanvas::Text(Point at, std::string_view text, double size, Anchor anchor, Colour colour) {
  out_ += "<text x=\"";
  AppendPixels(out_, at.x);
  out_ += "\" y=\"";
  AppendPixels(out_, at.y);
  out_ += "\" font-family=\"sans-serif\" font-size=\"";
  AppendPixels(out_, size);
  out_ += '"';
  // kStart is SVG's default anchor, so only the other two anchors need an attribute.
  if (anchor != Anchor::kStart) {
    out_ += anchor == Anchor::kMiddle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
  }
  AppendPaint("fill", colour);
  out_ += '>';
  AppendXmlText(out_, text);
  out_ += "</text>\n";
}

}  // namespace miralto::map
