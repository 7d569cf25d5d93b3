// The map's view on Web Mercator: where it looks (centre, zoom), how large it is, and the moves a
// user makes on it (drag, wheel, keys, fitting a set of positions), kept within the code's reach
// plus a margin.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "map/canvas.h"

namespace miralto::map {

struct LonLat {
  double lon = 0;
  double lat = 0;
  bool operator==(const LonLat&) const = default;
};

// The Web Mercator plane at zoom 0: 256 pixels round the world, x east from 180° W, y south from
// about 85° N.
inline constexpr double kWorldSize = 256;
Point WorldPoint(LonLat position);
LonLat WorldPosition(Point world);

// A box of longitudes and latitudes, in degrees.
struct Bounds {
  double west = 0, south = 0, east = 0, north = 0;
};
// The positions the code names, from the core's constants.
Bounds Reach();
// How far beyond the reach the centre may go, and the basemap reaches, in degrees.
inline constexpr double kReachMargin = 2;

enum class MapKey { kZoomIn, kZoomOut, kLeft, kRight, kUp, kDown };
// A press and release whose moves add up to fewer view pixels than this is a click, not a drag.
inline constexpr double kClickSlack = 4;

class View {
 public:
  static constexpr double kMinZoom = 2;
  static constexpr double kMaxZoom = 22;

  // The reach's centre at a zoom that shows it whole, in a view of `width` by `height` pixels.
  View(double width, double height, double pixel_ratio = 1);

  LonLat centre() const { return centre_; }
  double zoom() const { return zoom_; }
  double width() const { return width_; }
  double height() const { return height_; }
  // Device pixels per view pixel: a view draws in view pixels, its canvas scaled by this.
  double pixel_ratio() const { return pixel_ratio_; }

  void SetCentre(LonLat centre);
  void SetZoom(double zoom);
  void Resize(double width, double height, double pixel_ratio);

  Point ToPixel(LonLat position) const;
  LonLat ToPosition(Point pixel) const;
  // View pixels per world pixel at zoom 0.
  double Scale() const;

  // A drag by (dx, dy) pixels: the map moves with the pointer.
  void Pan(double dx, double dy);
  // Zooms by `steps` (1 doubles the scale), the position under `pixel` staying there.
  void ZoomAbout(Point pixel, double steps);
  // A wheel turned by `notches` at `pixel`, more than 0 away from the user (zooming in): half a
  // step a notch, at most two steps at once, so that a fast spin does not fly past the place.
  void Wheel(Point pixel, double notches);
  void Key(MapKey key);
  // Shows every one of `positions`, `padding` pixels inside the edges, at a street's scale at
  // most (a single position, or a few close together). Nothing happens for none.
  void Fit(std::span<const LonLat> positions, double padding = 24);
  // Shows the box as large as it fits, `padding` pixels inside the edges, at `max_zoom` at most.
  void FitBounds(const Bounds& bounds, double padding = 24, double max_zoom = kMaxZoom);

 private:
  void Limit();

  LonLat centre_;
  double zoom_ = kMinZoom;
  double width_, height_, pixel_ratio_;
};

// A tile of a tile server (256-pixel Web Mercator tiles, as OpenStreetMap's: zoom z, column x from
// the antimeridian, row y from the north) and where it lies in the view, in pixels.
struct Tile {
  int z;
  std::int64_t x, y;
  double left, top, size;
};

// The tiles that cover `view`, of the tile zoom nearest the view's (0 to `max_zoom`), each scaled
// to the view's zoom.
std::vector<Tile> VisibleTiles(const View& view, int max_zoom);

}  // namespace miralto::map
