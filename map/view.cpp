#include "map/view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/position_code.h"

namespace miralto::map {

namespace {

// Short of the pole, where Mercator's y is infinite. Beyond the square world's 85.05° the
// projection still runs both ways, so a view near the reach's north edge at a small zoom keeps
// its pixels and positions one to one.
constexpr double kMaxLatitude = 89.9;
// A single position fits at this zoom, where a street is a few pixels wide.
constexpr double kSinglePositionZoom = 15;

double Degrees(std::int64_t tenths) { return static_cast<double>(tenths) / kTenthsPerDegree; }

}  // namespace

Point WorldPoint(LonLat position) {
  const double lat = std::clamp(position.lat, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
  const double x = (position.lon + 180) / 360 * kWorldSize;
  const double y =
      (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / std::numbers::pi) / 2 * kWorldSize;
  return {x, y};
}

LonLat WorldPosition(Point world) {
  const double lon = world.x / kWorldSize * 360 - 180;
  const double n = std::numbers::pi * (1 - 2 * world.y / kWorldSize);
  const double lat = std::atan(std::sinh(n)) * 180 / std::numbers::pi;
  return {lon, lat};
}

Bounds Reach() {
  // The west zones start at the lower bases, the east ones at the zone lines; either holds the
  // largest offset.
  return {Degrees(kLowerBaseLon), Degrees(kLowerBaseLat),
          Degrees(std::int64_t{kZoneLineLon} + kMaxOffset),
          Degrees(std::int64_t{kZoneLineLat} + kMaxOffset)};
}

View::View(double width, double height, double pixel_ratio)
    : width_(width), height_(height), pixel_ratio_(pixel_ratio) {
  FitBounds(Reach(), 0);
}

void View::SetCentre(LonLat centre) {
  centre_ = centre;
  Limit();
}

void View::SetZoom(double zoom) {
  zoom_ = zoom;
  Limit();
}

void View::Resize(double width, double height, double pixel_ratio) {
  width_ = width;
  height_ = height;
  pixel_ratio_ = pixel_ratio;
}

double View::Scale() const { return std::exp2(zoom_); }

Point View::ToPixel(LonLat position) const {
  const Point world = WorldPoint(position);
  const Point middle = WorldPoint(centre_);
  const double scale = Scale();
  return {(world.x - middle.x) * scale + width_ / 2, (world.y - middle.y) * scale + height_ / 2};
}

LonLat View::ToPosition(Point pixel) const {
  const Point middle = WorldPoint(centre_);
  const double scale = Scale();
  return WorldPosition(
      {middle.x + (pixel.x - width_ / 2) / scale, middle.y + (pixel.y - height_ / 2) / scale});
}

void View::Pan(double dx, double dy) {
  centre_ = ToPosition({width_ / 2 - dx, height_ / 2 - dy});
  Limit();
}

void View::ZoomAbout(Point pixel, double steps) {
  const LonLat held = ToPosition(pixel);
  zoom_ = std::clamp(zoom_ + steps, kMinZoom, kMaxZoom);
  // Put the held position back under the pixel: the centre moves by the pixel's offset.
  const Point world = WorldPoint(held);
  const double scale = Scale();
  centre_ = WorldPosition(
      {world.x - (pixel.x - width_ / 2) / scale, world.y - (pixel.y - height_ / 2) / scale});
  Limit();
}

void View::Wheel(Point pixel, double notches) {
  ZoomAbout(pixel, std::clamp(notches / 2, -2.0, 2.0));
}

void View::Key(MapKey key) {
  // An arrow moves the map by a quarter of the view.
  switch (key) {
    case MapKey::kZoomIn:
      return ZoomAbout({width_ / 2, height_ / 2}, 1);
    case MapKey::kZoomOut:
      return ZoomAbout({width_ / 2, height_ / 2}, -1);
    case MapKey::kLeft:
      return Pan(width_ / 4, 0);
    case MapKey::kRight:
      return Pan(-width_ / 4, 0);
    case MapKey::kUp:
      return Pan(0, height_ / 4);
    case MapKey::kDown:
      return Pan(0, -height_ / 4);
  }
}

void View::Fit(std::span<const LonLat> positions, double padding) {
  if (positions.empty()) return;
  Bounds bounds{positions[0].lon, positions[0].lat, positions[0].lon, positions[0].lat};
  for (const LonLat& p : positions) {
    bounds.west = std::min(bounds.west, p.lon);
    bounds.east = std::max(bounds.east, p.lon);
    bounds.south = std::min(bounds.south, p.lat);
    bounds.north = std::max(bounds.north, p.lat);
  }
  FitBounds(bounds, padding, kSinglePositionZoom);
}

void View::FitBounds(const Bounds& bounds, double padding, double max_zoom) {
  const Point low = WorldPoint({bounds.west, bounds.south});
  const Point high = WorldPoint({bounds.east, bounds.north});
  const double dx = std::abs(high.x - low.x), dy = std::abs(high.y - low.y);
  const double room_x = std::max(width_ - 2 * padding, 1.0);
  const double room_y = std::max(height_ - 2 * padding, 1.0);
  double zoom = max_zoom;
  if (dx > 0 || dy > 0) {
    zoom = std::min({dx > 0 ? std::log2(room_x / dx) : kMaxZoom,
                     dy > 0 ? std::log2(room_y / dy) : kMaxZoom, max_zoom});
  }
  zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
  centre_ = WorldPosition({(low.x + high.x) / 2, (low.y + high.y) / 2});
  Limit();
}

void View::Limit() {
  const Bounds reach = Reach();
  zoom_ = std::clamp(zoom_, kMinZoom, kMaxZoom);
  centre_.lon = std::clamp(centre_.lon, reach.west - kReachMargin, reach.east + kReachMargin);
  centre_.lat = std::clamp(centre_.lat, reach.south - kReachMargin, reach.north + kReachMargin);
}

std::vector<Tile> VisibleTiles(const View& view, int max_zoom) {
  const int z = std::clamp(static_cast<int>(std::lround(view.zoom())), 0, max_zoom);
  const std::int64_t count = std::int64_t{1} << z;
  const double size = view.Scale() * kWorldSize / static_cast<double>(count);
  const Point middle = WorldPoint(view.centre());
  const double left = view.width() / 2 - middle.x * view.Scale();
  const double top = view.height() / 2 - middle.y * view.Scale();
  // The view lies within the world, so that these indices are small: clamped before the casts.
  const auto index = [&](double offset) {
    return static_cast<std::int64_t>(
        std::clamp(std::floor(offset / size), 0.0, static_cast<double>(count - 1)));
  };
  std::vector<Tile> tiles;
  for (std::int64_t y = index(-top); y <= index(view.height() - top); ++y) {
    for (std::int64_t x = index(-left); x <= index(view.width() - left); ++x) {
      tiles.push_back({z, x, y, left + static_cast<double>(x) * size,
                       top + static_cast<double>(y) * size, size});
    }
  }
  return tiles;
}

}  // namespace miralto::map
