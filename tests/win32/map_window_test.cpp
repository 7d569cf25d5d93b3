// The map window on Windows, driven by its messages: the system menu's entry and F2, its title in
// both languages, the drawing its GDI canvas receives against the map model's golden list, sharp
// at 96, 144 and 192 dpi, a click entered into the main window, the mouse and keys, the marker
// after the main window's buttons; and a picture of both windows kept in the working folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/position_code.h"
#include "corrections/correction_file.h"
#include "form/form1.h"
#include "form/pick.h"
#include "map/recording_canvas.h"
#include "platform/windows_text.h"
#include "tests/form/scenario_player.h"
#include "tests/win32/window_driver.h"
#include "win32/main_window.h"
#include "win32/map_window.h"

namespace miralto::win32 {
namespace {

std::string Pixels(double value) {
  std::string text;
  map::AppendPixels(text, value);
  return text;
}

// The marker as the recording writes it: "circle X,Y 5 #dc2828".
std::string MarkerAt(map::Point pixel) {
  return "circle " + Pixels(pixel.x) + "," + Pixels(pixel.y) + " 5 #dc2828";
}

// The main window over the corrections of a fresh folder, shown, in `language`.
struct Shown {
  explicit Shown(form::Language language = form::Language::kEnglish)
      : window(GetModuleHandleW(nullptr), store, language) {
    window.Show(SW_SHOWNORMAL);
    Pump(window.handle());
  }
  HWND Box(std::string_view name) const { return window.Control(name); }
  std::wstring Text(std::string_view name) const { return TextOf(window.Control(name)); }
  void Click(std::string_view button) {
    SendMessageW(window.Control(button), BM_CLICK, 0, 0);
    Pump(window.handle());
  }
  void Set(std::string_view name, const wchar_t* text) {
    SendMessageW(window.Control(name), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  }
  scenarios::TemporaryFolder folder;
  form::FileCorrectionStore store{folder.path()};
  MainWindow window;
};

// The visible map window of this thread, found as a user's tools find it: by its class, owned by
// the main window.
HWND FindMap(HWND main) {
  struct Search {
    HWND owner;
    HWND found;
  } search{main, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM l) -> BOOL {
        auto* search = reinterpret_cast<Search*>(l);
        wchar_t name[64]{};
        GetClassNameW(window, name, 64);
        if (std::wstring_view(name) != MapWindow::kClassName || !IsWindowVisible(window) ||
            GetWindow(window, GW_OWNER) != search->owner) {
          return TRUE;
        }
        search->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Gives `window` a client area of `width` by `height` pixels round the frame it has.
void SetClientSize(HWND window, int width, int height) {
  RECT frame{}, client{};
  GetWindowRect(window, &frame);
  GetClientRect(window, &client);
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left - client.right + width,
               frame.bottom - frame.top - client.bottom + height, SWP_NOMOVE | SWP_NOZORDER);
}

// The map opened through the system menu's entry, its client area `width` by `height` pixels.
MapWindow& OpenMap(Shown& shown, int width = 400, int height = 300) {
  SendMessageW(shown.window.handle(), WM_SYSCOMMAND, kMapCommand, 0);
  Pump(shown.window.handle());
  MapWindow& map = *shown.window.map_window();
  SetClientSize(map.handle(), width, height);
  Pump(shown.window.handle());
  return map;
}

// What the window draws next, as the recording canvas writes it.
std::string Drawing(MapWindow& map, Picture* picture = nullptr) {
  map::RecordingCanvas recording;
  map.SetCanvasWitness(&recording);
  Picture printed = PrintedClient(map.handle());
  map.SetCanvasWitness(nullptr);
  if (picture != nullptr) *picture = std::move(printed);
  return recording.text();
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

void Press(HWND window, UINT message, int x, int y, WPARAM keys = MK_LBUTTON) {
  SendMessageW(window, message, keys, At(x, y));
}

TEST(MapWindowTest, TheSystemMenusEntryAndF2OpenOneMapThatKeepsItsPlace) {
  Shown shown;
  HWND main = shown.window.handle();
  RECT main_place{};
  GetWindowRect(main, &main_place);
  EXPECT_EQ(FindMap(main), nullptr);

  // The entry at the end of the menu under the window's icon.
  HMENU menu = GetSystemMenu(main, FALSE);
  wchar_t entry[64]{};
  ASSERT_GT(GetMenuStringW(menu, kMapCommand, entry, 64, MF_BYCOMMAND), 0);
  EXPECT_STREQ(entry, L"Map…");
  EXPECT_EQ(GetMenuItemID(menu, GetMenuItemCount(menu) - 1), kMapCommand);

  SendMessageW(main, WM_SYSCOMMAND, kMapCommand, 0);
  Pump(main);
  HWND map = FindMap(main);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(TextOf(map), L"Miralto — Map");
  EXPECT_EQ(GetActiveWindow(), map);
  EXPECT_NE(GetWindowLongW(map, GWL_STYLE) & WS_THICKFRAME, 0) << "it can be resized";
  const RECT place{60, 40, 60 + 500, 40 + 320};
  SetWindowPos(map, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER);

  // Closed, it is hidden; the main window stays as it was.
  PostMessageW(map, WM_CLOSE, 0, 0);
  Pump(main);
  ASSERT_TRUE(IsWindow(map));
  EXPECT_FALSE(IsWindowVisible(map));
  EXPECT_EQ(FindMap(main), nullptr);
  EXPECT_TRUE(IsWindowVisible(main));
  RECT main_now{};
  GetWindowRect(main, &main_now);
  EXPECT_TRUE(EqualRect(&main_now, &main_place));

  // F2, wherever the focus is in the main window, opens the same map where it was.
  SetFocus(shown.Box("Text1(0)"));
  PostMessageW(GetFocus(), WM_KEYDOWN, VK_F2, 1);
  Pump(main);
  EXPECT_EQ(FindMap(main), map);
  RECT now{};
  GetWindowRect(map, &now);
  EXPECT_TRUE(EqualRect(&now, &place));
  // And sent to the window itself.
  PostMessageW(map, WM_CLOSE, 0, 0);
  Pump(main);
  SendMessageW(main, WM_KEYDOWN, VK_F2, 1);
  EXPECT_EQ(FindMap(main), map);
}

TEST(MapWindowTest, TitleAndEntryInTheWindowsLanguage) {
  struct Case {
    form::Language language;
    const wchar_t* title;
    const wchar_t* entry;
  };
  for (const Case& c : {Case{form::Language::kEnglish, L"Miralto — Map", L"Map…"},
                        Case{form::Language::kChinese, L"Miralto — 地图", L"地图…"}}) {
    Shown shown(c.language);
    wchar_t entry[64]{};
    GetMenuStringW(GetSystemMenu(shown.window.handle(), FALSE), kMapCommand, entry, 64,
                   MF_BYCOMMAND);
    EXPECT_STREQ(entry, c.entry);
    const MapWindow& map = OpenMap(shown);
    EXPECT_EQ(TextOf(map.handle()), c.title);
  }
}

// Closing the main window closes its map with it; the program's loop then ends as before.
TEST(MapWindowTest, TheMapGoesWithTheMainWindow) {
  Shown shown;
  HWND map = OpenMap(shown).handle();
  SendMessageW(shown.window.handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(shown.window.handle(), nullptr);
  EXPECT_FALSE(IsWindow(map));
  EXPECT_EQ(shown.window.map_window()->handle(), nullptr);
}

TEST(MapWindowTest, PaintsTheModelsGoldenList) {
  // The view of the model's own test (tests/map), drawn by the window's GDI canvas at 96 dpi.
  Shown shown;
  MapWindow& window = OpenMap(shown, 240, 160);
  ASSERT_EQ(WindowDpi(window.handle()), 96u) << "the golden list is drawn at 96 dpi";
  map::MapModel& model = window.model();
  model.view().SetZoom(9.5);
  model.view().SetCentre({113.5, 22.5});
  model.SetMarker({113.288959, 23.236255}, CodeToTenths("8i4k7zwpg", {}));
  model.SetPoints({{113.4, 22.4}, {113.6, 22.55}, {130, 40}});
  Picture picture;
  const std::string drawing = Drawing(window, &picture);
  std::ifstream golden(MIRALTO_MAP_GOLDEN_DIR "/small_view.txt", std::ios::binary);
  ASSERT_TRUE(golden);
  EXPECT_EQ(drawing, std::string(std::istreambuf_iterator<char>(golden), {}));
  // And GDI drew them: a batch's point where the list puts it, the sea beside the view's edge.
  ASSERT_EQ(picture.width, 240);
  const map::Point point = model.view().ToPixel({113.6, 22.55});
  EXPECT_EQ(
      picture.At(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y))),
      0x1F6FEBu);
}

// A column of `picture` crossing a horizontal line at device row `y`: the line's rows are all of
// one colour, at most `ratio` rounded up of them, with other rows beside them.
void ExpectSharpLine(const Picture& picture, int column, double y, double ratio) {
  std::optional<std::uint32_t> line;
  int line_rows = 0, other_rows = 0;
  for (int row = static_cast<int>(std::floor(y - 2 * ratio));
       row <= static_cast<int>(std::ceil(y + 2 * ratio)); ++row) {
    if (row < 0 || row >= picture.height) continue;
    const std::uint32_t c = picture.At(column, row);
    const int red = static_cast<int>(c >> 16), blue = static_cast<int>(c & 0xFF);
    if (red > blue + 30) {
      if (!line) line = c;
      EXPECT_EQ(c, *line) << "row " << row;
      ++line_rows;
    } else {
      ++other_rows;
    }
  }
  EXPECT_GE(line_rows, 1);
  EXPECT_LE(line_rows, static_cast<int>(std::ceil(ratio)));
  EXPECT_GT(other_rows, 0);
}

// At 100 %, 150 % and 200 % (Windows tells the window by WM_DPICHANGED): the view told the ratio
// at the same size in view pixels, a click where the view puts its position, the code's zone line
// on whole device pixels. Each picture is kept as map-window-RATIOx.png, and one of both windows
// side by side as windows-with-map.png.
TEST(MapWindowTest, DrawsSharpInTheDevicesPixelsAtEveryDpi) {
  Shown shown;
  // At 200 % the window fits the test's screen of 1024 by 768 pixels, which bounds its size.
  MapWindow& window = OpenMap(shown, 480, 300);
  HWND map = window.handle();
  shown.Set("Text4", L"8i4k7zwpg");
  shown.Click("Command4");
  window.model().view().SetZoom(9);
  window.model().view().SetCentre({113.5, 22.6});
  for (const UINT dpi : {96u, 144u, 192u}) {
    SCOPED_TRACE(dpi);
    const double ratio = dpi / 96.0;
    // Windows suggests the frame round a client area of the same size in view pixels.
    RECT frame{}, client{};
    GetWindowRect(map, &frame);
    GetClientRect(map, &client);
    RECT suggested{frame.left, frame.top,
                   frame.right - client.right + MulDiv(480, static_cast<int>(dpi), 96),
                   frame.bottom - client.bottom + MulDiv(300, static_cast<int>(dpi), 96)};
    SendMessageW(map, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    Picture picture;
    const std::string drawing = Drawing(window, &picture);
    const map::View& view = window.model().view();
    EXPECT_EQ(view.pixel_ratio(), ratio);
    EXPECT_NEAR(view.width(), 480, 1 / ratio);
    EXPECT_NEAR(view.height(), 300, 1 / ratio);
    EXPECT_EQ(picture.width, static_cast<int>(std::lround(view.width() * ratio)));
    const std::string name = "map-window-" + Pixels(ratio) + "x.png";
    EXPECT_TRUE(SavePng(picture, name));

    const std::smatch found = [&drawing] {
      std::smatch match;
      std::regex_search(drawing, match, std::regex("stroke 1 #c0392ba0: 0,([0-9.]+) 480"));
      return match;
    }();
    ASSERT_FALSE(found.empty()) << "no grid line across this view";
    // A column in the middle of the widest gap between the lines down the view.
    std::vector<double> across{0, 480};
    const std::regex vertical(": ([0-9.]+),300 \\1,0");
    for (auto it = std::sregex_iterator(drawing.begin(), drawing.end(), vertical);
         it != std::sregex_iterator(); ++it) {
      across.push_back(std::stod((*it)[1].str()));
    }
    std::sort(across.begin(), across.end());
    double middle = 240, widest = 0;
    for (std::size_t i = 1; i < across.size(); ++i) {
      if (across[i] - across[i - 1] > widest) {
        widest = across[i] - across[i - 1];
        middle = (across[i] + across[i - 1]) / 2;
      }
    }
    ExpectSharpLine(picture, static_cast<int>(std::lround(middle * ratio)),
                    std::stod(found[1].str()) * ratio, ratio);

    // A click at a device pixel takes the position the view has there.
    const map::LonLat under = view.ToPosition({200, 150});
    Press(map, WM_LBUTTONDOWN, static_cast<int>(200 * ratio), static_cast<int>(150 * ratio));
    Press(map, WM_LBUTTONUP, static_cast<int>(200 * ratio), static_cast<int>(150 * ratio), 0);
    Pump(shown.window.handle());
    EXPECT_EQ(platform::Utf8(shown.Text("Text1(0)")), form::SixDecimals(under.lon));
    EXPECT_EQ(platform::Utf8(shown.Text("Text1(1)")), form::SixDecimals(under.lat));
  }
  // Both windows as the screen shows them, side by side, at 96 dpi.
  RECT suggested{};
  GetWindowRect(map, &suggested);
  SendMessageW(map, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
  SetClientSize(map, 480, 300);
  RECT main{};
  GetWindowRect(shown.window.handle(), &main);
  SetWindowPos(shown.window.handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT place{};
  GetWindowRect(map, &place);
  const SIZE size{place.right - place.left, place.bottom - place.top};
  SetWindowPos(map, nullptr, main.right - main.left + 8, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetForegroundWindow(map);
  RedrawWindow(shown.window.handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  RedrawWindow(map, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
  Pump(shown.window.handle());
  GdiFlush();
  const RECT both{0, 0, main.right - main.left + 8 + size.cx,
                  std::max<LONG>(main.bottom - main.top, size.cy)};
  const Picture screen = ScreenPixels(both);
  EXPECT_TRUE(SavePng(screen, "windows-with-map.png"));
  // The map's pixels on the screen are the ones it draws.
  const Picture drawn = PrintedClient(map);
  POINT origin{0, 0};
  ClientToScreen(map, &origin);
  EXPECT_EQ(screen.At(origin.x + 100, origin.y + 100), drawn.At(100, 100));
}

// At the dots per inch Windows runs at (MIRALTO_EXPECTED_DPI, set with the prefix's LogPixels):
// the map opens at its size in view pixels, scaled, and draws every device pixel of it.
TEST(MapWindowTest, OpensAtTheSystemDpi) {
  const char* expected = std::getenv("MIRALTO_EXPECTED_DPI");
  if (expected == nullptr) GTEST_SKIP() << "run with MIRALTO_EXPECTED_DPI=<the prefix's LogPixels>";
  const int dpi = std::atoi(expected);
  Shown shown;
  // 400 by 300 view pixels: 600 by 450 at 150 %, within the test's screen.
  MapWindow& window = OpenMap(shown, MulDiv(400, dpi, 96), MulDiv(300, dpi, 96));
  ASSERT_EQ(WindowDpi(window.handle()), static_cast<UINT>(dpi));
  RECT client{};
  GetClientRect(window.handle(), &client);
  ASSERT_EQ(client.right, MulDiv(400, dpi, 96));
  const Picture picture = PrintedClient(window.handle());
  const map::View& view = window.model().view();
  EXPECT_EQ(view.pixel_ratio(), dpi / 96.0);
  EXPECT_NEAR(view.width(), 400, 96.0 / dpi);
  EXPECT_NEAR(view.height(), 300, 96.0 / dpi);
  // The scale bar's foot, 10 view pixels from the bottom left corner, in black.
  EXPECT_EQ(picture.At(MulDiv(10, dpi, 96), client.bottom - MulDiv(10, dpi, 96)), 0u);
}

// Where the map's first size is larger than the screen (720 by 480 view pixels are 1080 by 720 at
// 150 %, and the tests' screen is 1024 by 768), it opens within the screen's free area, its view
// the client it has.
TEST(MapWindowTest, OpensWithinTheScreenAtTheSystemDpi) {
  if (std::getenv("MIRALTO_EXPECTED_DPI") == nullptr) {
    GTEST_SKIP() << "run with MIRALTO_EXPECTED_DPI=<the prefix's LogPixels>";
  }
  Shown shown;
  SendMessageW(shown.window.handle(), WM_SYSCOMMAND, kMapCommand, 0);
  Pump(shown.window.handle());
  MapWindow& window = *shown.window.map_window();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(
      GetMonitorInfoW(MonitorFromWindow(window.handle(), MONITOR_DEFAULTTONEAREST), &monitor));
  RECT frame{}, client{};
  GetWindowRect(window.handle(), &frame);
  EXPECT_GE(frame.left, monitor.rcWork.left);
  EXPECT_GE(frame.top, monitor.rcWork.top);
  EXPECT_LE(frame.right, monitor.rcWork.right);
  EXPECT_LE(frame.bottom, monitor.rcWork.bottom);
  GetClientRect(window.handle(), &client);
  const double ratio = WindowDpi(window.handle()) / 96.0;
  EXPECT_NEAR(window.model().view().width(), client.right / ratio, 1e-9);
  EXPECT_NEAR(window.model().view().height(), client.bottom / ratio, 1e-9);
}

TEST(MapWindowTest, AClickFillsTheMainWindowAndTheMarkerFollows) {
  Shown shown;
  MapWindow& window = OpenMap(shown, 400, 300);
  window.model().view().SetZoom(16);
  window.model().view().SetCentre({113.288959, 23.236255});
  Press(window.handle(), WM_LBUTTONDOWN, 200, 150);
  Press(window.handle(), WM_LBUTTONUP, 200, 150, 0);
  Pump(shown.window.handle());
  EXPECT_EQ(shown.Text("Text1(0)"), L"113.288959");
  EXPECT_EQ(shown.Text("Text1(1)"), L"23.236255");
  EXPECT_EQ(shown.Text("Text4"), L"8i4k7zwpg");
  // The marker on the degree fields' position, within a tenth of an arc-second of the click.
  const Tenths at = *shown.window.FieldsPosition();
  const map::Point marker = window.model().view().ToPixel({at.lon / 36000.0, at.lat / 36000.0});
  EXPECT_LT(std::abs(marker.x - 200), 2);
  EXPECT_LT(std::abs(marker.y - 150), 2);
  EXPECT_NE(Drawing(window).find(MarkerAt(marker)), std::string::npos);
}

TEST(MapWindowTest, DragWheelDoubleClickAndKeysMoveTheView) {
  Shown shown;
  MapWindow& window = OpenMap(shown, 400, 300);
  HWND map = window.handle();
  map::View& view = window.model().view();
  view.SetZoom(10);
  view.SetCentre({113.5, 22.5});
  const std::wstring code = shown.Text("Text4");

  // A drag moves the map with the pointer and picks nothing.
  const map::LonLat grabbed = view.ToPosition({100, 100});
  Press(map, WM_LBUTTONDOWN, 100, 100);
  Press(map, WM_MOUSEMOVE, 130, 110);
  Press(map, WM_MOUSEMOVE, 160, 140);
  Press(map, WM_LBUTTONUP, 160, 140, 0);
  Pump(shown.window.handle());
  const map::Point now = view.ToPixel(grabbed);
  EXPECT_NEAR(now.x, 160, 1e-6);
  EXPECT_NEAR(now.y, 140, 1e-6);
  EXPECT_EQ(shown.Text("Text4"), code);
  // The pointer moving with no button down moves nothing.
  Press(map, WM_MOUSEMOVE, 10, 10, 0);
  EXPECT_NEAR(view.ToPixel(grabbed).x, 160, 1e-6);

  // A wheel's notch zooms by half a step about the pointer (which comes in screen coordinates).
  const map::LonLat under = view.ToPosition({300, 80});
  POINT screen{300, 80};
  ClientToScreen(map, &screen);
  SendMessageW(map, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
  EXPECT_EQ(view.zoom(), 10.5);
  const map::Point kept = view.ToPixel(under);
  EXPECT_LT(std::abs(kept.x - 300), 0.5);
  EXPECT_LT(std::abs(kept.y - 80), 0.5);

  // A double click zooms in a step about the pointer, its first click picks as a click does.
  const map::LonLat clicked = view.ToPosition({50, 250});
  Press(map, WM_LBUTTONDOWN, 50, 250);
  Press(map, WM_LBUTTONUP, 50, 250, 0);
  Press(map, WM_LBUTTONDBLCLK, 50, 250);
  Press(map, WM_LBUTTONUP, 50, 250, 0);
  Pump(shown.window.handle());
  EXPECT_EQ(view.zoom(), 11.5);
  const map::Point stays = view.ToPixel(clicked);
  EXPECT_LT(std::abs(stays.x - 50), 0.5);
  EXPECT_LT(std::abs(stays.y - 250), 0.5);
  EXPECT_EQ(platform::Utf8(shown.Text("Text1(0)")), form::SixDecimals(clicked.lon));

  // + and - zoom about the middle (either key of each), an arrow moves the map by a quarter of
  // the view; with Ctrl held they do nothing.
  struct Key {
    WPARAM key;
    double zoom;
  };
  for (const Key& k : {Key{VK_OEM_PLUS, 12.5}, Key{VK_SUBTRACT, 11.5}, Key{VK_ADD, 12.5},
                       Key{VK_OEM_MINUS, 11.5}}) {
    PostMessageW(map, WM_KEYDOWN, k.key, 1);
    Pump(shown.window.handle());
    EXPECT_EQ(view.zoom(), k.zoom) << k.key;
  }
  const map::LonLat east = view.ToPosition({300, 150});
  PostMessageW(map, WM_KEYDOWN, VK_RIGHT, 1);
  Pump(shown.window.handle());
  const map::Point moved = view.ToPixel(east);
  EXPECT_LT(std::abs(moved.x - 200), 0.5);
  EXPECT_LT(std::abs(moved.y - 150), 0.5);
  BYTE keys[256]{};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  PostMessageW(map, WM_KEYDOWN, VK_OEM_PLUS, 1);
  Pump(shown.window.handle());
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(view.zoom(), 11.5);
}

TEST(MapWindowTest, TheMarkerFollowsTheMainWindowsButtons) {
  Shown shown;
  MapWindow& window = OpenMap(shown, 400, 300);
  window.model().view().SetZoom(12);
  window.model().view().SetCentre({100, 40});  // far from the code's position
  // A code, then ← (the degree fields) and ↓ (the decimal ones): the marker on its position, the
  // map centred there as it lay off the view.
  shown.Set("Text4", L"8i4k7zwpg");
  shown.Click("Command4");
  shown.Click("Command2");
  EXPECT_NE(Drawing(window).find(MarkerAt({200, 150})), std::string::npos);
  // ↑ and → from decimal fields a little east: the marker moves, the map stays.
  shown.Set("Text1(0)", L"113.300000");
  shown.Set("Text1(1)", L"23.236255");
  shown.Click("Command1");
  shown.Click("Command3");
  const Tenths at = *shown.window.FieldsPosition();
  const map::Point expected = window.model().view().ToPixel({at.lon / 36000.0, at.lat / 36000.0});
  EXPECT_GT(expected.x, 200);
  EXPECT_LT(expected.x, 400);
  EXPECT_NE(Drawing(window).find(MarkerAt(expected)), std::string::npos);
}

}  // namespace
}  // namespace miralto::win32
