// The map as a second window beside the main one: the map model drawn through a QPainter, the
// mouse and keys handed to the model's view as the page hands them, a click entered into the main
// window as typed decimal fields (form/pick.h), the marker on the main window's position after
// each of its buttons. Closing it hides it, so that it keeps its size and place while the program
// runs; the tile layer comes from a tile server the user's settings name, none by default.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QWidget>

#include "map/map_model.h"
#include "ui/painter_canvas.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace miralto::ui {

class MainWindow;

class MapWindow : public QWidget {
  Q_OBJECT

 public:
  // The settings' key of the tile server's URL template ("https://.../{z}/{x}/{y}.png").
  static constexpr const char* kTilesKey = "map/tiles";

  // A window of its own, owned by `main` (it closes with it); hidden until shown.
  explicit MapWindow(MainWindow& main);

  map::MapModel& model() { return model_; }
  // Every drawing call the window's painter canvas receives goes to `witness` too (null: none).
  void setCanvasWitness(map::Canvas* witness) { witness_ = witness; }

  // The tile server's URL template, kept in the user's settings; empty for none.
  QString tilesUrl() const { return tiles_url_; }
  void setTilesUrl(const QString& url);

 public slots:
  // The marker to the main window's position, the map centred on it where it is off the view.
  void follow();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void FitView();
  void DrawTiles(QPainter& painter);
  void TileArrived(QNetworkReply* reply, const QString& url);

  MainWindow& main_;
  map::MapModel model_;
  map::Canvas* witness_ = nullptr;
  TextCache texts_;
  // A press of the left button not yet released, and how far the pointer has moved since.
  bool pressed_ = false;
  QPointF last_;
  double moved_ = 0;

  QString tiles_url_;
  QNetworkAccessManager* network_ = nullptr;  // made with the first tile asked for
  QHash<QString, QPixmap> tiles_;
  QSet<QString> asked_;
};

}  // namespace miralto::ui
