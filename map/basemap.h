// The basemap's land, unpacked once from the compiled-in table into Web Mercator's plane.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/canvas.h"
#include "map/view.h"

namespace miralto::map {

struct LandRing {
  std::size_t begin, end;  // in LandLevel::points
  Point min, max;          // its box on the plane
};

struct LandLevel {
  std::vector<Point> points;  // on the plane at zoom 0
  // Per point, the box edges (bits 1, 2, 4, 8: west, south, east, north) it lies on: a stretch
  // between two points on one edge is where the clip cut the land, not a coast.
  std::vector<std::uint8_t> edges;
  std::vector<LandRing> rings;
};

// 1:50m land for small scales, 1:10m for the rest.
const LandLevel& CoarseLand();
const LandLevel& FineLand();

// The box the basemap covers, in degrees.
Bounds BasemapBounds();
// Whether that box is the reach plus kReachMargin, as the table was made: a change of the reach
// needs a new table (map/basemap/pack.py).
bool BasemapFitsReach();

}  // namespace miralto::map
