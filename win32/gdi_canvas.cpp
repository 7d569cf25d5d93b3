/*
 * Draws the map model's calls into a 32-bit bitmap with GDI, in device pixels. Each call turns
 * view points into device pixels (scaled by the ratio, rounded and clamped), picks a target DC,
 * draws there, then blends. An opaque colour goes straight into the picture. A see-through colour
 * is drawn white into the mask, over a box first cleared to black, and Blend then mixes the colour
 * into the picture by the mask's coverage and the colour's alpha, within the clip. The constructor
 * sizes the mask to the picture and resets both DCs, and the destructor drops their clips; points_
 * and counts_ are scratch reused from call to call.
 */
#include "win32/gdi_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/windows_text.h"

namespace miralto::win32 {

namespace {

// The mask is drawn white on black: its green channel is the coverage, antialiased text's too.
constexpr COLORREF kCovered = RGB(255, 255, 255);

// The colour without its alpha, used only for calls whose alpha is 255 and so are drawn straight
// into the picture.
COLORREF Opaque(map::Colour c) { return RGB(c.r, c.g, c.b); }

// A pen `pixels` wide: one device pixel as a cosmetic line (GDI's sharpest), wider ones with
// square ends and mitred joins, so that a grid line is a box and a polyline has no notches.
HPEN CreateLinePen(int pixels, COLORREF colour) {
  if (pixels <= 1) return CreatePen(PS_SOLID, 1, colour);
  const LOGBRUSH brush{BS_SOLID, colour, 0};
  return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER,
                      static_cast<DWORD>(pixels), &brush, 0, nullptr);
}

// `length` view pixels in whole device pixels, at least one: the page and the Qt window draw no
// line thinner.
int WholePixels(double length, double ratio) {
  const double pixels = std::round(length * ratio);
  // The negated test also catches NaN: 0.3 view pixels at ratio 1.5 rounds to 0 and becomes 1, and
  // any width is capped at 1000 device pixels.
  if (!(pixels >= 1)) return 1;
  return pixels > 1000 ? 1000 : static_cast<int>(pixels);
}

}  // namespace

Bitmap::~Bitmap() { Release(); }

// The DC gets its first bitmap back before it is deleted, so the DIB is never deleted while
// selected; zeroing everything makes a second call do nothing and makes Resize rebuild.
void Bitmap::Release() {
  if (dc_ != nullptr) {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  dc_ = nullptr;
  bitmap_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = 0;
}

bool Bitmap::Resize(int width, int height) {
  // A bitmap is never smaller than one pixel each way.
  width = std::max(width, 1);
  height = std::max(height, 1);
  // The same size keeps the bitmap and its pixels; any change releases it, and its contents are
  // lost.
  if (dc_ != nullptr && width == width_ && height == height_) return true;
  Release();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // On failure the bitmap stays released: dc() and bits() are null and the size is 0.
  if (bitmap_ == nullptr) return false;
  dc_ = CreateCompatibleDC(nullptr);
  // old_ keeps the DC's own bitmap for Release to put back.
  old_ = SelectObject(dc_, bitmap_);
  bits_ = static_cast<std::uint32_t*>(bits);
  width_ = width;
  height_ = height;
  return true;
}

GdiSurface::~GdiSurface() {
  for (const auto& [pixels, font] : fonts_) DeleteObject(font);
}

HFONT GdiSurface::Font(int pixels) {
  // One font per pixel height, made the first time it is asked for and kept until the surface
  // goes; the negative height asks for the em rather than the cell.
  auto [place, added] = fonts_.try_emplace(pixels, nullptr);
  if (added) {
    place->second = CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                DEFAULT_PITCH | FF_SWISS, L"Tahoma");
  }
  return place->second;
}

GdiCanvas::GdiCanvas(GdiSurface& surface, double ratio) : surface_(surface), ratio_(ratio) {
  Bitmap& picture = surface_.picture();
  // The mask always has the picture's size, so Blend can index both by the picture's width.
  surface_.mask().Resize(picture.width(), picture.height());
  clip_ = {0, 0, picture.width(), picture.height()};
  // Both DCs get the same modes, so what lands in the mask matches what would land in the picture.
  for (HDC dc : {picture.dc(), surface_.mask().dc()}) {
    SelectClipRgn(dc, nullptr);
    SetBkMode(dc, TRANSPARENT);
    SetPolyFillMode(dc, ALTERNATE);  // the even-odd rule: a lake stays water
  }
}

GdiCanvas::~GdiCanvas() {
  // The next canvas, or any other drawing on these DCs, starts unclipped.
  for (HDC dc : {surface_.picture().dc(), surface_.mask().dc()}) SelectClipRgn(dc, nullptr);
}

// GDI takes whole device pixels within about ±2^27; a view's points beyond the screen are far
// inside that once clamped, and no conversion overflows.
int GdiCanvas::Device(double v) const {
  const double pixels = std::round(v * ratio_);
  // Only NaN differs from itself. For example, 10.4 at ratio 1.5 gives 15.6, which rounds to 16.
  if (!(pixels == pixels)) return 0;  // NaN
  return static_cast<int>(std::clamp(pixels, -1e7, 1e7));
}

const std::vector<POINT>& GdiCanvas::DevicePoints(std::span<const map::Point> points) {
  // The returned vector is points_ itself; it stays valid only until the next call that uses it.
  points_.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    points_[i] = {Device(points[i].x), Device(points[i].y)};
  }
  return points_;
}

RECT GdiCanvas::Bounds(const std::vector<POINT>& points, int margin) const {
  RECT box{0, 0, 0, 0};
  if (points.empty()) return box;
  box = {points[0].x, points[0].y, points[0].x, points[0].y};
  for (const POINT& p : points) {
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
  }
  // Right and bottom are exclusive, hence the +1: (3,4) and (10,2) with margin 1 give {2,1,12,6};
  // no points give an empty box, which Blend skips.
  return {box.left - margin, box.top - margin, box.right + margin + 1, box.bottom + margin + 1};
}

void GdiCanvas::Clip(const map::Rect& rect) {
  const Bitmap& picture = surface_.picture();
  clip_ = {std::max(Device(rect.left), 0), std::max(Device(rect.top), 0),
           std::min(Device(rect.left + rect.width), picture.width()),
           std::min(Device(rect.top + rect.height), picture.height())};
  // A rect wholly outside the picture leaves an empty region, so everything drawn until the next
  // Clip is clipped away.
  if (clip_.right < clip_.left) clip_.right = clip_.left;
  if (clip_.bottom < clip_.top) clip_.bottom = clip_.top;
  HRGN region = CreateRectRgnIndirect(&clip_);
  SelectClipRgn(picture.dc(), region);
  SelectClipRgn(surface_.mask().dc(), region);
  // SelectClipRgn keeps a copy of its own, so one region serves both DCs and can be deleted here.
  DeleteObject(region);
}

HDC GdiCanvas::Target(map::Colour colour, RECT box) {
  if (colour.a == 255) return surface_.picture().dc();
  HDC mask = surface_.mask().dc();
  // Clearing only `box` leaves this call's coverage alone there; drawing outside the box is never
  // blended.
  FillRect(mask, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  return mask;
}

// The colour laid over the picture where the mask covers it, by its alpha and the coverage.
void GdiCanvas::Blend(map::Colour colour, RECT box) {
  if (colour.a == 255) return;
  box.left = std::max(box.left, clip_.left);
  box.top = std::max(box.top, clip_.top);
  box.right = std::min(box.right, clip_.right);
  box.bottom = std::min(box.bottom, clip_.bottom);
  if (box.left >= box.right || box.top >= box.bottom) return;
  // GDI may batch its drawing, so the pixels are read only after it is flushed.
  GdiFlush();
  const Bitmap& picture = surface_.picture();
  const std::uint32_t* mask = surface_.mask().bits();
  std::uint32_t* bits = picture.bits();
  const std::uint32_t channels[3] = {colour.b, colour.g, colour.r};
  for (int y = box.top; y < box.bottom; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width());
    for (int x = box.left; x < box.right; ++x) {
      // Coverage is the green byte (bits 8 to 15) of the white-on-black mask; antialiased text
      // leaves values between 0 and 255.
      const std::uint32_t coverage = (mask[row + static_cast<std::size_t>(x)] >> 8) & 0xFF;
      if (coverage == 0) continue;
      // Alpha is scaled by coverage, rounded: a=128 at full coverage gives 128, at coverage 128 it
      // gives 64.
      const std::uint32_t alpha = (colour.a * coverage + 127) / 255;
      std::uint32_t& pixel = bits[row + static_cast<std::size_t>(x)];
      std::uint32_t mixed = 0;
      for (int c = 0; c < 3; ++c) {
        const std::uint32_t below = (pixel >> (8 * c)) & 0xFF;
        // The byte of `channels[c]` over the pixel's byte, rounded: red 255 over 0 at alpha 128
        // gives 128; the top byte stays zero.
        const std::uint32_t value = (channels[c] * alpha + below * (255 - alpha) + 127) / 255;
        mixed |= value << (8 * c);
      }
      pixel = mixed;
    }
  }
}

void GdiCanvas::FillPolygon(std::span<const map::Point> points,
                            std::span<const std::size_t> ring_ends, map::Colour fill) {
  // `device` is points_ itself, so the rings are compacted in place; each copy goes to `used` ≤
  // `begin`, never ahead of what it reads.
  const std::vector<POINT>& device = DevicePoints(points);
  counts_.clear();
  std::size_t begin = 0, used = 0;
  // GDI takes rings of two points or more, one after the other: shorter ones are dropped.
  for (const std::size_t end : ring_ends) {
    // ring_ends are running end indices; the first one past the points or going backwards ends the
    // loop and keeps the rings before it. {4,5,9} over 9 points keeps rings 0–4 and 5–9 as counts
    // {4,4} and drops the one-point ring.
    if (end > points.size() || end < begin) break;
    if (end - begin >= 2) {
      std::copy(device.begin() + static_cast<std::ptrdiff_t>(begin),
                device.begin() + static_cast<std::ptrdiff_t>(end),
                points_.begin() + static_cast<std::ptrdiff_t>(used));
      counts_.push_back(static_cast<INT>(end - begin));
      used += end - begin;
    }
    begin = end;
  }
  if (counts_.empty()) return;
  // Drops the tail left by dropped rings, so Bounds sees only drawn points.
  points_.resize(used);
  const RECT box = Bounds(points_, 1);
  HDC dc = Target(fill, box);
  // No outline: the fill alone, in the DC brush's colour, white for the mask.
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(DC_BRUSH));
  SetDCBrushColor(dc, fill.a == 255 ? Opaque(fill) : kCovered);
  PolyPolygon(dc, points_.data(), counts_.data(), static_cast<int>(counts_.size()));
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  Blend(fill, box);
}

void GdiCanvas::StrokePolyline(std::span<const map::Point> points, double width,
                               map::Colour colour) {
  if (points.size() < 2) return;
  const std::vector<POINT>& device = DevicePoints(points);
  const int pixels = WholePixels(width, ratio_);
  // The margin covers half the pen's width on each side, plus one pixel.
  const RECT box = Bounds(device, pixels + 1);
  HDC dc = Target(colour, box);
  // A pen per call, deleted once it is deselected.
  HPEN pen = CreateLinePen(pixels, colour.a == 255 ? Opaque(colour) : kCovered);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  Polyline(dc, device.data(), static_cast<int>(device.size()));
  // A cosmetic line leaves out its last pixel; the page's and Qt's lines reach it.
  if (pixels <= 1) {
    SetPixelV(dc, device.back().x, device.back().y, colour.a == 255 ? Opaque(colour) : kCovered);
  }
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  Blend(colour, box);
}

void GdiCanvas::Circle(map::Point centre, double radius, map::Colour fill, double stroke_width,
                       map::Colour stroke) {
  const RECT shape{Device(centre.x - radius), Device(centre.y - radius), Device(centre.x + radius),
                   Device(centre.y + radius)};
  // A stroke width of zero or less draws no outline.
  const int pixels = stroke_width > 0 ? WholePixels(stroke_width, ratio_) : 0;
  const RECT box{shape.left - pixels - 1, shape.top - pixels - 1, shape.right + pixels + 1,
                 shape.bottom + pixels + 1};
  // The fill, then its outline over it: each in its own colour and transparency.
  {
    HDC dc = Target(fill, box);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(DC_BRUSH));
    SetDCBrushColor(dc, fill.a == 255 ? Opaque(fill) : kCovered);
    // Without a pen GDI leaves out the right and bottom edges.
    Ellipse(dc, shape.left, shape.top, shape.right + 1, shape.bottom + 1);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    Blend(fill, box);
  }
  // The fill is drawn and blended before the outline, so a see-through outline mixes over the
  // finished fill.
  if (pixels == 0) return;
  HDC dc = Target(stroke, box);
  const LOGBRUSH brush{BS_SOLID, stroke.a == 255 ? Opaque(stroke) : kCovered, 0};
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID, static_cast<DWORD>(pixels), &brush, 0, nullptr);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  // With a pen GDI keeps the right and bottom edges, so the outline is drawn on the fill's own
  // bounds.
  Ellipse(dc, shape.left, shape.top, shape.right, shape.bottom);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
  Blend(stroke, box);
}

void GdiCanvas::Text(map::Point at, std::string_view text, double size, map::Anchor anchor,
                     map::Colour colour) {
  const std::wstring wide = platform::Wide(text);
  const int pixels = WholePixels(size, ratio_);
  const POINT origin{Device(at.x), Device(at.y)};
  HDC picture = surface_.picture().dc();
  HGDIOBJ old_font = SelectObject(picture, surface_.Font(pixels));
  SIZE extent{};
  // The extent is measured in the picture's DC before the mask's box is cleared, since the box
  // depends on it.
  GetTextExtentPoint32W(picture, wide.c_str(), static_cast<int>(wide.size()), &extent);
  SelectObject(picture, old_font);
  // Wide enough for any anchor, high enough for any face linked in.
  const RECT box{origin.x - extent.cx - 2, origin.y - 2 * extent.cy, origin.x + extent.cx + 2,
                 origin.y + extent.cy};
  HDC dc = Target(colour, box);
  old_font = SelectObject(dc, surface_.Font(pixels));
  // Any anchor other than start or middle aligns right.
  const UINT align = anchor == map::Anchor::kStart    ? TA_LEFT
                     : anchor == map::Anchor::kMiddle ? TA_CENTER
                                                      : TA_RIGHT;
  SetTextAlign(dc, TA_BASELINE | TA_NOUPDATECP | align);
  SetTextColor(dc, colour.a == 255 ? Opaque(colour) : kCovered);
  // The transparent background mode set by the constructor leaves only the glyphs; into the mask
  // they go white, with antialiased edges as partial coverage.
  ExtTextOutW(dc, origin.x, origin.y, 0, nullptr, wide.c_str(), static_cast<UINT>(wide.size()),
              nullptr);
  SelectObject(dc, old_font);
  Blend(colour, box);
}

}  // namespace miralto::win32
