// The map: a view and what it shows, drawn layer by layer through a Canvas. Every view (the page,
// the desktop windows, the SVG of miralto-cli) draws this one picture.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/position_code.h"
#include "map/canvas.h"
#include "map/view.h"

namespace miralto::map {

// A level of the code's digits on the map: its cells, in tenths of arc-second on a side, are the
// places that share the code up to that digit of each group.
struct GridLevel {
  int digits;   // the digits of each group that a cell fixes, 1 to kGroupDigits
  Long tenths;  // the cell's side
};
// The levels, the coarsest first, from the core's digit and group constants.
std::vector<GridLevel> GridLevels();

// The longitudes (or latitudes) of the lines of a level's cells within [from, to], in tenths of
// arc-second: from the lower base up to the zone line, then from the zone line to the reach's end.
std::vector<std::int64_t> GridLines(Long tenths, bool latitude, std::int64_t from, std::int64_t to);

// The step of the graticule, in degrees, at a scale of `pixels_per_degree`: lines at least about
// 80 pixels apart.
double GraticuleStep(double pixels_per_degree);

// A label of the graticule: "113.5°E", "23°N"; the number as the core writes it, in any locale.
std::string DegreeLabel(double degrees, bool latitude);

// The scale bar's length in metres for `metres_per_pixel`: 1, 2 or 5 times a power of ten, at
// most 100 pixels long; and its label ("500 m", "2 km").
double ScaleBarMetres(double metres_per_pixel);
std::string ScaleBarLabel(double metres);

// The smallest width, in pixels, of a grid level's cells drawn and of the marked cell.
inline constexpr double kMinCellPixels = 16;
inline constexpr double kMinMarkedCellPixels = 4;

class MapModel {
 public:
  MapModel(double width, double height, double pixel_ratio = 1)
      : view_(width, height, pixel_ratio) {}

  View& view() { return view_; }
  const View& view() const { return view_; }

  // The current position: a marker, and the cell a code names, once it is large enough to see.
  void SetMarker(LonLat position, std::optional<Tenths> cell = std::nullopt);
  void ClearMarker() { marker_.reset(); }
  // A window's position, as its degree fields name it: the marker and its code's cell there, the
  // view centred on it when it lies outside the view.
  void Follow(Tenths position);
  // A batch's positions, drawn as points.
  void SetPoints(std::vector<LonLat> points) { points_ = std::move(points); }
  const std::vector<LonLat>& points() const { return points_; }
  // A view that draws its own picture under the map (a tile server's): the sea and what lies
  // beyond the basemap left clear, the land see-through, the coast and the rest as ever.
  void SetUnderlay(bool underlay) { underlay_ = underlay; }

  // The whole picture: sea, land and coast, graticule, the reach, the code's grid, the marker and
  // its cell, the scale bar, the batch's points.
  void Draw(Canvas& canvas) const;

 private:
  struct Marker {
    LonLat position;
    std::optional<Tenths> cell;
  };
  void DrawLand(Canvas& canvas) const;
  void DrawGraticule(Canvas& canvas) const;
  void DrawReach(Canvas& canvas) const;
  void DrawGrid(Canvas& canvas) const;
  void DrawMarker(Canvas& canvas) const;
  void DrawScaleBar(Canvas& canvas) const;
  void DrawPoints(Canvas& canvas) const;

  View view_;
  std::optional<Marker> marker_;
  std::vector<LonLat> points_;
  bool underlay_ = false;
};

}  // namespace miralto::map
