// The view on Web Mercator: pixels and positions both ways, the moves a user makes and their
// limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "map/view.h"

namespace miralto::map {
namespace {

std::vector<LonLat> ReachEdges() {
  const Bounds r = Reach();
  return {{r.west, r.south},
          {r.west, r.north},
          {r.east, r.south},
          {r.east, r.north},
          {(r.west + r.east) / 2, (r.south + r.north) / 2}};
}

TEST(View, PixelToPositionAndBackWithinHalfAPixelAtEveryZoom) {
  for (double zoom = View::kMinZoom; zoom <= View::kMaxZoom; zoom += 0.5) {
    for (const LonLat& centre : ReachEdges()) {
      View view(640, 480, 2);
      view.SetZoom(zoom);
      view.SetCentre(centre);
      for (const Point pixel :
           {Point{0, 0}, Point{639.5, 479.5}, Point{320, 240}, Point{17.25, 401.75}}) {
        const Point back = view.ToPixel(view.ToPosition(pixel));
        EXPECT_NEAR(back.x, pixel.x, 0.5)
            << "zoom " << zoom << " at " << centre.lon << "," << centre.lat;
        EXPECT_NEAR(back.y, pixel.y, 0.5)
            << "zoom " << zoom << " at " << centre.lon << "," << centre.lat;
      }
      // The centre is where the view says it looks.
      const Point middle = view.ToPixel(view.centre());
      EXPECT_NEAR(middle.x, 320, 0.5);
      EXPECT_NEAR(middle.y, 240, 0.5);
    }
  }
}

TEST(View, ProjectsAsWebMercator) {
  // The world's corners and its middle on the 256-pixel plane, and a latitude whose y is known.
  const struct {
    LonLat position;
    Point world;
  } cases[] = {{{-180, 85.0511287798066}, {0, 0}},
               {{180, -85.0511287798066}, {256, 256}},
               {{0, 0}, {128, 128}},
               {{90, 66.51326044311186}, {192, 64}}};
  for (const auto& c : cases) {
    const Point world = WorldPoint(c.position);
    EXPECT_NEAR(world.x, c.world.x, 1e-9);
    EXPECT_NEAR(world.y, c.world.y, 1e-9);
    const LonLat back = WorldPosition(c.world);
    EXPECT_NEAR(back.lon, c.position.lon, 1e-9);
    EXPECT_NEAR(back.lat, c.position.lat, 1e-9);
  }
}

// A tile server's tiles: each tile's north-west corner, by the tile servers' own formula, lies at
// the tile's place in the view, and the tiles cover the view (where the world fills it), at zooms
// between and on whole numbers and at the reach's edges.
TEST(View, TilesLieWhereTheirServersPutThemAndCoverTheView) {
  const double pi = std::acos(-1.0);
  for (const double zoom : {View::kMinZoom, 4.0, 6.4, 9.6, 15.0}) {
    for (const LonLat& centre : ReachEdges()) {
      View view(640, 480);
      view.SetZoom(zoom);
      view.SetCentre(centre);
      const std::vector<Tile> tiles = VisibleTiles(view, 19);
      ASSERT_FALSE(tiles.empty());
      double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
      for (const Tile& t : tiles) {
        EXPECT_EQ(t.z, static_cast<int>(std::lround(zoom)));
        const double n = std::ldexp(1.0, t.z);
        const LonLat corner{
            static_cast<double>(t.x) / n * 360 - 180,
            std::atan(std::sinh(pi * (1 - 2 * static_cast<double>(t.y) / n))) * 180 / pi};
        const Point at = view.ToPixel(corner);
        EXPECT_NEAR(at.x, t.left, 0.5) << zoom << " " << t.x;
        EXPECT_NEAR(at.y, t.top, 0.5) << zoom << " " << t.y;
        left = std::min(left, t.left);
        top = std::min(top, t.top);
        right = std::max(right, t.left + t.size);
        bottom = std::max(bottom, t.top + t.size);
      }
      // The view, or as much of it as the world fills where its edge shows at a small zoom.
      const Point world_nw = view.ToPixel({-180, 85.0511287798066});
      const Point world_se = view.ToPixel({180, -85.0511287798066});
      EXPECT_LE(left, std::max(0.0, world_nw.x) + 0.5);
      EXPECT_LE(top, std::max(0.0, world_nw.y) + 0.5);
      EXPECT_GE(right, std::min(640.0, world_se.x) - 0.5);
      EXPECT_GE(bottom, std::min(480.0, world_se.y) - 0.5);
      EXPECT_EQ(tiles.size(), static_cast<std::size_t>((tiles.back().x - tiles.front().x + 1) *
                                                       (tiles.back().y - tiles.front().y + 1)));
    }
  }
}

TEST(View, ZoomAboutAPointKeepsThatPointUnderIt) {
  const Point pixels[] = {{100, 80}, {600, 20}, {320, 240}, {5, 470}};
  for (const double steps : {1.0, -1.0, 0.25, 3.0, -2.5}) {
    for (const Point pixel : pixels) {
      View view(640, 480);
      view.SetZoom(8);
      view.SetCentre({113.288959, 23.236255});
      const LonLat held = view.ToPosition(pixel);
      view.ZoomAbout(pixel, steps);
      EXPECT_DOUBLE_EQ(view.zoom(), 8 + steps);
      const Point now = view.ToPixel(held);
      EXPECT_NEAR(now.x, pixel.x, 1e-6) << steps;
      EXPECT_NEAR(now.y, pixel.y, 1e-6) << steps;
    }
  }
}

// Every window turns its wheel's notches into zoom here: half a step a notch, two at most.
TEST(View, AWheelZoomsHalfAStepANotchAndTwoStepsAtMostAboutThePointer) {
  const struct {
    double notches, steps;
  } cases[] = {{1, 0.5}, {-1, -0.5}, {0.25, 0.125}, {4, 2}, {-9, -2}};
  for (const auto& c : cases) {
    View view(640, 480);
    view.SetZoom(8);
    view.SetCentre({113.288959, 23.236255});
    const Point pixel{100, 80};
    const LonLat held = view.ToPosition(pixel);
    view.Wheel(pixel, c.notches);
    EXPECT_DOUBLE_EQ(view.zoom(), 8 + c.steps) << c.notches;
    EXPECT_NEAR(view.ToPixel(held).x, pixel.x, 1e-6) << c.notches;
    EXPECT_NEAR(view.ToPixel(held).y, pixel.y, 1e-6) << c.notches;
  }
}

TEST(View, DragAndKeysMoveTheMapAndStayWithinTheReachAndMargin) {
  View view(400, 300);
  view.SetZoom(10);
  view.SetCentre({113, 23});
  const LonLat start = view.centre();
  // The map follows the pointer: what was under (100, 100) is under (150, 120) after the drag.
  const LonLat under = view.ToPosition({100, 100});
  view.Pan(50, 20);
  EXPECT_NEAR(view.ToPixel(under).x, 150, 1e-6);
  EXPECT_NEAR(view.ToPixel(under).y, 120, 1e-6);

  view.SetCentre(start);
  const struct {
    MapKey key;
    double dlon, dlat, dzoom;  // signs
  } keys[] = {{MapKey::kLeft, -1, 0, 0}, {MapKey::kRight, 1, 0, 0},  {MapKey::kUp, 0, 1, 0},
              {MapKey::kDown, 0, -1, 0}, {MapKey::kZoomIn, 0, 0, 1}, {MapKey::kZoomOut, 0, 0, -1}};
  for (const auto& k : keys) {
    view.SetZoom(10);
    view.SetCentre(start);
    view.Key(k.key);
    const auto sign = [](double v) { return std::abs(v) < 1e-12 ? 0.0 : v > 0 ? 1.0 : -1.0; };
    EXPECT_EQ(sign(view.centre().lon - start.lon), k.dlon);
    EXPECT_EQ(sign(view.centre().lat - start.lat), k.dlat);
    EXPECT_EQ(view.zoom() - 10, k.dzoom);
  }

  // However far the drag, the centre stays within the reach plus the margin; zoom within limits.
  const Bounds reach = Reach();
  for (const Point drag : {Point{1e7, 1e7}, Point{-1e7, -1e7}}) {
    view.Pan(drag.x, drag.y);
    EXPECT_GE(view.centre().lon, reach.west - kReachMargin - 1e-9);
    EXPECT_LE(view.centre().lon, reach.east + kReachMargin + 1e-9);
    EXPECT_GE(view.centre().lat, reach.south - kReachMargin - 1e-9);
    EXPECT_LE(view.centre().lat, reach.north + kReachMargin + 1e-9);
  }
  // The last drag took the map up and left as far as it goes: the south-east corner.
  EXPECT_NEAR(view.centre().lon, reach.east + kReachMargin, 1e-9);
  EXPECT_NEAR(view.centre().lat, reach.south - kReachMargin, 1e-9);
  view.ZoomAbout({0, 0}, 100);
  EXPECT_EQ(view.zoom(), View::kMaxZoom);
  view.ZoomAbout({0, 0}, -100);
  EXPECT_EQ(view.zoom(), View::kMinZoom);
}

TEST(View, TheReachComesFromTheCore) {
  // 70° to 142° 07' 13.5", 5° to 77° 07' 13.5".
  const Bounds reach = Reach();
  EXPECT_DOUBLE_EQ(reach.west, 70);
  EXPECT_DOUBLE_EQ(reach.south, 5);
  EXPECT_DOUBLE_EQ(reach.east, 142 + 7 / 60.0 + 13.5 / 3600);
  EXPECT_DOUBLE_EQ(reach.north, 77 + 7 / 60.0 + 13.5 / 3600);
}

TEST(View, FitShowsEveryPositionInsideThePadding) {
  const std::vector<std::vector<LonLat>> sets = {
      {{113.288959, 23.236255}, {116.4, 39.9}, {121.47, 31.23}},
      {{87.6, 43.8}, {126.6, 45.7}, {110.3, 20.0}},
      {{113.2, 23.1}, {113.3, 23.15}},
  };
  for (const auto& positions : sets) {
    View view(500, 300);
    view.Fit(positions, 20);
    double least_room = 1e9;
    for (const LonLat& p : positions) {
      const Point at = view.ToPixel(p);
      EXPECT_GE(at.x, 20 - 1e-6);
      EXPECT_LE(at.x, 480 + 1e-6);
      EXPECT_GE(at.y, 20 - 1e-6);
      EXPECT_LE(at.y, 280 + 1e-6);
      least_room = std::min({least_room, at.x - 20, 480 - at.x, at.y - 20, 280 - at.y});
    }
    // As large as it fits: the set touches the padding on some side.
    EXPECT_NEAR(least_room, 0, 1e-6);
  }
  View view(500, 300);
  const LonLat one[] = {{100.5, 13.75}};
  view.Fit(one);
  EXPECT_NEAR(view.ToPixel(one[0]).x, 250, 1e-6);
  EXPECT_NEAR(view.ToPixel(one[0]).y, 150, 1e-6);
}

TEST(View, PositionsFitAtAStreetsScaleAtMostAndABoxAsLargeAsItFits) {
  // Two positions a few metres apart stop at zoom 15; the same box as an extent fills the view.
  const LonLat close[] = {{113.28, 23.23}, {113.2801, 23.2301}};
  View view(500, 300);
  view.Fit(close, 0);
  EXPECT_DOUBLE_EQ(view.zoom(), 15);
  view.FitBounds({113.28, 23.23, 113.2801, 23.2301}, 0);
  EXPECT_GT(view.zoom(), 19);
  const Point low = view.ToPixel(close[0]), high = view.ToPixel(close[1]);
  const double width = high.x - low.x, height = low.y - high.y;
  EXPECT_LE(width, 500 + 1e-6);
  EXPECT_LE(height, 300 + 1e-6);
  EXPECT_NEAR(std::max(width / 500, height / 300), 1, 1e-9);
}

}  // namespace
}  // namespace miralto::map
