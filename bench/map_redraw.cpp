// The map's full redraw, as a drag asks for one each frame: the model's own work through a canvas
// that draws nothing, beside the recording canvas (the tests') and the SVG canvas (miralto-cli's),
// at several zooms over the densest coast of the reach, with and without a batch of points.
// Build: cmake --build BUILD --target map_redraw_bench; run: BUILD/map/map_redraw_bench [FRAMES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "map/map_model.h"
#include "map/recording_canvas.h"
#include "map/svg_canvas.h"

namespace {

using namespace miralto::map;

// Takes every call and keeps nothing: what is left is the model's own work.
class NullCanvas : public Canvas {
 public:
  void Clip(const Rect&) override {}
  void FillPolygon(std::span<const Point> points, std::span<const std::size_t>, Colour) override {
    sink_ += points.size();
  }
  void StrokePolyline(std::span<const Point> points, double, Colour) override {
    sink_ += points.size();
  }
  void Circle(Point, double, Colour, double, Colour) override { ++sink_; }
  void Text(Point, std::string_view text, double, Anchor, Colour) override { sink_ += text.size(); }
  std::size_t sink_ = 0;
};

struct Figures {
  double median_ms, worst_ms;
};

template <typename MakeCanvas>
Figures Run(MapModel& model, int frames, MakeCanvas make) {
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    model.view().Pan(i % 40 < 20 ? 7 : -7, 3 * (i % 2 == 0 ? 1 : -1));
    const auto start = std::chrono::steady_clock::now();
    auto canvas = make();
    model.Draw(*canvas);
    const auto stop = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  std::vector<LonLat> batch;
  for (int i = 0; i < 10000; ++i) {
    batch.push_back({112.5 + (i % 100) * 0.02, 22.0 + (i / 100) * 0.02});
  }
  std::printf("%-6s %-7s %-10s %12s %12s\n", "zoom", "points", "canvas", "median ms", "worst ms");
  for (const double zoom : {4.0, 7.0, 10.0, 13.0}) {
    for (const bool points : {false, true}) {
      MapModel model(1024, 768);
      model.view().SetZoom(zoom);
      model.view().SetCentre({113.5, 22.5});
      if (points) model.SetPoints(batch);
      const auto report = [&](const char* name, Figures f) {
        std::printf("%-6g %-7d %-10s %12.3f %12.3f\n", zoom, points ? 10000 : 0, name, f.median_ms,
                    f.worst_ms);
      };
      report("null", Run(model, frames, [] { return std::make_unique<NullCanvas>(); }));
      report("recording", Run(model, frames, [] { return std::make_unique<RecordingCanvas>(); }));
      report("svg", Run(model, frames, [] { return std::make_unique<SvgCanvas>(1024, 768); }));
    }
  }
}
