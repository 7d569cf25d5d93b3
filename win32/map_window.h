// The map as a second window beside the main one, owned by it: the map model drawn through GDI at
// the window's DPI, the mouse and keys handed to the model's view as the page and the Qt window
// hand them, a click entered into the main window as typed decimal fields (form/pick.h), the
// marker on the main window's position after each of its buttons. Closing it hides it, so that it
// keeps its size and place while the program runs.
#pragma once

#include <windows.h>

#include "map/map_model.h"
#include "win32/gdi_canvas.h"

namespace miralto::win32 {

class MainWindow;

class MapWindow {
 public:
  // The window's class, by which tools find it.
  static constexpr wchar_t kClassName[] = L"MiraltoMap";

  // Created hidden, owned by `main`'s window, at 720 by 480 view pixels.
  MapWindow(HINSTANCE instance, MainWindow& main);
  ~MapWindow();
  MapWindow(const MapWindow&) = delete;
  MapWindow& operator=(const MapWindow&) = delete;

  // Shows it where it was last, at its size, and makes it the active window.
  void Show();
  // The window; null once it is destroyed (with the main window).
  HWND handle() const { return window_; }
  map::MapModel& model() { return model_; }
  // Every drawing call the window's GDI canvas receives goes to `witness` too (null: none).
  void SetCanvasWitness(map::Canvas* witness) { witness_ = witness; }

  // The marker to the main window's position, the map centred on it where it is off the view.
  void Follow();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l);
  // The view at the client area's size in view pixels, at the window's DPI.
  void FitView();
  void Paint(HDC dc);
  // A client point (device pixels) in view pixels.
  map::Point ViewPoint(LPARAM l) const;
  void Redraw();

  MainWindow& main_;
  HWND window_ = nullptr;
  UINT dpi_ = 96;
  map::MapModel model_;
  map::Canvas* witness_ = nullptr;
  GdiSurface surface_;
  // A press of the left button not yet released, and how far the pointer has moved since, in
  // view pixels.
  bool pressed_ = false;
  map::Point last_;
  double moved_ = 0;
};

}  // namespace miralto::win32
