// The map window on the offscreen platform: the drawing its painter receives against the map
// model's golden list, the mouse and keys as a user gives them, a click entered into the main
// window, the marker after the main window's buttons, F2 and the title in both languages, and the
// tile layer from a tile server the test runs on 127.0.0.1.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/position_code.h"
#include "map/recording_canvas.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/map_window.h"

using miralto::ui::MainWindow;
using miralto::ui::MapWindow;
namespace map = miralto::map;

namespace {

QString Pixels(double value) {
  std::string text;
  map::AppendPixels(text, value);
  return QString::fromStdString(text);
}

// The marker as the recording writes it: "circle X,Y 5 #dc2828".
QString MarkerAt(map::Point pixel) {
  return QStringLiteral("circle %1,%2 5 #dc2828").arg(Pixels(pixel.x), Pixels(pixel.y));
}

// A tile server on 127.0.0.1: every tile a magenta PNG, every path asked for kept.
class TileServer : public QObject {
 public:
  TileServer() {
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(QColor(255, 0, 255));
    QBuffer buffer(&png_);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto request = std::make_shared<QByteArray>();  // one per connection
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
          *request += socket->readAll();
          if (!request->contains("\r\n\r\n")) return;
          paths << QString::fromLatin1(request->split(' ').value(1));
          request->clear();
          socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                        QByteArray::number(png_.size()) + "\r\n\r\n" + png_);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  QString urlTemplate() const {
    return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(server_.serverPort());
  }
  QStringList paths;

 private:
  QTcpServer server_;
  QByteArray png_;
};

}  // namespace

class MapWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void paintsTheModelsGoldenList();
  void drawsInTheDevicesPixelsAndKeepsAPicture();
  void f2AndTheMenuEntryOpenOneMapThatKeepsItsPlace();
  void closingTheMainWindowEndsTheProgramWithTheMapOpen();
  void titleInTheUsersLanguage_data();
  void titleInTheUsersLanguage();
  void clickFillsTheMainWindowAndTheMarkerFollows();
  void dragWheelDoubleClickAndKeysMoveTheView();
  void markerFollowsTheMainWindowsButtons();
  void noTileServerNoRequest();
  void tilesComeFromTheServerInTheSettings();

 private:
  // The main window on the test's folder, its map open at `width` by `height`.
  MapWindow& OpenMap(int width = 400, int height = 300);
  QLineEdit* Box(const char* name) { return main_->findChild<QLineEdit*>(QLatin1String(name)); }
  // What the window draws next, as the recording canvas writes it.
  QString Drawing(MapWindow& map) {
    map::RecordingCanvas recording;
    map.setCanvasWitness(&recording);
    map.grab();
    map.setCanvasWitness(nullptr);
    return QString::fromStdString(recording.text());
  }

  QTemporaryDir settings_;
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<MainWindow> main_;
};

void MapWindowTest::initTestCase() {
  QVERIFY(settings_.isValid());
  // The user's settings stay untouched: the test's own go to a folder of its own.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
}

void MapWindowTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  QSettings(QStringLiteral("miralto"), QStringLiteral("miralto")).clear();
}

void MapWindowTest::cleanup() {
  main_.reset();
  dir_.reset();
  miralto::ui::InstallTranslations(*qApp, QLocale(QLocale::English));
}

MapWindow& MapWindowTest::OpenMap(int width, int height) {
  main_ = std::make_unique<MainWindow>(dir_->path().toStdU16String(),
                                       [](QWidget*, const QString&, const QString&) {});
  main_->show();
  main_->showMap();
  MapWindow* map = main_->mapWindow();
  map->resize(width, height);
  map->grab();  // drawn once at its size: the view has the window's size
  return *map;
}

void MapWindowTest::paintsTheModelsGoldenList() {
  // The view of the model's own test (tests/map), drawn by the window's painter. The list holds
  // the land's detail for one device pixel per view pixel.
  if (qApp->devicePixelRatio() != 1) QSKIP("the golden list is drawn at a device pixel ratio of 1");
  MapWindow& window = OpenMap(240, 160);
  map::MapModel& model = window.model();
  model.view().Resize(240, 160, 1);
  model.view().SetZoom(9.5);
  model.view().SetCentre({113.5, 22.5});
  model.SetMarker({113.288959, 23.236255}, miralto::CodeToTenths("8i4k7zwpg", {}));
  model.SetPoints({{113.4, 22.4}, {113.6, 22.55}, {130, 40}});
  map::RecordingCanvas recording;
  window.setCanvasWitness(&recording);
  const QImage picture = window.grab().toImage();
  window.setCanvasWitness(nullptr);
  QFile golden(QStringLiteral(MIRALTO_MAP_GOLDEN_DIR "/small_view.txt"));
  QVERIFY(golden.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromStdString(recording.text()), QString::fromUtf8(golden.readAll()));
  // And the painter drew them: a batch's point where the list puts it.
  const map::Point point = model.view().ToPixel({113.6, 22.55});
  const QColor drawn = picture.pixelColor(qRound(point.x), qRound(point.y));
  QCOMPARE(drawn, QColor(31, 111, 235));
}

// At the screen's device pixel ratio (the suite runs again at 1.5 and 2): a picture of the
// window's pixels, the view told the ratio, and a grid line on whole device pixels, sharp. The
// picture is kept in the working folder as map-window-RATIOx.png.
void MapWindowTest::drawsInTheDevicesPixelsAndKeepsAPicture() {
  MapWindow& window = OpenMap(640, 400);
  const qreal ratio = window.devicePixelRatioF();
  window.model().view().SetZoom(9);
  window.model().view().SetCentre({113.5, 22.6});
  Box("Text4")->setText(QStringLiteral("8i4k7zwpg"));
  QTest::mouseClick(main_->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
  const QImage picture = window.grab().toImage();
  QCOMPARE(window.model().view().pixel_ratio(), ratio);
  QCOMPARE(picture.size(), QSize(qRound(640 * ratio), qRound(400 * ratio)));
  QVERIFY(picture.save(QStringLiteral("map-window-%1x.png").arg(ratio)));
  // The code's zone line (reach colour, see-through) runs across the view along a latitude: on
  // a column of the picture its pixels are all of one colour, with no blurred edge beside them.
  const QString drawing = Drawing(window);
  const QRegularExpression zone_line(QStringLiteral("stroke 1 #c0392ba0: 0,([0-9.]+) 640,"));
  const QRegularExpressionMatch found = zone_line.match(drawing);
  if (!found.hasMatch()) QSKIP("no zone line in this view");
  const double y = found.captured(1).toDouble() * ratio;
  // A column far from every line across the view's width.
  std::vector<double> across{0, 640};
  const QRegularExpression vertical(QStringLiteral(": ([0-9.]+),400 \\1,0"));
  for (auto it = vertical.globalMatch(drawing); it.hasNext();) {
    across.push_back(it.next().captured(1).toDouble());
  }
  std::sort(across.begin(), across.end());
  double middle = 320, widest = 0;
  for (std::size_t i = 1; i < across.size(); ++i) {
    if (across[i] - across[i - 1] > widest) {
      widest = across[i] - across[i - 1];
      middle = (across[i] + across[i - 1]) / 2;
    }
  }
  const int column = qRound(middle * ratio);
  QColor line;
  int line_rows = 0, other_rows = 0;
  for (int row = qFloor(y - 2 * ratio); row <= qCeil(y + 2 * ratio); ++row) {
    const QColor c = picture.pixelColor(column, row);
    if (c.red() > c.blue() + 30) {
      if (line_rows++ == 0) line = c;
      QCOMPARE(c, line);
    } else {
      ++other_rows;
    }
  }
  QVERIFY2(line_rows >= 1 && line_rows <= qCeil(ratio), qPrintable(QString::number(line_rows)));
  QVERIFY(other_rows > 0);
}

void MapWindowTest::f2AndTheMenuEntryOpenOneMapThatKeepsItsPlace() {
  main_ = std::make_unique<MainWindow>(dir_->path().toStdU16String(),
                                       [](QWidget*, const QString&, const QString&) {});
  main_->show();
  main_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(main_.get()));
  const QRect main_place = main_->geometry();
  QVERIFY(main_->mapWindow() == nullptr);
  QTest::keyClick(main_.get(), Qt::Key_F2);
  QPointer<MapWindow> map = main_->mapWindow();
  QVERIFY(map != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(map.data()));
  QVERIFY(map->isWindow());
  const QRect place(map->x() + 30, map->y() + 20, 500, 320);
  map->setGeometry(place);
  QVERIFY(map->close());
  QVERIFY(map != nullptr);  // hidden, not deleted
  QVERIFY(!map->isVisible());
  QVERIFY(main_->isVisible());
  QCOMPARE(main_->geometry(), main_place);

  // The entry of the window's context menu is the same action, with F2 as its shortcut.
  auto* entry = main_->findChild<QAction*>(QStringLiteral("MapAction"));
  QVERIFY(entry != nullptr);
  QVERIFY(main_->actions().contains(entry));
  QCOMPARE(entry->text(), QStringLiteral("Map…"));
  QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F2));
  QCOMPARE(main_->contextMenuPolicy(), Qt::ActionsContextMenu);
  entry->trigger();
  QCOMPARE(main_->mapWindow(), map.data());
  QVERIFY(map->isVisible());
  QCOMPARE(map->geometry(), place);
}

// The map is the main window's: it closes with it, and the program ends as it did without a map.
void MapWindowTest::closingTheMainWindowEndsTheProgramWithTheMapOpen() {
  QPointer<MapWindow> map = &OpenMap();
  QVERIFY(QTest::qWaitForWindowExposed(map.data()));
  QTimer::singleShot(0, main_.get(), [this] { main_->close(); });
  // Were the open map to keep the program going, this ends the loop with 1.
  QTimer stuck;
  stuck.setSingleShot(true);
  connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  stuck.start(30000);
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(map.isNull() || !map->isVisible());
}

void MapWindowTest::titleInTheUsersLanguage_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("entry");
  QTest::newRow("English") << "en_US"
                           << "Miralto — Map"
                           << "Map…";
  QTest::newRow("Chinese") << "zh_CN"
                           << "Miralto — 地图"
                           << "地图…";
}

void MapWindowTest::titleInTheUsersLanguage() {
  QFETCH(QString, locale);
  QFETCH(QString, title);
  QFETCH(QString, entry);
  miralto::ui::InstallTranslations(*qApp, QLocale(locale));
  MapWindow& map = OpenMap();
  QCOMPARE(map.windowTitle(), title);
  QCOMPARE(main_->findChild<QAction*>(QStringLiteral("MapAction"))->text(), entry);
}

void MapWindowTest::clickFillsTheMainWindowAndTheMarkerFollows() {
  MapWindow& map = OpenMap(400, 300);
  map.model().view().SetZoom(16);
  map.model().view().SetCentre({113.288959, 23.236255});
  QTest::mouseClick(&map, Qt::LeftButton, {}, QPoint(200, 150));
  QCOMPARE(Box("Text1(0)")->text(), QStringLiteral("113.288959"));
  QCOMPARE(Box("Text1(1)")->text(), QStringLiteral("23.236255"));
  QCOMPARE(Box("Text4")->text(), QStringLiteral("8i4k7zwpg"));
  // The marker on the degree fields' position, within a tenth of an arc-second of the click.
  const miralto::Tenths at = *main_->fieldsPosition();
  const map::Point marker = map.model().view().ToPixel({at.lon / 36000.0, at.lat / 36000.0});
  QVERIFY(std::abs(marker.x - 200) < 2 && std::abs(marker.y - 150) < 2);
  QVERIFY(Drawing(map).contains(MarkerAt(marker)));
}

void MapWindowTest::dragWheelDoubleClickAndKeysMoveTheView() {
  MapWindow& map = OpenMap(400, 300);
  map::View& view = map.model().view();
  view.SetZoom(10);
  view.SetCentre({113.5, 22.5});
  const QString code = Box("Text4")->text();

  // A drag moves the map with the pointer and picks nothing.
  const map::LonLat grabbed = view.ToPosition({100, 100});
  QTest::mousePress(&map, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(&map, QPoint(130, 110));
  QTest::mouseMove(&map, QPoint(160, 140));
  QTest::mouseRelease(&map, Qt::LeftButton, {}, QPoint(160, 140));
  const map::Point now = view.ToPixel(grabbed);
  QCOMPARE(QPointF(now.x, now.y), QPointF(160, 140));
  QCOMPARE(Box("Text4")->text(), code);

  // A wheel's notch zooms by half a step about the pointer.
  const map::LonLat under = view.ToPosition({300, 80});
  QWheelEvent wheel(QPointF(300, 80), map.mapToGlobal(QPointF(300, 80)), {}, QPoint(0, 120),
                    Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&map, &wheel);
  QCOMPARE(view.zoom(), 10.5);
  const map::Point kept = view.ToPixel(under);
  QVERIFY(std::abs(kept.x - 300) < 0.5 && std::abs(kept.y - 80) < 0.5);

  // A double click zooms in a step about the pointer.
  const map::LonLat clicked = view.ToPosition({50, 250});
  QTest::mouseDClick(&map, Qt::LeftButton, {}, QPoint(50, 250));
  QCOMPARE(view.zoom(), 11.5);
  const map::Point stays = view.ToPixel(clicked);
  QVERIFY(std::abs(stays.x - 50) < 0.5 && std::abs(stays.y - 250) < 0.5);

  // + and - zoom about the middle, an arrow moves the map by a quarter of the view.
  QTest::keyClick(&map, Qt::Key_Plus);
  QCOMPARE(view.zoom(), 12.5);
  QTest::keyClick(&map, Qt::Key_Minus);
  QCOMPARE(view.zoom(), 11.5);
  const map::LonLat east = view.ToPosition({300, 150});
  QTest::keyClick(&map, Qt::Key_Right);
  const map::Point moved = view.ToPixel(east);
  QVERIFY(std::abs(moved.x - 200) < 0.5 && std::abs(moved.y - 150) < 0.5);
}

void MapWindowTest::markerFollowsTheMainWindowsButtons() {
  MapWindow& map = OpenMap(400, 300);
  map.model().view().SetZoom(12);
  map.model().view().SetCentre({100, 40});  // far from the code's position
  // A code, then ← (the degree fields) and ↓ (the decimal ones): the marker on its position, the
  // map centred there as it lay off the view.
  Box("Text4")->setText(QStringLiteral("8i4k7zwpg"));
  QTest::mouseClick(main_->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
  QTest::mouseClick(main_->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
  QVERIFY(Drawing(map).contains(MarkerAt({200, 150})));
  // ↑ and → from decimal fields a little east: the marker moves, the map stays.
  Box("Text1(0)")->setText(QStringLiteral("113.300000"));
  Box("Text1(1)")->setText(QStringLiteral("23.236255"));
  QTest::mouseClick(main_->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  QTest::mouseClick(main_->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
  const miralto::Tenths at = *main_->fieldsPosition();
  const map::Point expected = map.model().view().ToPixel({at.lon / 36000.0, at.lat / 36000.0});
  QVERIFY(expected.x > 200 && expected.x < 400);
  QVERIFY(Drawing(map).contains(MarkerAt(expected)));
}

void MapWindowTest::noTileServerNoRequest() {
  MapWindow& map = OpenMap();
  QVERIFY(map.tilesUrl().isEmpty());
  map.grab();
  QCOMPARE(map.findChildren<QNetworkAccessManager*>().size(), 0);
}

void MapWindowTest::tilesComeFromTheServerInTheSettings() {
  TileServer server;
  QSettings(QStringLiteral("miralto"), QStringLiteral("miralto"))
      .setValue(QLatin1String(MapWindow::kTilesKey), server.urlTemplate());
  MapWindow& map = OpenMap(256, 256);
  QCOMPARE(map.tilesUrl(), server.urlTemplate());
  // The open sea, at a tile zoom: one tile of the server fills the view.
  map.model().view().SetZoom(8);
  map.model().view().SetCentre({117, 14});
  map.grab();
  // The tiles of the view's zoom (those of the view before it may come first).
  const auto asked_at_zoom_8 = [&server] {
    return std::any_of(server.paths.begin(), server.paths.end(),
                       [](const QString& path) { return path.startsWith(QStringLiteral("/8/")); });
  };
  QTRY_VERIFY(asked_at_zoom_8());
  // Once it has come, the tile shows under the see-through map.
  const auto magenta_share = [&map] {
    const QImage picture = map.grab().toImage();
    int magenta = 0;
    for (int y = 0; y < picture.height(); y += 8) {
      for (int x = 0; x < picture.width(); x += 8) {
        const QColor c = picture.pixelColor(x, y);
        magenta += c.red() > 200 && c.green() < 60 && c.blue() > 200;
      }
    }
    return magenta * 64.0 / (picture.width() * picture.height());
  };
  QTRY_VERIFY(magenta_share() > 0.8);
  // A new template is kept in the settings; an empty one asks for nothing more.
  map.setTilesUrl(QString());
  QVERIFY(QSettings(QStringLiteral("miralto"), QStringLiteral("miralto"))
              .value(QLatin1String(MapWindow::kTilesKey))
              .isNull());
  const qsizetype asked = server.paths.size();
  map.grab();
  QCoreApplication::processEvents();
  QCOMPARE(server.paths.size(), asked);
  QVERIFY(magenta_share() < 0.01);
}

QTEST_MAIN(MapWindowTest)
#include "map_window_test.moc"
