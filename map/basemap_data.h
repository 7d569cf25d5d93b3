// The packed land of the basemap, made by map/basemap/pack.py (basemap_data.cpp, generated).
#pragma once

#include <cstddef>
#include <cstdint>

namespace miralto::map::basemap_data {

struct Box {
  std::int64_t west, south, east, north;
};

// One scale of the land: rings of points on the source's grid, position = origin + step * grid.
// `bytes`: a varint ring count, then per ring a varint point count and its points as zigzag
// varint steps (x, then y) from the point before, the first from the box's south-west corner.
struct Level {
  double origin_lon, origin_lat, step_lon, step_lat;
  Box grid;  // the clip box on the grid: a ring's points on its edges are cuts, not coast
  const unsigned char* bytes;
  std::size_t size;
};

// The box the land is clipped to, in tenths of arc-second: the reach plus 2 degrees.
extern const Box kBoxTenths;
extern const Level kCoarse;  // 1:50m
extern const Level kFine;    // 1:10m

}  // namespace miralto::map::basemap_data
