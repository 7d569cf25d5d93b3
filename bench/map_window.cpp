// The Qt map window: a redraw during a drag at 1280x800 (the map model drawn through the painter
// canvas into the window's backing store, and shown), beside what the same frame costs the model
// alone (a canvas that draws nothing) and a bare window of the same size repainted with one colour
// (what any frame costs Qt and the display); and the time from F2 in the main window to the map
// window's first frame, a fresh main window each round.
// Build: cmake --build BUILD --target map_window_bench; run under an X server
// (bench/map_window.sh): BUILD/ui/map_window_bench [FRAMES] [ROUNDS]
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "ui/font_setup.h"
#include "ui/main_window.h"
#include "ui/map_window.h"

namespace {

using miralto::ui::MainWindow;
using miralto::ui::MapWindow;
namespace map = miralto::map;

class NullCanvas : public map::Canvas {
 public:
  void Clip(const map::Rect&) override {}
  void FillPolygon(std::span<const map::Point> points, std::span<const std::size_t>,
                   map::Colour) override {
    sink_ += points.size();
  }
  void StrokePolyline(std::span<const map::Point> points, double, map::Colour) override {
    sink_ += points.size();
  }
  void Circle(map::Point, double, map::Colour, double, map::Colour) override { ++sink_; }
  void Text(map::Point, std::string_view text, double, map::Anchor, map::Colour) override {
    sink_ += text.size();
  }
  std::size_t sink_ = 0;
};

// A window that paints one colour: the frame's cost outside the map.
class BareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(170, 205, 226)); }
};

struct Figures {
  double median_ms, worst_ms;
};

Figures Summary(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Each frame: a step of a drag, then `frame`, timed.
Figures Frames(map::View& view, int frames, const std::function<void()>& frame) {
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    view.Pan(i % 40 < 20 ? 7 : -7, 3 * (i % 2 == 0 ? 1 : -1));
    const auto start = std::chrono::steady_clock::now();
    frame();
    times.push_back(Ms(std::chrono::steady_clock::now() - start));
  }
  return Summary(times);
}

// Whether a map window has been handed a paint event since the watch began.
class PaintWatch : public QObject {
 public:
  PaintWatch() { qApp->installEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && qobject_cast<MapWindow*>(object) != nullptr) {
      painted = true;
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  miralto::ui::FontSetup fonts;
  QApplication app(argc, argv);
  fonts.Wait();
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  QTemporaryDir folder;
  const auto no_report = [](QWidget*, const QString&, const QString&) {};

  std::printf("device pixel ratio %.2g\n", app.devicePixelRatio());
  {
    MainWindow main(folder.path().toStdU16String(), no_report);
    main.show();
    main.showMap();
    MapWindow& window = *main.mapWindow();
    window.resize(1280, 800);
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    BareWindow bare;
    bare.resize(1280, 800);
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare)) return 1;
    std::printf("%-6s %-26s %12s %12s\n", "zoom", "frame", "median ms", "worst ms");
    for (const double zoom : {4.0, 7.0, 10.0, 13.0}) {
      map::View& view = window.model().view();
      view.SetZoom(zoom);
      view.SetCentre({113.5, 22.5});
      window.repaint();  // the land of this scale unpacked before the timing
      const auto report = [&](const char* name, Figures f) {
        std::printf("%-6g %-26s %12.3f %12.3f\n", zoom, name, f.median_ms, f.worst_ms);
      };
      report("map window repaint", Frames(view, frames, [&] { window.repaint(); }));
      report("model alone (null canvas)", Frames(view, frames, [&] {
               NullCanvas canvas;
               window.model().Draw(canvas);
             }));
      report("bare window repaint", Frames(view, frames, [&] { bare.repaint(); }));
    }
  }

  // F2 to the map window's first frame, in a main window shown and active.
  std::vector<double> opens;
  for (int round = 0; round < rounds; ++round) {
    MainWindow main(folder.path().toStdU16String(), no_report);
    main.show();
    main.activateWindow();
    if (!QTest::qWaitForWindowActive(&main)) return 1;
    PaintWatch watch;
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClick(&main, Qt::Key_F2);
    MapWindow* window = main.mapWindow();
    if (window == nullptr) return 1;
    while (!watch.painted || !window->windowHandle()->isExposed()) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    opens.push_back(Ms(std::chrono::steady_clock::now() - start));
  }
  const double first = opens.front();
  const Figures open = Summary(opens);
  std::printf(
      "F2 to the map's first frame: first %.1f ms, median %.1f ms, worst %.1f ms (%d rounds)\n",
      first, open.median_ms, open.worst_ms, rounds);
}
