/*
 * Runs the map as its own Win32 window. The constructor registers the class, creates the window
 * owned by the main window at a DPI-scaled first size, fits it to the screen's work area, sizes
 * the model's view and moves the marker. Procedure ties the HWND to its MapWindow on WM_NCCREATE
 * and passes every later message to Handle. Handle turns paint, size, DPI, mouse and key messages
 * into calls on the model's view, each followed by Redraw. Positions handed to the model are in
 * view pixels, which are device pixels divided by dpi/96.
 */
#include "win32/map_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "form/form1.h"
#include "map/both_canvases.h"
#include "platform/windows_text.h"
#include "win32/main_window.h"

namespace miralto::win32 {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExStyle = 0;
// The window's first size and its least, in view pixels: the Qt window's.
constexpr int kWidth = 720, kHeight = 480;
constexpr int kMinWidth = 160, kMinHeight = 120;
constexpr double kNotch = WHEEL_DELTA;

// Device pixels per view pixel: at 144 dpi this is 1.5, so a 1080-pixel client area is 720 view
// pixels.
double RatioOf(UINT dpi) { return static_cast<double>(dpi) / 96; }

// A first size larger than the screen's free area (a small screen, or a large scale) is cut to it
// and the window moved into it, so that its title bar and frame stay within reach.
void FitIntoWorkArea(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // If the monitor can't be found, the window keeps the place and size it was created with.
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT& work = monitor.rcWork;
  RECT frame{};
  GetWindowRect(window, &frame);
  const int width = std::min(frame.right - frame.left, work.right - work.left);
  const int height = std::min(frame.bottom - frame.top, work.bottom - work.top);
  // The upper bound keeps the right edge inside. With a work area of 0..1000, a width of 800 and a
  // left of 500, the left becomes clamp(500, 0, 200) = 200.
  const int left = std::clamp(static_cast<int>(frame.left), static_cast<int>(work.left),
                              static_cast<int>(work.right) - width);
  const int top = std::clamp(static_cast<int>(frame.top), static_cast<int>(work.top),
                             static_cast<int>(work.bottom) - height);
  SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

MapWindow::MapWindow(HINSTANCE instance, MainWindow& main) : main_(main), model_(kWidth, kHeight) {
  // Double clicks zoom; the whole picture is drawn anew at every size, over no background.
  RegisterWindowClass(instance, kClassName, &MapWindow::Procedure,
                      CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr);
  const std::wstring title = platform::Wide(form::MapText("Miralto — Map", main.language()));
  window_ =
      CreateWindowExW(kExStyle, kClassName, title.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, main.handle(), nullptr, instance, this);
  // The DPI is read only now, because it depends on the monitor the new window landed on. At 120
  // dpi the client area becomes 900 by 600.
  dpi_ = WindowDpi(window_);
  SetClientSize(
      window_,
      {MulDiv(kWidth, static_cast<int>(dpi_), 96), MulDiv(kHeight, static_cast<int>(dpi_), 96)},
      kStyle, kExStyle, dpi_);
  // The work-area cut may shrink the client area, so FitView comes after it, and Follow comes
  // after the view has its size.
  FitIntoWorkArea(window_);
  FitView();
  Follow();
}

MapWindow::~MapWindow() {
  // window_ is already null if WM_NCDESTROY has run, so the window is never destroyed twice.
  if (window_ != nullptr) DestroyWindow(window_);
}

void MapWindow::Show() {
  ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(window_);
  SetFocus(window_);
}

void MapWindow::Follow() {
  // Without a position from the main window the view is left where it is, but it is still
  // repainted.
  if (const std::optional<Tenths> at = main_.FieldsPosition()) model_.Follow(*at);
  Redraw();
}

void MapWindow::Redraw() { InvalidateRect(window_, nullptr, FALSE); }

void MapWindow::FitView() {
  RECT client{};
  GetClientRect(window_, &client);
  const double ratio = RatioOf(dpi_);
  const double width = client.right / ratio, height = client.bottom / ratio;
  const map::View& view = model_.view();
  // A minimized window has a zero client area, so it leaves the view's last size alone. The view
  // is resized only when its size or ratio actually differs.
  if (client.right > 0 && client.bottom > 0 &&
      (view.width() != width || view.height() != height || view.pixel_ratio() != ratio)) {
    model_.view().Resize(width, height, ratio);
  }
}

map::Point MapWindow::ViewPoint(LPARAM l) const {
  const double ratio = RatioOf(dpi_);
  return {GET_X_LPARAM(l) / ratio, GET_Y_LPARAM(l) / ratio};
}

void MapWindow::Paint(HDC dc) {
  FitView();
  RECT client{};
  GetClientRect(window_, &client);
  // If the surface can't take the client size, nothing is drawn or copied.
  if (!surface_.Resize(client.right, client.bottom)) return;
  {
    // The block ends the canvas before its surface is copied to the window.
    GdiCanvas canvas(surface_, RatioOf(dpi_));
    if (witness_ != nullptr) {
      map::BothCanvases both(canvas, *witness_);
      model_.Draw(both);
    } else {
      model_.Draw(canvas);
    }
  }
  BitBlt(dc, 0, 0, client.right, client.bottom, surface_.picture().dc(), 0, 0, SRCCOPY);
}

LRESULT CALLBACK MapWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    // The window is known from its first message on: sizes come before CreateWindowExW returns.
    static_cast<MapWindow*>(create->lpCreateParams)->window_ = window;
  }
  auto* self = reinterpret_cast<MapWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO, find no pointer yet and go to the
  // default handling.
  if (self == nullptr) return DefWindowProcW(window, message, w, l);
  return self->Handle(window, message, w, l);
}

LRESULT MapWindow::Handle(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CLOSE:
      // Hidden, not destroyed: it opens again where it was, at its size.
      ShowWindow(window, SW_HIDE);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the picture covers the whole client area
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(window, &paint);
      Paint(dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      // Paints straight into the device context passed in w.
      Paint(reinterpret_cast<HDC>(w));
      return 0;
    case WM_SIZE:
      FitView();
      Redraw();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(l);
      // The least client size, 160 by 120 view pixels scaled to the DPI, is grown by the frame so
      // the limit applies to the whole window.
      const SIZE least = FrameSize({MulDiv(kMinWidth, static_cast<int>(dpi_), 96),
                                    MulDiv(kMinHeight, static_cast<int>(dpi_), 96)},
                                   kStyle, kExStyle, dpi_);
      info->ptMinTrackSize = {least.cx, least.cy};
      return 0;
    }
    case WM_DPICHANGED: {
      // Windows suggests the place and size that keep the window's size in view pixels.
      dpi_ = HIWORD(w);
      const auto* suggested = reinterpret_cast<const RECT*>(l);
      SetWindowPos(window, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      FitView();
      Redraw();
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(window);
      // Capture keeps moves and the release arriving when the pointer leaves the window during a
      // drag.
      SetCapture(window);
      pressed_ = true;
      last_ = ViewPoint(l);
      moved_ = 0;
      return 0;
    case WM_MOUSEMOVE: {
      if (!pressed_) break;
      const map::Point now = ViewPoint(l);
      const double dx = now.x - last_.x, dy = now.y - last_.y;
      last_ = now;
      // The sum of absolute steps counts back-and-forth motion too. Steps of (3, -4) and then (-2,
      // 0) give 9.
      moved_ += std::abs(dx) + std::abs(dy);
      model_.view().Pan(dx, dy);
      Redraw();
      return 0;
    }
    case WM_LBUTTONUP: {
      if (!pressed_) break;
      pressed_ = false;
      ReleaseCapture();
      // A press that barely moved is a click: the position under the pointer is handed to the main
      // window.
      if (moved_ < map::kClickSlack) {
        const map::LonLat at = model_.view().ToPosition(ViewPoint(l));
        main_.PickPosition(at.lon, at.lat);
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing capture ends the press, so a later button-up makes no pick.
      pressed_ = false;
      break;
    // The second press of a double click: a zoom about the pointer, and no second pick on its
    // release.
    case WM_LBUTTONDBLCLK:
      pressed_ = false;
      model_.view().ZoomAbout(ViewPoint(l), 1);
      Redraw();
      return 0;
    case WM_MOUSEWHEEL: {
      // The wheel's pointer comes in screen coordinates.
      POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      ScreenToClient(window, &at);
      // One standard notch of 120 gives 1, and a finer wheel reporting 60 gives 0.5.
      const double notches = GET_WHEEL_DELTA_WPARAM(w) / kNotch;
      if (notches == 0) break;
      // The converted client point is packed back into an LPARAM so that ViewPoint can scale it.
      model_.view().Wheel(ViewPoint(MAKELPARAM(at.x, at.y)), notches);
      Redraw();
      return 0;
    }
    case WM_KEYDOWN: {
      // Both the keypad keys and the main-row plus and minus keys zoom.
      static constexpr std::pair<WPARAM, map::MapKey> kKeys[] = {
          {VK_ADD, map::MapKey::kZoomIn},
          {VK_OEM_PLUS, map::MapKey::kZoomIn},
          {VK_SUBTRACT, map::MapKey::kZoomOut},
          {VK_OEM_MINUS, map::MapKey::kZoomOut},
          {VK_LEFT, map::MapKey::kLeft},
          {VK_RIGHT, map::MapKey::kRight},
          {VK_UP, map::MapKey::kUp},
          {VK_DOWN, map::MapKey::kDown}};
      if (GetKeyState(VK_CONTROL) < 0) break;  // Alt comes as WM_SYSKEYDOWN
      for (const auto& [key, move] : kKeys) {
        if (w == key) {
          model_.view().Key(move);
          Redraw();
          return 0;
        }
      }
      break;
    }
    case WM_NCDESTROY:
      // With the pointer cleared, messages after destruction go to the default handling, and the
      // null window_ keeps the destructor from destroying the window again.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace miralto::win32
