/*
 * Implements the declared test driver helpers with plain Win32 and GDI calls. BoxWatcher's thread
 * scans the process's top-level windows, reads a found box with Read, stores it under `mutex_` and
 * posts OK, while Take and WaitAndTake drain that list under the same lock. WriteRecorder's thread
 * hook reaches its instance only through the file-level `recorder` pointer. PrintedClient and
 * ScreenPixels both render through Drawn, and SavePng hand-builds a PNG with stored deflate
 * blocks, an Adler-32 trailer and CRC-32 chunk checksums.
 */
#include "tests/win32/window_driver.h"

#include <array>
#include <chrono>
#include <fstream>
#include <string>

#include "win32/main_window.h"

namespace miralto::win32 {
namespace {

// A static hook procedure gets no instance, so the recorder's constructor sets this and its
// destructor clears it.
WriteRecorder* recorder = nullptr;

// A box is a visible window of the predefined dialog class "#32770", so one still hidden is
// skipped until a later scan.
bool IsMessageBox(HWND window) {
  std::wstring name(64, L'\0');
  // GetClassNameW returns the number of characters copied (0 on failure), so resize trims the
  // buffer to the name.
  name.resize(static_cast<std::size_t>(GetClassNameW(window, name.data(), 64)));
  return name == L"#32770" && IsWindowVisible(window);
}

// Whether `window` is the window's top level (not, say, a message box).
bool IsMainWindow(HWND window) {
  std::wstring name(64, L'\0');
  name.resize(static_cast<std::size_t>(GetClassNameW(window, name.data(), 64)));
  return name == L"MiraltoForm1";
}

// The pixels of what `draw` draws into a 32-bit bitmap of `width` by `height`.
template <typename Draw>
Picture Drawn(int width, int height, Draw draw) {
  Picture picture{width, height, {}};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so row 0 is the top row, as Picture expects.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // On failure the picture keeps its size but holds no pixels.
  if (bitmap == nullptr) return picture;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  draw(dc);
  // Flushes batched GDI drawing so the bits are complete before they are read.
  GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  picture.pixels.assign(first,
                        first + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // 32-bit BI_RGB pixels read as 0xXXRRGGBB; masking clears the unused top byte so pixels compare
  // as 0x00RRGGBB.
  for (std::uint32_t& pixel : picture.pixels) pixel &= 0xFFFFFF;
  // The bitmap is deselected before deletion, since GDI does not delete a bitmap still selected
  // into a DC.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return picture;
}

// Appends most significant byte first, as PNG needs: 13 appends 00 00 00 0D.
void AppendBig(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Table-driven CRC-32 with the reflected polynomial, as PNG chunks need; the table is built once,
// on the first call.
std::uint32_t Crc(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char byte : bytes) c = table[(c ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The length counts only the data, while the CRC covers the type and the data.
void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
  AppendBig(out, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type) + std::string(data);
  out += typed;
  AppendBig(out, Crc(typed));
}

// The message is the longest non-icon Static child, so a shorter static cannot replace it.
SeenBox Read(HWND box) {
  SeenBox seen;
  seen.title = TextOf(box);
  seen.owner = GetWindow(box, GW_OWNER);
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    std::wstring name(64, L'\0');
    name.resize(static_cast<std::size_t>(GetClassNameW(child, name.data(), 64)));
    if (_wcsicmp(name.c_str(), L"Static") != 0) continue;
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      seen.icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    } else {
      const std::wstring text = TextOf(child);
      if (text.size() > seen.text.size()) seen.text = text;
    }
  }
  return seen;
}

}  // namespace

std::wstring TextOf(HWND window) {
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  // WM_GETTEXT's size counts the terminating null, hence length + 1; the returned count then trims
  // the string.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

void Pump(HWND window) {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // PreTranslate gets each message first, but only while the window still exists.
    if (IsWindow(window) && PreTranslate(window, message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

Picture PrintedClient(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  // A client rectangle starts at (0, 0), so right and bottom are its width and height.
  return Drawn(client.right, client.bottom, [window](HDC dc) {
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  });
}

Picture ScreenPixels(const RECT& rect) {
  return Drawn(rect.right - rect.left, rect.bottom - rect.top, [&rect](HDC dc) {
    HDC screen = GetDC(nullptr);
    BitBlt(dc, 0, 0, rect.right - rect.left, rect.bottom - rect.top, screen, rect.left, rect.top,
           SRCCOPY);
    ReleaseDC(nullptr, screen);
  });
}

bool SavePng(const Picture& picture, const std::filesystem::path& path) {
  // Rows of filter 0 and RGB, in stored deflate blocks of at most 65535 bytes.
  std::string raw;
  for (int y = 0; y < picture.height; ++y) {
    raw += '\0';
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t pixel = picture.At(x, y);
      raw += static_cast<char>((pixel >> 16) & 0xFF);
      raw += static_cast<char>((pixel >> 8) & 0xFF);
      raw += static_cast<char>(pixel & 0xFF);
    }
  }
  std::string deflated = "\x78\x01";
  std::size_t at = 0;
  // The do-while emits at least one block, so even empty data ends in a final block. A 300×300
  // picture has 300 × 901 = 270300 raw bytes: four blocks of 65535 and a last one of 8160.
  do {
    const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
    deflated += static_cast<char>(at + length == raw.size() ? 1 : 0);  // the last block
    deflated += static_cast<char>(length & 0xFF);
    deflated += static_cast<char>(length >> 8);
    // NLEN, the one's complement of LEN, which readers check against it.
    deflated += static_cast<char>(~length & 0xFF);
    deflated += static_cast<char>((~length >> 8) & 0xFF);
    deflated.append(raw, at, length);
    at += length;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes, written big-endian after the blocks as the zlib trailer.
  std::uint32_t a = 1, b = 0;
  for (const char byte : raw) {
    a = (a + static_cast<unsigned char>(byte)) % 65521;
    b = (b + a) % 65521;
  }
  AppendBig(deflated, (b << 16) | a);
  std::string header;
  AppendBig(header, static_cast<std::uint32_t>(picture.width));
  AppendBig(header, static_cast<std::uint32_t>(picture.height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", deflated);
  AppendChunk(png, "IEND", "");
  std::ofstream file(path, std::ios::binary);
  file << png;
  // The stream state reports a failed open or write.
  return static_cast<bool>(file);
}

BoxWatcher::BoxWatcher(DWORD process)
    : process_(process == 0 ? GetCurrentProcessId() : process), thread_([this] { Watch(); }) {}

BoxWatcher::~BoxWatcher() {
  stop_ = true;
  // The join can last up to one pass, including up to 5 s waiting for a box to close.
  thread_.join();
}

void BoxWatcher::Watch() {
  while (!stop_) {
    struct Search {
      DWORD process;
      HWND box;
    } search{process_, nullptr};
    EnumWindows(
        [](HWND window, LPARAM l) -> BOOL {
          auto* search = reinterpret_cast<Search*>(l);
          DWORD process = 0;
          GetWindowThreadProcessId(window, &process);
          // Returning FALSE ends the enumeration at the first box of the process.
          if (process != search->process || !IsMessageBox(window)) return TRUE;
          search->box = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.box != nullptr) {
      // The box is read before it is closed, while its controls still exist.
      SeenBox seen = Read(search.box);
      {
        std::lock_guard lock(mutex_);
        seen_.push_back(std::move(seen));
      }
      // The message is posted rather than sent, so this thread does not wait on the box's thread.
      PostMessageW(search.box, WM_COMMAND, IDOK, 0);
      // Waits up to 500 × 10 ms = 5 s for the box to go, so the next scan does not read it again.
      for (int i = 0; i < 500 && IsWindow(search.box); ++i) Sleep(10);
    }
    Sleep(10);
  }
}

std::vector<SeenBox> BoxWatcher::Take() {
  std::lock_guard lock(mutex_);
  return std::exchange(seen_, {});
}

std::vector<SeenBox> BoxWatcher::WaitAndTake(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    {
      std::lock_guard lock(mutex_);
      // The lock is held only for the check; Take locks again, and after a timeout it may return
      // an empty list.
      if (!seen_.empty()) break;
    }
    Sleep(10);
  }
  return Take();
}

WriteRecorder::WriteRecorder()
    : hook_(
          SetWindowsHookExW(WH_CALLWNDPROC, &WriteRecorder::Hook, nullptr, GetCurrentThreadId())) {
  recorder = this;
}

WriteRecorder::~WriteRecorder() {
  recorder = nullptr;
  UnhookWindowsHookEx(hook_);
}

LRESULT CALLBACK WriteRecorder::Hook(int code, WPARAM w, LPARAM l) {
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(l);
  // Only WM_SETTEXT sent to children of the main window counts; the hook sees it before the window
  // procedure runs.
  if (code == HC_ACTION && recorder != nullptr && !recorder->paused_ &&
      call->message == WM_SETTEXT && (GetWindowLongW(call->hwnd, GWL_STYLE) & WS_CHILD) != 0 &&
      IsMainWindow(GetAncestor(call->hwnd, GA_PARENT))) {
    const auto* text = reinterpret_cast<const wchar_t*>(call->lParam);
    // A null text is recorded as an empty string.
    recorder->writes_.emplace_back(GetDlgCtrlID(call->hwnd), text != nullptr ? text : L"");
  }
  return CallNextHookEx(nullptr, code, w, l);
}

std::vector<std::pair<int, std::wstring>> WriteRecorder::Take() {
  return std::exchange(writes_, {});
}

}  // namespace miralto::win32
