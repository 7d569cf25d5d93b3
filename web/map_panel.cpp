/*
 * The map on the web page, bound to JavaScript through Emscripten. PageMap wraps the map model:
 * the page forwards view moves, picks positions, sets the followed cell, the device location and a
 * batch of points, and calls draw. Draw does not paint; it records every canvas call into a
 * PageCanvas as one flat array of numbers plus an array of texts, which the page's script replays.
 * PointsRaster stamps the batch's points into an RGBA buffer, and Tiles lists the tiles the view
 * needs. The arrays returned are views onto this object's own buffers, so the next draw or
 * pointsRaster rewrites what they show.
 */
#include "web/map_panel.h"

#include <emscripten/bind.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "core/position_code.h"
#include "form/form1.h"
#include "web/page_texts.h"

using emscripten::val;

namespace miralto::web {

namespace {

// Used only in Draw, to turn the accuracy in metres into pixels.
constexpr double kEarthRadius = 6378137;
constexpr map::Colour kAccuracyFill{31, 111, 235, 40};
constexpr map::Colour kAccuracyEdge{31, 111, 235, 160};
constexpr map::Colour kLocation{31, 111, 235};
// A batch's point: as the map model draws one, a disc with a white edge.
constexpr map::Colour kPoint{31, 111, 235};
// In view pixels; PointsRaster multiplies it by the pixel ratio.
constexpr double kPointRadius = 3;
// The tile servers' zooms: OpenStreetMap's reach 19.
constexpr int kMaxTileZoom = 19;

// RGBA in memory, as ImageData holds it.
std::uint32_t Rgba(map::Colour c) {
  // Red in the lowest byte, so on WebAssembly's little-endian memory the bytes lie R, G, B, A; {1,
  // 2, 3, 4} gives 0x04030201.
  return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
         static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.a) << 24;
}

}  // namespace

// Both buffers are emptied but keep their capacity, so a frame reuses the last one's memory.
void PageCanvas::Clear() {
  numbers_.clear();
  texts_.clear();
}

// A 32-bit value fits a double exactly, so the script can rebuild the four bytes.
void PageCanvas::Put(map::Colour c) {
  // One number: the script keeps the CSS text of each colour it has seen.
  numbers_.push_back(static_cast<double>(Rgba(c)));
}

void PageCanvas::Clip(const map::Rect& rect) {
  numbers_.insert(numbers_.end(), {kClip, rect.left, rect.top, rect.width, rect.height});
}

// Laid out as kFill, colour, ring count, then each ring's point count and its x, y pairs: one
// triangle takes kFill, colour, 1, 3 and six coordinates, ten numbers in all.
void PageCanvas::FillPolygon(std::span<const map::Point> points,
                             std::span<const std::size_t> ring_ends, map::Colour fill) {
  numbers_.push_back(kFill);
  Put(fill);
  numbers_.push_back(static_cast<double>(ring_ends.size()));
  std::size_t begin = 0;
  for (const std::size_t end : ring_ends) {
    numbers_.push_back(static_cast<double>(end - begin));
    for (; begin < end; ++begin)
      numbers_.insert(numbers_.end(), {points[begin].x, points[begin].y});
  }
}

// Laid out as kStroke, colour, width, point count, then x, y pairs.
void PageCanvas::StrokePolyline(std::span<const map::Point> points, double width,
                                map::Colour colour) {
  numbers_.push_back(kStroke);
  Put(colour);
  numbers_.insert(numbers_.end(), {width, static_cast<double>(points.size())});
  for (const map::Point& p : points) numbers_.insert(numbers_.end(), {p.x, p.y});
}

void PageCanvas::Circle(map::Point centre, double radius, map::Colour fill, double stroke_width,
                        map::Colour stroke) {
  // Laid out as kCircle, x, y, radius, fill colour, stroke width, stroke colour.
  numbers_.insert(numbers_.end(), {kCircle, centre.x, centre.y, radius});
  Put(fill);
  numbers_.push_back(stroke_width);
  Put(stroke);
}

void PageCanvas::Text(map::Point at, std::string_view text, double size, map::Anchor anchor,
                      map::Colour colour) {
  numbers_.insert(numbers_.end(), {kText, at.x, at.y, size, static_cast<double>(anchor)});
  Put(colour);
  // The string cannot go into the numbers, so the record carries its index in texts_, which the
  // script looks up in the texts array.
  numbers_.push_back(static_cast<double>(texts_.size()));
  texts_.emplace_back(text);
}

PageMap::PageMap(double width, double height, double pixel_ratio)
    : model_(width, height, pixel_ratio) {}

void PageMap::Resize(double width, double height, double pixel_ratio) {
  model_.view().Resize(width, height, pixel_ratio);
}

void PageMap::Wheel(double x, double y, double delta_y, int delta_mode) {
  // deltaMode 0 counts pixels (100 a notch in Chromium), 1 lines (3 a notch), 2 pages.
  const double notches = delta_mode == 0 ? delta_y / 100 : delta_mode == 1 ? delta_y / 3 : delta_y;
  model_.view().Wheel({x, y}, -notches);  // deltaY counts towards the user
}

bool PageMap::Key(const std::string& key) {
  // The names are those of the browser's KeyboardEvent.key; both "+" and "=" zoom in.
  static constexpr std::pair<std::string_view, map::MapKey> kKeys[] = {
      {"+", map::MapKey::kZoomIn},         {"=", map::MapKey::kZoomIn},
      {"-", map::MapKey::kZoomOut},        {"ArrowLeft", map::MapKey::kLeft},
      {"ArrowRight", map::MapKey::kRight}, {"ArrowUp", map::MapKey::kUp},
      {"ArrowDown", map::MapKey::kDown}};
  for (const auto& [name, move] : kKeys) {
    if (name == key) {
      model_.view().Key(move);
      return true;
    }
  }
  // False for any other key, so the caller knows the map did not use it.
  return false;
}

val PageMap::Position(double x, double y) const {
  const map::LonLat at = model_.view().ToPosition({x, y});
  val v = val::object();
  v.set("lon", at.lon);
  v.set("lat", at.lat);
  return v;
}

void PageMap::Follow(double lon_tenths, double lat_tenths, bool centre) {
  // The cast truncates toward zero: 123.9 tenths names cell 123.
  const Tenths cell{static_cast<Long>(lon_tenths), static_cast<Long>(lat_tenths)};
  model_.Follow(cell);
  if (centre) {
    // Tenths divided by kTenthsPerDegree give degrees; the view is fitted to that single position.
    const map::LonLat at{lon_tenths / kTenthsPerDegree, lat_tenths / kTenthsPerDegree};
    model_.view().Fit(std::span(&at, 1));
  }
}

void PageMap::SetLocation(double lon, double lat, double metres) {
  location_ = Location{{lon, lat}, metres};
}

// The page passes a flat array of lon, lat pairs; a trailing odd number is ignored, so five
// numbers give two positions.
void PageMap::SetPoints(val pairs) {
  const std::vector<double> numbers = emscripten::convertJSArrayToNumberVector<double>(pairs);
  std::vector<map::LonLat> positions;
  positions.reserve(numbers.size() / 2);
  for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
    positions.push_back({numbers[i], numbers[i + 1]});
  }
  world_points_.clear();
  world_points_.reserve(positions.size());
  // World coordinates are computed once here, so each PointsRaster only shifts and scales them.
  for (const map::LonLat& p : positions) world_points_.push_back(map::WorldPoint(p));
  model_.view().Fit(positions);
}

val PageMap::Draw() {
  canvas_.Clear();
  model_.Draw(canvas_);
  // Drawn after the model, so the location lies on top, in the same records as the rest of the
  // frame.
  if (location_) {
    const map::View& view = model_.view();
    const double lat = location_->position.lat * std::numbers::pi / 180;
    // The circumference at that latitude divided by the world's width in view pixels: if
    // kWorldSize times Scale were 1,000,000, at the equator a pixel is about 40 m, and a 400 m fix
    // gets a radius of 10.
    const double metres_per_pixel =
        std::cos(lat) * 2 * std::numbers::pi * kEarthRadius / (map::kWorldSize * view.Scale());
    const map::Point at = view.ToPixel(location_->position);
    // No larger than the view's diagonal: a coarse fix at a street's scale fills it anyway.
    const double radius =
        std::min(location_->metres / metres_per_pixel, view.width() + view.height());
    canvas_.Circle(at, radius, kAccuracyFill, 1, kAccuracyEdge);
    // A fixed dot of radius 4 with a white edge 2 wide marks the position itself.
    canvas_.Circle(at, 4, kLocation, 2, {255, 255, 255});
  }
  val v = val::object();
  v.set("numbers",
        val(emscripten::typed_memory_view(canvas_.numbers().size(), canvas_.numbers().data())));
  val texts = val::array();
  for (const std::string& text : canvas_.texts()) texts.call<void>("push", text);
  v.set("texts", texts);
  return v;
}

val PageMap::PointsRaster() {
  if (world_points_.empty()) return val::null();
  const map::View& view = model_.view();
  const double ratio = view.pixel_ratio();
  const int width = static_cast<int>(std::lround(view.width() * ratio));
  const int height = static_cast<int>(std::lround(view.height() * ratio));
  // One value per device pixel, all zero, so everything the stamp leaves untouched stays
  // transparent.
  raster_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  // One stamp, in device pixels: each point a copy of it, so that a million cost a million copies
  // of a few dozen pixels and not a million shapes.
  const double radius = kPointRadius * ratio;
  const int reach = static_cast<int>(std::ceil(radius));
  const int side = 2 * reach + 1;
  // With ratio 2 the radius is 6, reach 6 and side 13: pixels within 4 of the centre take kPoint,
  // those beyond 4 and up to 6 white, a ring one device pixel wide.
  std::vector<std::uint32_t> stamp(static_cast<std::size_t>(side * side), 0);
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const double d = std::hypot(dx, dy);
      if (d > radius) continue;
      stamp[static_cast<std::size_t>((dy + reach) * side + dx + reach)] =
          d > radius - ratio ? Rgba({255, 255, 255}) : Rgba(kPoint);
    }
  }
  const map::Point middle = map::WorldPoint(view.centre());
  const double scale = view.Scale() * ratio;
  const double half_width = width / 2.0, half_height = height / 2.0;
  // The box the points cover: the page copies and draws that much only, nothing when none shows.
  long left = width, top = height, right = 0, bottom = 0;
  for (const map::Point& world : world_points_) {
    // The offset from the view's centre in world units, scaled to device pixels and shifted by
    // half the raster.
    const long cx = std::lround((world.x - middle.x) * scale + half_width);
    const long cy = std::lround((world.y - middle.y) * scale + half_height);
    // A point whose stamp cannot touch the raster is skipped and does not widen the box.
    if (cx < -reach || cy < -reach || cx >= width + reach || cy >= height + reach) continue;
    left = std::min(left, std::max(0L, cx - reach));
    top = std::min(top, std::max(0L, cy - reach));
    right = std::max(right, std::min(static_cast<long>(width), cx + reach + 1));
    bottom = std::max(bottom, std::min(static_cast<long>(height), cy + reach + 1));
    for (int sy = 0; sy < side; ++sy) {
      const long y = cy - reach + sy;
      if (y < 0 || y >= height) continue;
      std::uint32_t* row = raster_.data() + y * width;
      const std::uint32_t* from = stamp.data() + sy * side;
      for (int sx = 0; sx < side; ++sx) {
        const long x = cx - reach + sx;
        // Zero stamp pixels are not copied, so a disc's corners do not erase an earlier point;
        // where discs overlap, the later one wins.
        if (x >= 0 && x < width && from[sx] != 0) row[x] = from[sx];
      }
    }
  }
  // The box started inverted (left at width, right at 0), so with no point in view it stays empty
  // and null is returned.
  if (left >= right || top >= bottom) return val::null();
  val v = val::object();
  v.set("width", width);
  v.set("height", height);
  v.set("left", static_cast<double>(left));
  v.set("top", static_cast<double>(top));
  v.set("right", static_cast<double>(right));
  v.set("bottom", static_cast<double>(bottom));
  // The raster's own memory, seen as bytes, four to a pixel.
  v.set("pixels", val(emscripten::typed_memory_view(
                      raster_.size() * 4, reinterpret_cast<unsigned char*>(raster_.data()))));
  return v;
}

val PageMap::Tiles() const {
  val tiles = val::array();
  // Left, top and size are in view pixels, as VisibleTiles gives them.
  for (const map::Tile& t : map::VisibleTiles(model_.view(), kMaxTileZoom)) {
    val tile = val::object();
    tile.set("z", t.z);
    tile.set("x", static_cast<double>(t.x));
    tile.set("y", static_cast<double>(t.y));
    tile.set("left", t.left);
    tile.set("top", t.top);
    tile.set("size", t.size);
    tiles.call<void>("push", tile);
  }
  return tiles;
}

val MapTexts(const std::string& tag) {
  // Filed in the translation file under the context "Map".
  static constexpr std::pair<const char*, std::string_view> kTexts[] = {
      {"map", "Map"},
      {"myLocation", "My location"},
      {"copyLink", "Copy link"},
      {"linkCopied", "The link is copied."},
      {"cannotCopy",
       "The browser did not let the page copy the link: copy it from the address bar."},
      {"locating", "Finding your location…"},
      {"locationRefused",
       "The browser was not allowed to tell your location: allow it for this page and try again."},
      {"noFix", "Your location could not be found: try again in the open or later."},
      {"noGeolocation", "This browser cannot tell your location."},
      {"accuracy", "Your location, within %1 m."},
      {"tiles", "Tile server (URL with {z}/{x}/{y}, empty for none)"},
      {"mapLabel",
       "Map: drag to move, wheel or + and - to zoom, arrow keys to move, click to take a position"},
      {"basemap", "Land: Natural Earth (public domain)"},
  };
  return TextsIn("Map", kTexts, tag);
}

}  // namespace miralto::web

// The names the page's script uses; mapClickSlack gives it the same click threshold the desktop
// window tests on release.
EMSCRIPTEN_BINDINGS(miralto_map) {
  using namespace emscripten;
  using namespace miralto::web;
  class_<PageMap>("PageMap")
      .constructor<double, double, double>()
      .function("resize", &PageMap::Resize)
      .function("pan", &PageMap::Pan)
      .function("zoomAbout", &PageMap::ZoomAbout)
      .function("wheel", &PageMap::Wheel)
      .function("key", &PageMap::Key)
      .function("position", &PageMap::Position)
      .function("zoom", &PageMap::zoom)
      .function("follow", &PageMap::Follow)
      .function("setLocation", &PageMap::SetLocation)
      .function("setPoints", &PageMap::SetPoints)
      .function("pointCount", &PageMap::point_count)
      .function("draw", &PageMap::Draw)
      .function("pointsRaster", &PageMap::PointsRaster)
      .function("tiles", &PageMap::Tiles)
      .function("setUnderlay", &PageMap::SetUnderlay);
  function("mapTexts", &MapTexts);
  constant("mapClickSlack", miralto::map::kClickSlack);
}
