// The page's map: the map model drawn through a canvas that records its calls as numbers, for the
// page's script to replay on its own canvas in one go; the batch's points drawn into a raster, so
// that a million of them are one image; the tiles a user's tile server gives under the land.
#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "map/canvas.h"
#include "map/map_model.h"

namespace miralto::web {

// The calls of one drawing, as a list of numbers (an operation, then its arguments) and the texts
// they name: the page's script replays them on its canvas, a crossing from the module to the
// script per drawing rather than per call.
class PageCanvas : public map::Canvas {
 public:
  enum Op { kClip = 0, kFill = 1, kStroke = 2, kCircle = 3, kText = 4 };

  void Clear();
  const std::vector<double>& numbers() const { return numbers_; }
  const std::vector<std::string>& texts() const { return texts_; }

  void Clip(const map::Rect& rect) override;
  void FillPolygon(std::span<const map::Point> points, std::span<const std::size_t> ring_ends,
                   map::Colour fill) override;
  void StrokePolyline(std::span<const map::Point> points, double width,
                      map::Colour colour) override;
  void Circle(map::Point centre, double radius, map::Colour fill, double stroke_width,
              map::Colour stroke) override;
  void Text(map::Point at, std::string_view text, double size, map::Anchor anchor,
            map::Colour colour) override;

 private:
  void Put(map::Colour colour);
  std::vector<double> numbers_;
  std::vector<std::string> texts_;
};

class PageMap {
 public:
  PageMap(double width, double height, double pixel_ratio);

  void Resize(double width, double height, double pixel_ratio);
  void Pan(double dx, double dy) { model_.view().Pan(dx, dy); }
  void ZoomAbout(double x, double y, double steps) { model_.view().ZoomAbout({x, y}, steps); }
  // A wheel's turn (DOM's deltaY and deltaMode) at a pixel: a notch of a mouse is half a step.
  void Wheel(double x, double y, double delta_y, int delta_mode);
  // A key's name as the browser gives it ("+", "ArrowLeft"); false for a key the map takes not.
  bool Key(const std::string& key);
  // {lon, lat} at a pixel of the view.
  emscripten::val Position(double x, double y) const;
  double zoom() const { return model_.view().zoom(); }

  // The window's position, in tenths of arc-second: the marker and its code's cell, the map
  // centred on it when it is off the view; with `centre`, centred at a street's scale.
  void Follow(double lon_tenths, double lat_tenths, bool centre);
  // The device's location and its accuracy in metres, drawn as a circle.
  void SetLocation(double lon, double lat, double metres);
  // A batch's positions as longitude, latitude pairs: kept, and the view fitted to them.
  void SetPoints(emscripten::val pairs);
  double point_count() const { return static_cast<double>(world_points_.size()); }

  // Draws the picture: {numbers: a Float64Array over the module's memory, texts: [...]}, valid
  // until the next call into the module.
  emscripten::val Draw();
  // The points' raster, device pixels wide and high, RGBA (a Uint8Array over the module's memory,
  // valid until the next call), with the box they cover ({width, height, pixels, left, top, right,
  // bottom}), or null when none shows.
  emscripten::val PointsRaster();
  // The tiles that cover the view: [{z, x, y, left, top, size}], in view pixels; with a tile layer
  // the sea and land are drawn see-through over them.
  emscripten::val Tiles() const;
  void SetUnderlay(bool tiles) { model_.SetUnderlay(tiles); }

 private:
  map::MapModel model_;
  PageCanvas canvas_;
  struct Location {
    map::LonLat position;
    double metres;
  };
  std::optional<Location> location_;
  std::vector<map::Point> world_points_;  // on the plane at zoom 0, projected once
  std::vector<std::uint32_t> raster_;
};

// The map panel's texts in the language of `tag`: {key: text}, the Chinese from the windows'
// translation file.
emscripten::val MapTexts(const std::string& tag);

}  // namespace miralto::web
