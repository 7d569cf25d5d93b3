/*
 * Draws the map for a View onto any Canvas, in layers. Draw fills the area outside the basemap,
 * then the basemap's sea box, then land and its coast, then the graticule, the reach's outline,
 * the code grid, the marker, the scale bar and the extra points, each layer over the ones before.
 * Land rings go through a Frame to pixels and are thinned, clipped by Sutherland-Hodgman, and sent
 * as one even-odd fill. Lines are cut by Liang-Barsky, so that no coordinate handed to the canvas
 * lies far outside the view. Drawing reads the view, the marker that SetMarker or Follow sets,
 * underlay_ and points_.
 */
#include "map/map_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/digits.h"
#include "core/numbers.h"
#include "map/basemap.h"

namespace miralto::map {

namespace {

constexpr Colour kOutside{221, 221, 221};  // beyond the basemap: neither land nor sea is known
constexpr Colour kSea{170, 205, 226};
constexpr Colour kLand{241, 236, 222};
// With an alpha of 90 of 255, an underlay shows through the land.
constexpr Colour kLandOverUnderlay{241, 236, 222, 90};
constexpr Colour kCoast{92, 128, 153};
constexpr Colour kGraticule{60, 80, 100, 70};
constexpr Colour kLabel{40, 50, 60};
constexpr Colour kReach{192, 57, 43};
constexpr Colour kMarker{220, 40, 40};
constexpr Colour kMarkedCell{220, 40, 40, 60};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kPoint{31, 111, 235};

// From this zoom on the 1:10m land; below it the 1:50m land, whose points are a pixel apart.
constexpr double kFineZoom = 5;
// The WGS 84 equatorial radius in metres, used only for the scale bar.
constexpr double kEarthRadius = 6378137;
constexpr double kLabelSize = 11;

double TenthsToDegrees(std::int64_t tenths) {
  return static_cast<double>(tenths) / kTenthsPerDegree;
}

// The view on the plane at zoom 0, and the way from there to the view's pixels.
struct Frame {
  Point middle;
  double scale, half_width, half_height;
  Point ToPixel(Point world) const {
    // A plane point 10 units right of the middle, at scale 4 in an 800-pixel-wide view, lands at x
    // = 10 * 4 + 400 = 440.
    return {(world.x - middle.x) * scale + half_width, (world.y - middle.y) * scale + half_height};
  }
  // Whether a box on the plane meets the view, `slack` pixels around it included.
  bool Meets(Point min, Point max, double slack) const {
    // ToPixel grows with both coordinates for a positive scale, so min gives the smaller pixel
    // corner; the test is interval overlap on each axis.
    const Point a = ToPixel(min), b = ToPixel(max);
    return b.x >= -slack && a.x <= 2 * half_width + slack && b.y >= -slack &&
           a.y <= 2 * half_height + slack;
  }
};

Frame FrameOf(const View& view) {
  return {WorldPoint(view.centre()), view.Scale(), view.width() / 2, view.height() / 2};
}

// The zoom-0 plane is kWorldSize units wide for 360 degrees of longitude.
double PixelsPerDegree(const View& view) { return view.Scale() * kWorldSize / 360; }

// Sutherland-Hodgman against a rectangle: a ring cut to what a view can show, so that no
// coordinate is far outside it.
void ClipRing(std::vector<Point>& ring, const Rect& r, std::vector<Point>& scratch) {
  const double x0 = r.left, y0 = r.top, x1 = r.left + r.width, y1 = r.top + r.height;
  // One pass per edge (left, right, top, bottom), stopping once nothing is left.
  for (int edge = 0; edge < 4 && !ring.empty(); ++edge) {
    auto inside = [&](Point p) {
      switch (edge) {
        case 0:
          return p.x >= x0;
        case 1:
          return p.x <= x1;
        case 2:
          return p.y >= y0;
        default:
          return p.y <= y1;
      }
    };
    auto cut = [&](Point p, Point q) {
      const bool vertical = edge < 2;
      const double at = edge == 0 ? x0 : edge == 1 ? x1 : edge == 2 ? y0 : y1;
      // cut is called only when p and q lie on opposite sides of the edge, so the divisor is never
      // zero.
      const double t = vertical ? (at - p.x) / (q.x - p.x) : (at - p.y) / (q.y - p.y);
      return vertical ? Point{at, p.y + t * (q.y - p.y)} : Point{p.x + t * (q.x - p.x), at};
    };
    scratch.clear();
    // Starting from the last point treats the ring as closed, so its closing side is clipped too.
    Point previous = ring.back();
    for (const Point& point : ring) {
      if (inside(point)) {
        if (!inside(previous)) scratch.push_back(cut(previous, point));
        scratch.push_back(point);
      } else if (inside(previous)) {
        scratch.push_back(cut(previous, point));
      }
      previous = point;
    }
    ring.swap(scratch);
  }
  // Fewer than three points enclose nothing; an empty ring tells callers to skip it.
  if (ring.size() < 3) ring.clear();
}

// Strokes a polyline in pixels, cut to `r` (Liang-Barsky per segment): the pieces inside.
void StrokeClipped(Canvas& canvas, std::span<const Point> line, const Rect& r, double width,
                   Colour colour) {
  std::vector<Point> piece;
  auto flush = [&] {
    if (piece.size() >= 2) canvas.StrokePolyline(piece, width, colour);
    piece.clear();
  };
  for (std::size_t i = 1; i < line.size(); ++i) {
    const Point p = line[i - 1], q = line[i];
    double t0 = 0, t1 = 1;
    const double dx = q.x - p.x, dy = q.y - p.y;
    // Each row pairs the segment's direction against one edge with p's distance inside that edge.
    const double checks[4][2] = {{-dx, p.x - r.left},
                                 {dx, r.left + r.width - p.x},
                                 {-dy, p.y - r.top},
                                 {dy, r.top + r.height - p.y}};
    bool visible = true;
    for (const auto& [step, room] : checks) {
      // A segment parallel to this edge is visible only if p lies on its inner side.
      if (step == 0) {
        if (room < 0) visible = false;
        continue;
      }
      // A negative step enters through that edge and raises t0, while a positive one leaves and
      // lowers t1. For example, p.x = -10, q.x = 10 and left = 0 give step -20 and room -10, so t
      // = 0.5: the visible part starts halfway.
      const double t = room / step;
      if (step < 0) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
    }
    if (!visible || t0 > t1) {
      flush();
      continue;
    }
    const Point a{p.x + t0 * dx, p.y + t0 * dy}, b{p.x + t1 * dx, p.y + t1 * dy};
    // A segment that starts where the last visible one ended extends the same polyline, and a gap
    // starts a new one, so each connected piece is a single canvas call.
    if (piece.empty() || piece.back() != a) {
      flush();
      piece.push_back(a);
    }
    piece.push_back(b);
  }
  flush();
}

// The view's rectangle, `slack` pixels larger on every side: lines cut there end out of sight.
Rect ViewRect(const View& view, double slack) {
  return {-slack, -slack, view.width() + 2 * slack, view.height() + 2 * slack};
}

// A line of constant longitude or latitude between two positions, cut to the view.
void StrokeLine(Canvas& canvas, const View& view, LonLat from, LonLat to, double width,
                Colour colour) {
  const Point line[] = {view.ToPixel(from), view.ToPixel(to)};
  // The slack equals the width, so the cut ends lie a stroke's width beyond the view.
  StrokeClipped(canvas, line, ViewRect(view, width), width, colour);
}

}  // namespace

// Each level divides the group's span by kDigitBase once more, with integer division. With a span
// of 1000 tenths and a base of 10, the levels would be 100, 10 and 1 tenths wide.
std::vector<GridLevel> GridLevels() {
  std::vector<GridLevel> levels;
  Long tenths = kMaxOffset + 1;  // a whole group's span
  for (int digits = 1; digits <= kGroupDigits; ++digits) {
    tenths /= static_cast<Long>(kDigitBase);
    levels.push_back({digits, tenths});
  }
  return levels;
}

std::vector<std::int64_t> GridLines(Long tenths, bool latitude, std::int64_t from,
                                    std::int64_t to) {
  const std::int64_t base = latitude ? kLowerBaseLat : kLowerBaseLon;
  const std::int64_t zone_line = latitude ? kZoneLineLat : kZoneLineLon;
  std::vector<std::int64_t> lines;
  // The lower zones' cells from their base, up to the zone line; the upper zones' from it on.
  const std::int64_t parts[2][2] = {{base, zone_line}, {zone_line, zone_line + kMaxOffset}};
  for (const auto& [start, end] : parts) {
    const std::int64_t low = std::max(from, start), high = std::min(to, end);
    if (low > high) continue;
    // n starts at the ceiling of (low - start) / tenths, valid because low >= start. With start 0,
    // tenths 30 and low 45, n = 2 and the first line is 60. The zone line ends one part and begins
    // the next, so the check before the push keeps it once.
    for (std::int64_t n = (low - start + tenths - 1) / tenths; start + n * tenths <= high; ++n) {
      const std::int64_t line = start + n * tenths;
      if (lines.empty() || lines.back() != line) lines.push_back(line);
    }
  }
  return lines;
}

// The steps are tried in the order 20, 10, 5, 2, 1, 0.5, 0.2, 0.1 and onward, and the last one
// that fits is kept. At 10 pixels per degree, 20 and 10 fit (200 and 100 pixels), but 5 gives 50 <
// 80, so the step is 10. If even 20 is too narrow, the step is 40 regardless.
double GraticuleStep(double pixels_per_degree) {
  // 40, 20, 10, 5, 2, 1, 0.5 ... degrees: the finest step still 80 pixels wide.
  constexpr double kMinSpacing = 80;
  double step = 40;
  const auto take = [&](double finer) {
    if (finer * pixels_per_degree < kMinSpacing) return false;
    step = finer;
    return true;
  };
  if (!take(20)) return step;
  for (double decade = 10; decade > 1e-7; decade /= 10) {
    if (!take(decade) || !take(decade / 2) || !take(decade / 5)) return step;
  }
  return step;
}

std::string DegreeLabel(double degrees, bool latitude) {
  const char* hemisphere = latitude ? (degrees < 0 ? "S" : "N") : (degrees < 0 ? "W" : "E");
  return DoubleText(std::abs(degrees)) + "\u00b0" + hemisphere;
}

// Returns the largest 5, 2 or 1 times a power of ten that is not more than 100 pixels long. At 37
// m per pixel, most is 3700 and power is 1000; 5000 is too long, so the answer is 2000.
double ScaleBarMetres(double metres_per_pixel) {
  constexpr double kMaxPixels = 100;
  const double most = metres_per_pixel * kMaxPixels;
  double power = std::pow(10, std::floor(std::log10(most)));
  for (const double factor : {5, 2, 1}) {
    if (factor * power <= most) return factor * power;
  }
  return power;
}

std::string ScaleBarLabel(double metres) {
  if (metres < 1000) return DoubleText(metres) + " m";
  return DoubleText(metres / 1000) + " km";
}

void MapModel::SetMarker(LonLat position, std::optional<Tenths> cell) {
  marker_ = Marker{position, cell};
}

// The marker goes to the cell's own position. The view recentres only when that position falls
// outside it, so a position already in sight leaves the map still.
void MapModel::Follow(Tenths position) {
  const LonLat at{TenthsToDegrees(position.lon), TenthsToDegrees(position.lat)};
  SetMarker(at, position);
  const Point pixel = view_.ToPixel(at);
  if (pixel.x < 0 || pixel.y < 0 || pixel.x > view_.width() || pixel.y > view_.height()) {
    view_.SetCentre(at);
  }
}

void MapModel::Draw(Canvas& canvas) const {
  // Set once: every layer after it draws within the whole view.
  canvas.Clip({0, 0, view_.width(), view_.height()});
  DrawLand(canvas);
  DrawGraticule(canvas);
  DrawReach(canvas);
  DrawGrid(canvas);
  DrawMarker(canvas);
  DrawScaleBar(canvas);
  DrawPoints(canvas);
}

void MapModel::DrawLand(Canvas& canvas) const {
  const Rect whole{0, 0, view_.width(), view_.height()};
  const Point corners[] = {
      {0, 0}, {whole.width, 0}, {whole.width, whole.height}, {0, whole.height}};
  const std::size_t one_ring[] = {4};
  // The outside colour covers the view first. The sea box is painted over it, so what stays grey
  // lies beyond the basemap's box. With an underlay, both fills are skipped.
  if (!underlay_) canvas.FillPolygon(corners, one_ring, kOutside);
  const Bounds box = BasemapBounds();
  std::vector<Point> sea = {
      view_.ToPixel({box.west, box.north}), view_.ToPixel({box.east, box.north}),
      view_.ToPixel({box.east, box.south}), view_.ToPixel({box.west, box.south})};
  std::vector<Point> scratch;
  const Rect cut = ViewRect(view_, 2);
  // Clipping with 2 pixels of slack keeps the sea box's corners near the view even at high zoom.
  ClipRing(sea, cut, scratch);
  if (!sea.empty() && !underlay_) {
    const std::size_t end[] = {sea.size()};
    canvas.FillPolygon(sea, end, kSea);
  }

  const LandLevel& land = view_.zoom() < kFineZoom ? CoarseLand() : FineLand();
  const Frame frame = FrameOf(view_);
  std::vector<Point> points, ring;
  std::vector<std::size_t> ends;
  std::vector<std::vector<Point>> coasts;
  // Points closer than half a device pixel to the one before add nothing a screen shows.
  const double least = 0.5 / view_.pixel_ratio();
  auto add = [least](std::vector<Point>& to, Point p) {
    if (to.empty() || std::abs(p.x - to.back().x) + std::abs(p.y - to.back().y) >= least) {
      to.push_back(p);
    }
  };
  for (const LandRing& r : land.rings) {
    // A ring whose plane box misses the view, 2 pixels around it included, gives neither fill nor
    // coast.
    if (!frame.Meets(r.min, r.max, 2)) continue;
    ring.clear();
    for (std::size_t i = r.begin; i < r.end; ++i) add(ring, frame.ToPixel(land.points[i]));
    ClipRing(ring, cut, scratch);
    if (!ring.empty()) {
      points.insert(points.end(), ring.begin(), ring.end());
      // ends marks each ring's end in the combined points, so one even-odd FillPolygon draws every
      // ring and leaves lakes open.
      ends.push_back(points.size());
    }
    // The coast: the ring but for the stretches the basemap's clip cut along its box, started
    // after such a stretch so that no coast is split at the ring's first point.
    const std::size_t n = r.end - r.begin;
    auto cut_after = [&](std::size_t k) {
      // The stretch from point k to k + 1 is a cut when both points share an edge bit.
      return (land.edges[r.begin + k] & land.edges[r.begin + (k + 1) % n]) != 0;
    };
    // If no stretch is a cut, start stays 0 and the whole ring is one coast.
    std::size_t start = 0;
    for (std::size_t k = 0; k < n; ++k) {
      if (cut_after(k)) {
        start = (k + 1) % n;
        break;
      }
    }
    std::vector<Point> coast;
    // j runs to n inclusive so that the coast comes back to its first point. A cut ends the
    // current coast, and the next coast begins at the cut's far point, so the cut itself is never
    // stroked. A coast of one point draws nothing, since StrokeClipped needs two.
    for (std::size_t j = 0; j <= n; ++j) {
      const std::size_t k = (start + j) % n;
      add(coast, frame.ToPixel(land.points[r.begin + k]));
      if (j < n && cut_after(k)) {
        coasts.push_back(std::move(coast));
        coast.clear();
      }
    }
    coasts.push_back(std::move(coast));
  }
  if (!ends.empty()) canvas.FillPolygon(points, ends, underlay_ ? kLandOverUnderlay : kLand);
  // The coast is one device pixel wide, the finest line a screen shows: a wider one, at a pixel
  // ratio of 2, sends its thousands of points through a software rasterizer's general stroker
  // instead of its road for hairlines, several times the cost of the rest of a frame in Chromium.
  const double coast_width = 1 / view_.pixel_ratio();
  for (const std::vector<Point>& coast : coasts) {
    StrokeClipped(canvas, coast, cut, coast_width, kCoast);
  }
}

void MapModel::DrawGraticule(Canvas& canvas) const {
  const double step = GraticuleStep(PixelsPerDegree(view_));
  const LonLat top_left = view_.ToPosition({0, 0});
  const LonLat bottom_right = view_.ToPosition({view_.width(), view_.height()});
  // Lines fall on each multiple of step between the view's edges. Latitude runs from the bottom
  // edge up to the top one, because pixel y grows downward.
  const double first_lon = std::ceil(top_left.lon / step),
               last_lon = std::floor(bottom_right.lon / step);
  const double first_lat = std::ceil(bottom_right.lat / step),
               last_lat = std::floor(top_left.lat / step);
  for (double k = first_lon; k <= last_lon; ++k) {
    const double lon = k * step;
    StrokeLine(canvas, view_, {lon, bottom_right.lat}, {lon, top_left.lat}, 1, kGraticule);
    // Only the x of this pixel is used, so latitude 0 has no bearing on the label; longitude
    // labels sit along the top edge.
    canvas.Text({view_.ToPixel({lon, 0}).x + 3, 3 + kLabelSize}, DegreeLabel(lon, false),
                kLabelSize, Anchor::kStart, kLabel);
  }
  for (double k = first_lat; k <= last_lat; ++k) {
    const double lat = k * step;
    StrokeLine(canvas, view_, {top_left.lon, lat}, {bottom_right.lon, lat}, 1, kGraticule);
    canvas.Text({3, view_.ToPixel({0, lat}).y - 3}, DegreeLabel(lat, true), kLabelSize,
                Anchor::kStart, kLabel);
  }
}

void MapModel::DrawReach(Canvas& canvas) const {
  const Bounds reach = Reach();
  // The fifth point repeats the first to close the outline.
  const Point outline[] = {
      view_.ToPixel({reach.west, reach.north}), view_.ToPixel({reach.east, reach.north}),
      view_.ToPixel({reach.east, reach.south}), view_.ToPixel({reach.west, reach.south}),
      view_.ToPixel({reach.west, reach.north})};
  StrokeClipped(canvas, outline, ViewRect(view_, 2), 2, kReach);
}

void MapModel::DrawGrid(Canvas& canvas) const {
  const Bounds reach = Reach();
  const double pixels_per_tenth = PixelsPerDegree(view_) / kTenthsPerDegree;
  const LonLat top_left = view_.ToPosition({0, 0});
  const LonLat bottom_right = view_.ToPosition({view_.width(), view_.height()});
  auto tenths = [](double degrees) {
    return static_cast<std::int64_t>(std::floor(degrees * kTenthsPerDegree));
  };
  // Lines are drawn only over the part of the reach that is in view; when that part is empty, the
  // grid and the zone lines are both skipped.
  const double south = std::max(reach.south, bottom_right.lat),
               north = std::min(reach.north, top_left.lat);
  const double west = std::max(reach.west, top_left.lon),
               east = std::min(reach.east, bottom_right.lon);
  if (south > north || west > east) return;
  for (const GridLevel& level : GridLevels()) {
    // Levels go from the coarsest down and stop at the first whose cells are narrower than
    // kMinCellPixels, so finer levels appear as the view zooms in. The alpha halves per digit:
    // 160, 80, 40.
    if (level.tenths * pixels_per_tenth < kMinCellPixels) break;
    // Each finer level fainter than the one above it.
    const Colour colour{kReach.r, kReach.g, kReach.b,
                        static_cast<std::uint8_t>(160 >> (level.digits - 1))};
    // The range runs from the floor of the west edge to one past the floor of the east edge, so a
    // line lying exactly at the far edge is still drawn.
    for (const std::int64_t lon : GridLines(level.tenths, false, tenths(west), tenths(east) + 1)) {
      const double degrees = TenthsToDegrees(lon);
      StrokeLine(canvas, view_, {degrees, south}, {degrees, north}, 1, colour);
    }
    for (const std::int64_t lat : GridLines(level.tenths, true, tenths(south), tenths(north) + 1)) {
      const double degrees = TenthsToDegrees(lat);
      StrokeLine(canvas, view_, {west, degrees}, {east, degrees}, 1, colour);
    }
  }
  // The zone lines, where the zone digit changes.
  const double zone_lon = TenthsToDegrees(kZoneLineLon), zone_lat = TenthsToDegrees(kZoneLineLat);
  // The zone lines span the whole reach, drawn over the grid and wider.
  StrokeLine(canvas, view_, {zone_lon, reach.south}, {zone_lon, reach.north}, 1.5, kReach);
  StrokeLine(canvas, view_, {reach.west, zone_lat}, {reach.east, zone_lat}, 1.5, kReach);
}

void MapModel::DrawMarker(Canvas& canvas) const {
  if (!marker_) return;
  const double pixels_per_tenth = PixelsPerDegree(view_) / kTenthsPerDegree;
  // The cell is the square of ±0.5 tenth around the code's position, drawn only while a tenth is
  // at least kMinMarkedCellPixels wide.
  if (marker_->cell && pixels_per_tenth >= kMinMarkedCellPixels) {
    // The code names a tenth of an arc-second: every position that rounds to it.
    const double lon = static_cast<double>(marker_->cell->lon),
                 lat = static_cast<double>(marker_->cell->lat);
    auto corner = [&](double dlon, double dlat) {
      return view_.ToPixel({(lon + dlon) / kTenthsPerDegree, (lat + dlat) / kTenthsPerDegree});
    };
    std::vector<Point> cell = {corner(-0.5, 0.5), corner(0.5, 0.5), corner(0.5, -0.5),
                               corner(-0.5, -0.5)};
    std::vector<Point> scratch;
    ClipRing(cell, ViewRect(view_, 2), scratch);
    if (!cell.empty()) {
      const std::size_t end[] = {cell.size()};
      canvas.FillPolygon(cell, end, kMarkedCell);
      // Repeating the first point closes the outline.
      cell.push_back(cell.front());
      canvas.StrokePolyline(cell, 1.5, kMarker);
    }
  }
  const Point at = view_.ToPixel(marker_->position);
  // The dot is skipped once its centre lies more than 8 pixels outside the view, more than its
  // radius of 5 plus its stroke.
  if (at.x < -8 || at.y < -8 || at.x > view_.width() + 8 || at.y > view_.height() + 8) return;
  canvas.Circle(at, 5, kMarker, 2, kWhite);
}

void MapModel::DrawScaleBar(Canvas& canvas) const {
  const double lat = view_.centre().lat * std::numbers::pi / 180;
  // Mercator stretches by 1 / cos(lat), so the equator's 2πR spread over kWorldSize * Scale pixels
  // is scaled by cos(lat); at 60° a pixel covers half the metres it does at the equator.
  const double metres_per_pixel =
      std::cos(lat) * 2 * std::numbers::pi * kEarthRadius / (kWorldSize * view_.Scale());
  const double metres = ScaleBarMetres(metres_per_pixel);
  const double length = metres / metres_per_pixel;
  const double x = 10, y = view_.height() - 10;
  // The bar sits 10 pixels in from the lower-left corner, with 5-pixel ticks up at both ends and
  // its label above it.
  const Point bar[] = {{x, y - 5}, {x, y}, {x + length, y}, {x + length, y - 5}};
  canvas.StrokePolyline(bar, 2, kBlack);
  canvas.Text({x + 4, y - 5}, ScaleBarLabel(metres), kLabelSize, Anchor::kStart, kBlack);
}

void MapModel::DrawPoints(Canvas& canvas) const {
  constexpr double kRadius = 3;
  for (const LonLat& position : points_) {
    const Point at = view_.ToPixel(position);
    // A point whose centre lies more than its radius outside the view is skipped.
    if (at.x < -kRadius || at.y < -kRadius || at.x > view_.width() + kRadius ||
        at.y > view_.height() + kRadius) {
      continue;
    }
    canvas.Circle(at, kRadius, kPoint, 1, kWhite);
  }
}

}  // namespace miralto::map
