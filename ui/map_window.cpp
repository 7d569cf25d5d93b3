/*
 * The desktop map window draws the map model through a PainterCanvas, over tiles fetched from a
 * tile server named in the user's settings. Mouse, wheel and key events become moves of the
 * model's view. A press and release with little movement between them becomes a position handed to
 * the main window. Tiles are fetched lazily while painting: tiles_ holds arrived pixmaps keyed by
 * URL, and asked_ holds URLs in flight or refused. TileArrived moves a tile from one set to the
 * other and repaints, and changing the server empties both.
 */
#include "ui/map_window.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QSettings>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

#include "map/both_canvases.h"
#include "ui/main_window.h"
#include "ui/painter_canvas.h"

namespace miralto::ui {

namespace {

// A wheel's notch, in eighths of a degree.
constexpr double kNotch = 120;
// The tile servers' zooms: OpenStreetMap's reach 19.
constexpr int kMaxTileZoom = 19;
// Tiles kept in memory before the store is emptied.
constexpr qsizetype kKeptTiles = 512;

// Organisation and application are both "miralto", so the tile server chosen persists per user
// between runs.
QSettings UserSettings() { return QSettings(QStringLiteral("miralto"), QStringLiteral("miralto")); }

}  // namespace

// The model starts at 720 by 480 to match resize below; FitView replaces that with the real size
// and pixel ratio before each paint, and follow places the marker only if the main window's fields
// already hold numbers.
MapWindow::MapWindow(MainWindow& main) : QWidget(&main, Qt::Window), main_(main), model_(720, 480) {
  setObjectName(QStringLiteral("Map"));
  setWindowTitle(QCoreApplication::translate("Map", "Miralto — Map"));
  setAccessibleName(QCoreApplication::translate(
      "Map",
      "Map: drag to move, wheel or + and - to zoom, arrow keys to move, click to take a "
      "position"));
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(160, 120);
  resize(720, 480);
  // The whole window is drawn each time: Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Trimmed, so a stored value of spaces counts as no server; the model is told whether tiles will
  // lie beneath it.
  tiles_url_ = UserSettings().value(QLatin1String(kTilesKey)).toString().trimmed();
  model_.SetUnderlay(!tiles_url_.isEmpty());
  follow();
}

void MapWindow::setTilesUrl(const QString& url) {
  tiles_url_ = url.trimmed();
  QSettings settings = UserSettings();
  if (tiles_url_.isEmpty()) {
    settings.remove(QLatin1String(kTilesKey));
  } else {
    settings.setValue(QLatin1String(kTilesKey), tiles_url_);
  }
  // Emptying asked_ means a reply still in flight for the old server finds its URL missing in
  // TileArrived and is dropped.
  tiles_.clear();
  asked_.clear();
  model_.SetUnderlay(!tiles_url_.isEmpty());
  update();
}

void MapWindow::follow() {
  if (const std::optional<Tenths> at = main_.fieldsPosition()) model_.Follow(*at);
  update();
}

void MapWindow::FitView() {
  const map::View& view = model_.view();
  const double ratio = devicePixelRatioF();
  // The view is resized only when width, height or ratio actually differ, so a paint with nothing
  // changed leaves the view as it is.
  if (view.width() != width() || view.height() != height() || view.pixel_ratio() != ratio) {
    model_.view().Resize(width(), height(), ratio);
  }
}

void MapWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FitView();
}

void MapWindow::paintEvent(QPaintEvent*) {
  FitView();
  QPainter painter(this);
  // Tiles first, then the model over them; without a server the model's own background covers the
  // window.
  if (!tiles_url_.isEmpty()) DrawTiles(painter);
  PainterCanvas canvas(painter, texts_);
  if (witness_ != nullptr) {
    map::BothCanvases both(canvas, *witness_);
    model_.Draw(both);
  } else {
    model_.Draw(canvas);
  }
}

void MapWindow::DrawTiles(QPainter& painter) {
  // The store is bounded crudely: past 512 tiles it is emptied at once, and visible tiles are
  // asked again because arrived ones were removed from asked_.
  if (tiles_.size() > kKeptTiles) tiles_.clear();
  // Beneath the tiles, the colour the sea has where no tile has come yet.
  painter.fillRect(rect(), QColor(170, 205, 226));
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const map::Tile& tile : map::VisibleTiles(model_.view(), kMaxTileZoom)) {
    QString url = tiles_url_;
    url.replace(QLatin1String("{z}"), QString::number(tile.z))
        .replace(QLatin1String("{x}"), QString::number(tile.x))
        .replace(QLatin1String("{y}"), QString::number(tile.y));
    const auto found = tiles_.constFind(url);
    if (found != tiles_.constEnd()) {
      painter.drawPixmap(QRectF(tile.left, tile.top, tile.size, tile.size), *found,
                         QRectF(found->rect()));
      continue;
    }
    if (asked_.contains(url)) continue;  // on its way, or refused
    asked_.insert(url);
    // Made as a child of the window, so it is deleted with it.
    if (network_ == nullptr) network_ = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(url)};
    // Tile servers ask a program to name itself.
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Miralto/") + QCoreApplication::applicationVersion());
    QNetworkReply* reply = network_->get(request);
    // With this as context, the connection goes when the window is destroyed, so the lambda never
    // runs on a dead window.
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] { TileArrived(reply, url); });
  }
}

void MapWindow::TileArrived(QNetworkReply* reply, const QString& url) {
  reply->deleteLater();
  // A reply for a server the user has since changed is dropped; a failed tile is not asked again.
  if (!asked_.contains(url) || reply->error() != QNetworkReply::NoError) return;
  QPixmap tile;
  // Data that is no image leaves the URL in asked_, so it is not asked again.
  if (tile.loadFromData(reply->readAll())) {
    tiles_.insert(url, tile);
    asked_.remove(url);
    update();
  }
}

void MapWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  last_ = event->position();
  moved_ = 0;
}

void MapWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return QWidget::mouseMoveEvent(event);
  const QPointF now = event->position();
  const QPointF step = now - last_;
  last_ = now;
  // Distance is summed along the path, x and y apart: moves of (2, 1) then (-1, 0) make 4,
  // compared against kClickSlack on release.
  moved_ += std::abs(step.x()) + std::abs(step.y());
  model_.view().Pan(step.x(), step.y());
  update();
}

void MapWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
  pressed_ = false;
  // A press that wandered less than kClickSlack counts as a click, and the position under the
  // release point is picked.
  if (moved_ < map::kClickSlack) {
    const map::LonLat at = model_.view().ToPosition({event->position().x(), event->position().y()});
    main_.pickPosition(at.lon, at.lat);
  }
}

// The second press of a double click: a zoom about the pointer, and no second pick on its release.
void MapWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  pressed_ = false;
  model_.view().ZoomAbout({event->position().x(), event->position().y()}, 1);
  update();
}

void MapWindow::wheelEvent(QWheelEvent* event) {
  // 120 eighths make one notch, so 240 zooms two notches and a touchpad's 60 half of one; a purely
  // horizontal scroll gives 0 and goes to QWidget.
  const double notches = event->angleDelta().y() / kNotch;
  if (notches == 0) return QWidget::wheelEvent(event);
  model_.view().Wheel({event->position().x(), event->position().y()}, notches);
  update();
}

void MapWindow::keyPressEvent(QKeyEvent* event) {
  static constexpr std::pair<int, map::MapKey> kKeys[] = {
      {Qt::Key_Plus, map::MapKey::kZoomIn},   {Qt::Key_Equal, map::MapKey::kZoomIn},
      {Qt::Key_Minus, map::MapKey::kZoomOut}, {Qt::Key_Left, map::MapKey::kLeft},
      {Qt::Key_Right, map::MapKey::kRight},   {Qt::Key_Up, map::MapKey::kUp},
      {Qt::Key_Down, map::MapKey::kDown}};
  // Shift is not excluded, so a "+" typed with Shift still zooms; with Alt, Control or Meta the
  // key goes on to QWidget.
  if ((event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) == 0) {
    for (const auto& [key, move] : kKeys) {
      if (event->key() == key) {
        model_.view().Key(move);
        update();
        return;
      }
    }
  }
  QWidget::keyPressEvent(event);
}

void MapWindow::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction(QCoreApplication::translate("Map", "Tile server…"), this, [this] {
    bool ok = false;
    // The dialog starts with the current template; Cancel changes nothing, while accepting an
    // empty text removes the server.
    const QString url = QInputDialog::getText(
        this, windowTitle(),
        QCoreApplication::translate("Map", "Tile server (URL with {z}/{x}/{y}, empty for none)"),
        QLineEdit::Normal, tiles_url_, &ok);
    if (ok) setTilesUrl(url);
  });
  menu.exec(event->globalPos());
}

}  // namespace miralto::ui
