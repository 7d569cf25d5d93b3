// The map model's canvas over GDI: each call drawn into a 32-bit bitmap in device pixels, the
// view's pixels scaled by the window's DPI, so that the picture is sharp at any scale. GDI has no
// transparency: a see-through call is drawn into a coverage mask and blended into the bitmap.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <vector>

#include "map/canvas.h"

namespace miralto::win32 {

// A 32-bit top-down DIB section selected into a memory DC of its own.
class Bitmap {
 public:
  Bitmap() = default;
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // Made anew when the size changes; false where Windows gives no bitmap.
  bool Resize(int width, int height);
  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixels as 0x00RRGGBB, rows from the top; GDI's drawing must be flushed first.
  std::uint32_t* bits() const { return bits_; }

 private:
  void Release();
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  int width_ = 0, height_ = 0;
};

// What a window keeps from frame to frame: the back buffer, the mask of see-through calls and the
// fonts by pixel height.
class GdiSurface {
 public:
  GdiSurface() = default;
  ~GdiSurface();
  GdiSurface(const GdiSurface&) = delete;
  GdiSurface& operator=(const GdiSurface&) = delete;

  bool Resize(int width, int height) { return picture_.Resize(width, height); }
  Bitmap& picture() { return picture_; }
  Bitmap& mask() { return mask_; }
  // Tahoma `pixels` high (its em), antialiased; Windows links a CJK face to it.
  HFONT Font(int pixels);

 private:
  Bitmap picture_;
  Bitmap mask_;
  std::map<int, HFONT> fonts_;
};

class GdiCanvas : public map::Canvas {
 public:
  // Draws into `surface`'s picture, `ratio` device pixels to a view pixel.
  GdiCanvas(GdiSurface& surface, double ratio);
  ~GdiCanvas() override;
  GdiCanvas(const GdiCanvas&) = delete;
  GdiCanvas& operator=(const GdiCanvas&) = delete;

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
  int Device(double v) const;
  const std::vector<POINT>& DevicePoints(std::span<const map::Point> points);
  // The DC to draw a call of `colour` into: the picture's, or for a see-through colour the mask's,
  // cleared within `box` (device pixels), which Blend then mixes into the picture.
  HDC Target(map::Colour colour, RECT box);
  void Blend(map::Colour colour, RECT box);
  RECT Bounds(const std::vector<POINT>& points, int margin) const;

  GdiSurface& surface_;
  double ratio_;
  RECT clip_{};
  std::vector<POINT> points_;
  std::vector<INT> counts_;
};

}  // namespace miralto::win32
