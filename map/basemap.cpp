/*
 * Unpacks the compiled-in land tables into rings of points on Web Mercator's plane, each level
 * decoded on its first use and kept for the program's life. Bytes reads the varints and zigzag
 * steps in a Level's bytes. Unpack adds those steps up into grid positions and turns each one into
 * degrees and then into a plane point. For each point it records which clip edges the point lies
 * on, and for each ring its box. BasemapBounds and BasemapFitsReach read the table's box, which is
 * in tenths of arc-second.
 */
#include "map/basemap.h"

#include <algorithm>

#include "core/position_code.h"
#include "map/basemap_data.h"

namespace miralto::map {

namespace {

double Degrees(std::int64_t tenths) { return static_cast<double>(tenths) / kTenthsPerDegree; }

}  // namespace

// True only when each side of the table's box is the reach widened by kReachMargin whole degrees;
// east and north are the zone line plus kMaxOffset, added in 64 bits.
bool BasemapFitsReach() {
  const basemap_data::Box& box = basemap_data::kBoxTenths;
  const std::int64_t margin = static_cast<std::int64_t>(kReachMargin) * kTenthsPerDegree;
  return box.west == kLowerBaseLon - margin && box.south == kLowerBaseLat - margin &&
         box.east == std::int64_t{kZoneLineLon} + kMaxOffset + margin &&
         box.north == std::int64_t{kZoneLineLat} + kMaxOffset + margin;
}

namespace {

class Bytes {
 public:
  explicit Bytes(const basemap_data::Level& level) : p_(level.bytes), end_(p_ + level.size) {}
  // Base-128, low group first: seven bits per byte, continuing while the high bit is set; bytes
  // 0x96 0x01 give 0x16 + (1 << 7) = 150. Reading stops at end_, so reading past the end yields 0.
  std::uint64_t Unsigned() {
    std::uint64_t value = 0;
    for (int shift = 0; p_ < end_; shift += 7) {
      const unsigned char byte = *p_++;
      value |= std::uint64_t{byte & 0x7Fu} << shift;
      if ((byte & 0x80) == 0) break;
    }
    return value;
  }
  std::int64_t Signed() {
    const std::uint64_t zigzag = Unsigned();
    // Zigzag: even codes are non-negative and odd ones negative, e.g. 4 gives 2 and 5 gives -3.
    return static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1);
  }

 private:
  const unsigned char* p_;
  const unsigned char* end_;
};

LandLevel Unpack(const basemap_data::Level& level) {
  LandLevel land;
  Bytes bytes(level);
  const basemap_data::Box& grid = level.grid;
  // Steps run on across rings: each ring's first point steps from the last ring's last point.
  std::int64_t x = grid.west, y = grid.south;
  const std::uint64_t rings = bytes.Unsigned();
  for (std::uint64_t r = 0; r < rings; ++r) {
    const std::uint64_t count = bytes.Unsigned();
    // begin and end both start at the current point count, and the box starts inverted so that the
    // first point sets both corners; an empty ring keeps the inverted box.
    LandRing ring{land.points.size(), land.points.size(), {1e300, 1e300}, {-1e300, -1e300}};
    for (std::uint64_t i = 0; i < count; ++i) {
      x += bytes.Signed();
      y += bytes.Signed();
      const Point p = WorldPoint({level.origin_lon + static_cast<double>(x) * level.step_lon,
                                  level.origin_lat + static_cast<double>(y) * level.step_lat});
      land.points.push_back(p);
      land.edges.push_back(
          static_cast<std::uint8_t>((x == grid.west ? 1 : 0) | (y == grid.south ? 2 : 0) |
                                    (x == grid.east ? 4 : 0) | (y == grid.north ? 8 : 0)));
      ring.min = {std::min(ring.min.x, p.x), std::min(ring.min.y, p.y)};
      ring.max = {std::max(ring.max.x, p.x), std::max(ring.max.y, p.y)};
    }
    ring.end = land.points.size();
    land.rings.push_back(ring);
  }
  return land;
}

}  // namespace

const LandLevel& CoarseLand() {
  // Unpacked on the first call only; the language makes that initialisation thread-safe.
  static const LandLevel land = Unpack(basemap_data::kCoarse);
  return land;
}

const LandLevel& FineLand() {
  static const LandLevel land = Unpack(basemap_data::kFine);
  return land;
}

Bounds BasemapBounds() {
  const basemap_data::Box& box = basemap_data::kBoxTenths;
  return {Degrees(box.west), Degrees(box.south), Degrees(box.east), Degrees(box.north)};
}

}  // namespace miralto::map
