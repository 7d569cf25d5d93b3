// The map's layers: the code's grid where the code's digits change, the graticule's labels, the
// scale bar, and the drawing of a small view call by call against the golden list that every
// view's canvas is compared with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/position_code.h"
#include "map/basemap.h"
#include "map/map_model.h"
#include "map/recording_canvas.h"

namespace miralto::map {
namespace {

TEST(Grid, LevelsAreTheCellsOfTheGroupsDigits) {
  const std::vector<GridLevel> levels = GridLevels();
  ASSERT_EQ(levels.size(), 4u);
  const Long sides[] = {39304, 1156, 34, 1};  // 34^3 ... 34^0 tenths of arc-second
  for (std::size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(levels[i].digits, static_cast<int>(i) + 1);
    EXPECT_EQ(levels[i].tenths, sides[i]);
  }
}

// The digits of a group that a level fixes: the group is written least significant first.
std::string Leading(const std::string& code, bool latitude, int digits) {
  const std::size_t group = latitude ? 5 : 1;
  return code.substr(0, 1) + code.substr(group + 4 - digits, digits);
}

TEST(Grid, LinesLieWhereTheCodesDigitsChange) {
  // At each line the level's digits (or the zone) change between a tenth below and the line; from
  // one line to the tenth before the next they stay.
  for (const GridLevel& level : GridLevels()) {
    if (level.tenths == 1) continue;  // every tenth is a line: nothing lies between
    for (const bool latitude : {false, true}) {
      // Across the zone line, and somewhere in the west and south zones.
      const std::int64_t starts[] = {latitude ? 38 * 36000 : 103 * 36000,
                                     latitude ? 20 * 36000 : 90 * 36000};
      for (const std::int64_t from : starts) {
        const std::int64_t to = from + 3 * 36000;
        const std::vector<std::int64_t> lines = GridLines(level.tenths, latitude, from, to);
        ASSERT_GE(lines.size(), 2u);
        const auto code = [&](std::int64_t t) {
          const Long fixed = latitude ? 110 * 36000 : 30 * 36000;
          return latitude ? TenthsToCode(fixed, static_cast<Long>(t), {})
                          : TenthsToCode(static_cast<Long>(t), fixed, {});
        };
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
          const std::int64_t line = lines[i];
          // A zone line belongs to the lower zone: its cell starts a tenth above it.
          const std::int64_t first =
              line == (latitude ? kZoneLineLat : kZoneLineLon) ? line + 1 : line;
          EXPECT_NE(Leading(code(first - 1), latitude, level.digits),
                    Leading(code(first), latitude, level.digits))
              << "line " << line << " of level " << level.digits;
          EXPECT_EQ(Leading(code(first), latitude, level.digits),
                    Leading(code(lines[i + 1] - 1), latitude, level.digits))
              << "between " << line << " and " << lines[i + 1];
        }
      }
    }
  }
}

TEST(Grid, KnownLines) {
  // The first level's lines near the zone line of longitude: from 70° in steps of 39304 tenths up
  // to 105°, then from 105°.
  const std::vector<std::int64_t> expected = {70 * 36000 + 32 * 39304, 105 * 36000,
                                              105 * 36000 + 39304, 105 * 36000 + 2 * 39304};
  EXPECT_EQ(GridLines(39304, false, 104 * 36000, 107 * 36000 + 7000), expected);
  // Latitude lines from 5° and from 40°.
  EXPECT_EQ(GridLines(1156, true, 40 * 36000 - 1200, 40 * 36000 + 1200),
            (std::vector<std::int64_t>{5 * 36000 + 1089 * 1156, 40 * 36000, 40 * 36000 + 1156}));
  // Nothing beyond the reach.
  EXPECT_TRUE(GridLines(34, false, 143 * 36000, 144 * 36000).empty());
}

TEST(Grid, DrawnLevelsFollowTheZoom) {
  // A level's lines are drawn once its cells are at least 16 pixels wide: the strokes of each
  // level's colour, at the zones' crossing, where every level has a line.
  const struct {
    double zoom;
    int levels;  // how many levels show
  } cases[] = {{4, 0}, {5, 1}, {10, 2}, {15, 3}, {21, 4}};
  for (const auto& c : cases) {
    MapModel model(300, 200);
    model.view().SetZoom(c.zoom);
    model.view().SetCentre({105, 40});
    RecordingCanvas canvas;
    model.Draw(canvas);
    for (int digits = 1; digits <= 4; ++digits) {
      std::string colour;
      AppendColour(colour, {192, 57, 43, static_cast<std::uint8_t>(160 >> (digits - 1))});
      const bool drawn = canvas.text().find("stroke 1 " + colour + ":") != std::string::npos;
      EXPECT_EQ(drawn, digits <= c.levels) << "zoom " << c.zoom << " level " << digits;
    }
  }
}

TEST(Labels, DegreesAndScaleBar) {
  EXPECT_EQ(DegreeLabel(113.5, false), "113.5\u00b0E");
  EXPECT_EQ(DegreeLabel(0.1 * 3, true), "0.3\u00b0N");
  EXPECT_EQ(DegreeLabel(-20, true), "20\u00b0S");
  const struct {
    double metres_per_pixel, metres;
    const char* label;
  } cases[] = {{1, 100, "100 m"},
               {4.9, 200, "200 m"},
               {30, 2000, "2 km"},
               {0.07, 5, "5 m"},
               {600, 50000, "50 km"}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ScaleBarMetres(c.metres_per_pixel), c.metres);
    EXPECT_EQ(ScaleBarLabel(c.metres), c.label);
  }
  EXPECT_DOUBLE_EQ(GraticuleStep(2.5), 40);  // the whole world in 900 pixels
  EXPECT_DOUBLE_EQ(GraticuleStep(5), 20);
  EXPECT_DOUBLE_EQ(GraticuleStep(10), 10);
  EXPECT_DOUBLE_EQ(GraticuleStep(40), 2);
  EXPECT_DOUBLE_EQ(GraticuleStep(800), 0.1);
}

// Whether `position` is on land in `level`: the rings by the even-odd rule.
bool OnLand(const LandLevel& level, LonLat position) {
  const Point p = WorldPoint(position);
  bool inside = false;
  for (const LandRing& ring : level.rings) {
    for (std::size_t i = ring.begin, j = ring.end - 1; i < ring.end; j = i++) {
      const Point a = level.points[i], b = level.points[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
        inside = !inside;
      }
    }
  }
  return inside;
}

TEST(Basemap, LandAndSeaWhereTheyAre) {
  EXPECT_TRUE(BasemapFitsReach());
  const struct {
    LonLat position;
    bool land;
  } cases[] = {{{114.3, 30.6}, true},   // Wuhan
               {{116.4, 39.9}, true},   // Beijing
               {{77.2, 28.6}, true},    // Delhi
               {{139.7, 35.7}, true},   // Tokyo
               {{115, 15}, false},      // the South China Sea
               {{88, 15}, false},       // the Bay of Bengal
               {{123.5, 38.5}, false},  // the Yellow Sea
               {{109.8, 19.2}, true},   // Hainan
               {{135, 40}, false}};     // the Sea of Japan
  for (const auto& c : cases) {
    EXPECT_EQ(OnLand(CoarseLand(), c.position), c.land) << c.position.lon << "," << c.position.lat;
    EXPECT_EQ(OnLand(FineLand(), c.position), c.land) << c.position.lon << "," << c.position.lat;
  }
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(MapModel, DrawsASmallViewAsTheGoldenListSays) {
  // The Pearl River's mouth: land, coast, graticule, the first two grid levels, the marker and
  // its code's cell too small to show, the scale bar and a batch of three.
  MapModel model(240, 160);
  model.view().SetZoom(9.5);
  model.view().SetCentre({113.5, 22.5});
  model.SetMarker({113.288959, 23.236255}, CodeToTenths("8i4k7zwpg", {}));
  model.SetPoints({{113.4, 22.4}, {113.6, 22.55}, {130, 40}});
  RecordingCanvas canvas;
  model.Draw(canvas);
  const std::string golden = MIRALTO_MAP_GOLDEN_DIR "/small_view.txt";
  if (const char* update = std::getenv("MIRALTO_UPDATE_GOLDEN"); update && *update == '1') {
    std::ofstream(golden, std::ios::binary) << canvas.text();
  }
  EXPECT_EQ(canvas.text(), ReadFile(golden));
}

TEST(MapModel, KeepsTheLandsDetailForTheDevicesPixels) {
  // A screen of twice the pixels gets the coast's points that are half a pixel of the view apart.
  std::size_t points[2] = {};
  for (const int ratio : {1, 2}) {
    MapModel model(400, 300, ratio);
    model.view().SetZoom(5.5);
    model.view().SetCentre({120, 30});
    RecordingCanvas canvas;
    model.Draw(canvas);
    const std::string& text = canvas.text();
    const std::size_t land = text.find("fill #f1ecde");
    ASSERT_NE(land, std::string::npos);
    const std::string line = text.substr(land, text.find('\n', land) - land);
    points[ratio - 1] = static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
  }
  EXPECT_GT(points[1], points[0] * 11 / 10) << points[0] << " and " << points[1];
}

TEST(MapModel, DrawsTheCoastOneDevicePixelWide) {
  const struct {
    double ratio;
    std::string_view width;
  } cases[] = {{1, "1"}, {2, "0.5"}, {1.25, "0.8"}};
  for (const auto& c : cases) {
    MapModel model(400, 300, c.ratio);
    model.view().SetZoom(5.5);
    model.view().SetCentre({120, 30});
    RecordingCanvas canvas;
    model.Draw(canvas);
    const std::string coast = "stroke " + std::string(c.width) + " #5c8099:";
    EXPECT_NE(canvas.text().find(coast), std::string::npos) << c.ratio << ": no " << coast;
  }
}

TEST(MapModel, MarksTheCodesCellOnceItIsLargeEnough) {
  MapModel model(200, 200);
  const Tenths cell = CodeToTenths("8i4k7zwpg", {});
  const LonLat centre{cell.lon / 36000.0, cell.lat / 36000.0};
  model.SetMarker(centre, cell);
  model.view().SetCentre(centre);
  const struct {
    double zoom;
    bool shown;
  } cases[] = {{16, false}, {18, true}, {22, true}};
  for (const auto& c : cases) {
    model.view().SetZoom(c.zoom);
    RecordingCanvas canvas;
    model.Draw(canvas);
    const bool shown = canvas.text().find("fill #dc28283c") != std::string::npos;
    EXPECT_EQ(shown, c.shown) << c.zoom;
  }
  // At zoom 22 a tenth of an arc-second is about 82 pixels wide, centred on the code's position.
  model.view().SetZoom(22);
  RecordingCanvas canvas;
  model.Draw(canvas);
  const double side = std::exp2(22) * 256 / 360 / 36000;
  std::string expected = "fill #dc28283c: ";
  AppendPixels(expected, 100 - side / 2);
  EXPECT_NE(canvas.text().find(expected), std::string::npos) << canvas.text();
}

TEST(MapModel, FollowsAPositionAndCentresOnItOnlyOffTheView) {
  MapModel model(240, 160);
  model.view().SetZoom(9.5);
  model.view().SetCentre({113.5, 22.5});
  const struct {
    Tenths position;
    bool centred;
  } cases[] = {
      {{113 * 36000 + 16200, 22 * 36000 + 16200}, false},  // 113.45°E 22.45°N, in the view
      {{120 * 36000, 30 * 36000}, true},                   // far off it
  };
  for (const auto& c : cases) {
    const LonLat before = model.view().centre();
    model.Follow(c.position);
    const LonLat at{c.position.lon / 36000.0, c.position.lat / 36000.0};
    const LonLat centre = model.view().centre();
    EXPECT_NEAR(centre.lon, c.centred ? at.lon : before.lon, 1e-9);
    EXPECT_NEAR(centre.lat, c.centred ? at.lat : before.lat, 1e-9);
    RecordingCanvas canvas;
    model.Draw(canvas);
    const Point pixel = model.view().ToPixel(at);
    std::string marker = "circle ";
    AppendPixels(marker, pixel.x);
    marker += ",";
    AppendPixels(marker, pixel.y);
    marker += " 5 #dc2828";
    EXPECT_NE(canvas.text().find(marker), std::string::npos) << marker;
  }
}

}  // namespace
}  // namespace miralto::map
