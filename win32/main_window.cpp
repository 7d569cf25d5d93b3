/*
 * Builds and runs the program's main window from form::kControls and routes its input to the form
 * model. The constructor registers the class and creates the hidden window with `this` as its
 * create parameter, so Procedure can hand every later message to Handle. It then creates the
 * controls, names them for screen readers, adds the map entry and lays everything out for the
 * window's DPI, and runs Form_Load last. Row i of the table is controls_[i], places_[i] and child
 * id ControlId(i). Typed text reaches the model through EN_CHANGE unless ShowText is writing, and
 * a button click runs its handler, after which the map follows. The loop gives each message to
 * PreTranslate before dispatching it.
 */
#include "win32/main_window.h"

// The annotation service's GUIDs are defined here, where they are used.
#include <initguid.h>
#include <oleacc.h>

#include <array>

#include "form/pick.h"
#include "platform/windows_text.h"

namespace miralto::win32 {
namespace {

// Child ids are 100 + row; Handle turns an id back into a row by subtracting this.
constexpr int kFirstControlId = 100;
constexpr wchar_t kClassName[] = L"MiraltoForm1";
constexpr wchar_t kCaption[] = L"Miralto";
// No sizing border or maximize box: the window's size changes only with its DPI.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
// The table's design font: Tahoma 9 pt. Windows links a CJK face to Tahoma for the Chinese
// captions.
constexpr int kFontPoints = 9;

// MulDiv rounds: 100 pixels at 144 dpi gives 150, and 13 at 120 dpi gives 16.
int Scale(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

// A function of user32 that older Windows lack, looked up at run time.
template <typename Function>
Function User32(const char* name) {
  // GetProcAddress gives null where user32 lacks `name`; the callers keep the result in a static,
  // so each name is looked up once.
  return reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

HFONT CreateDesignFont(UINT dpi) {
  // Points to pixels at `dpi`, negative for the em height: 9 pt is 12 pixels at 96 dpi and 18 at
  // 144.
  return CreateFontW(-MulDiv(kFontPoints, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE,
                     FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
}

std::wstring WindowText(HWND control) {
  // Room for the terminator, then cut to what was copied; a failed copy returns 0 and leaves the
  // text empty.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

int ControlId(std::size_t row) { return kFirstControlId + static_cast<int>(row); }

SIZE FrameSize(SIZE client, DWORD style, DWORD ex_style, UINT dpi) {
  RECT rect{0, 0, client.cx, client.cy};
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  // Where this is missing, the frame is computed at the system's DPI instead of the window's.
  static const auto adjust = User32<AdjustForDpi>("AdjustWindowRectExForDpi");
  if (adjust != nullptr) {
    adjust(&rect, style, FALSE, ex_style, dpi);
  } else {
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
  }
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure, UINT style,
                         HBRUSH background) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  // A class already registered under `name` is left as it is, so the first registration's
  // procedure and style hold.
  if (GetClassInfoExW(instance, name, &window_class)) return;
  window_class.style = style;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  // The icon resource holds 32x32 and 16x16 images; each size takes its own.
  window_class.hIcon = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                 GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR | LR_SHARED));
  window_class.hIconSm = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR | LR_SHARED));
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  window_class.hbrBackground = background;
  window_class.lpszClassName = name;
  RegisterClassExW(&window_class);
}

void SetClientSize(HWND window, SIZE client, DWORD style, DWORD ex_style, UINT dpi) {
  SIZE frame = FrameSize(client, style, ex_style, dpi);
  SetWindowPos(window, nullptr, 0, 0, frame.cx, frame.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT actual{};
  GetClientRect(window, &actual);
  // The second pass corrects the frame by what the first missed: asking for 400×300 and getting
  // 396×296 grows the frame by 4 each way.
  if (actual.right != client.cx || actual.bottom != client.cy) {
    frame.cx += client.cx - actual.right;
    frame.cy += client.cy - actual.bottom;
    SetWindowPos(window, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

form::Language UserLanguage() {
  // The language as a locale name ("zh-CN"), so that the one rule of LanguageOf decides.
  std::array<wchar_t, LOCALE_NAME_MAX_LENGTH> name{};
  const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  // A language with no locale name falls back to English.
  if (LCIDToLocaleName(locale, name.data(), static_cast<int>(name.size()), 0) == 0) {
    return form::Language::kEnglish;
  }
  return form::LanguageOf(platform::Utf8(name.data()));
}

UINT WindowDpi(HWND window) {
  using GetDpi = UINT(WINAPI*)(HWND);
  static const auto get_dpi = User32<GetDpi>("GetDpiForWindow");
  if (get_dpi != nullptr) {
    // A result of 0 falls through to the screen's DPI.
    if (const UINT dpi = get_dpi(window); dpi != 0) return dpi;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // A screen that reports no DPI counts as 96.
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

MainWindow::MainWindow(HINSTANCE instance, form::CorrectionStore& store, form::Language language)
    : instance_(instance), language_(language), form_(store, *this) {
  // The window must exist before the controls it parents, and the controls before they are named
  // and placed. Form_Load runs last, so its ShowText and ShowFailure find the controls; failures
  // it reports before Show wait in pending_.
  RegisterWindowClass(instance, kClassName, &MainWindow::Procedure, 0,
                      reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  window_ = CreateWindowExW(kExStyle, kClassName, kCaption, kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
  CreateControls();
  NameControls();
  AddMapEntry();
  ApplyDpi(WindowDpi(window_));
  form_.Form_Load();
}

MainWindow::~MainWindow() {
  // window_ is null once the user has closed the window (WM_NCDESTROY), and then it is not
  // destroyed twice.
  if (window_ != nullptr) DestroyWindow(window_);
  if (font_ != nullptr) DeleteObject(font_);
  if (names_ != nullptr) names_->Release();
  // Uninitialised only where this window's CoInitializeEx succeeded; S_FALSE, for a thread already
  // initialised, counts too and needs its own call.
  if (com_) CoUninitialize();
}

void MainWindow::NameControls() {
  // COM must be initialised on this thread before the annotation service can be created.
  com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  void* service = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, &service))) {
    return;  // no annotations: readers fall back to the nearest label
  }
  names_ = static_cast<IAccPropServices*>(service);
  // controls_ is in table order, so row also indexes form::kControls.
  for (std::size_t row = 0; row < controls_.size(); ++row) {
    const form::ControlSpec& entry = form::kControls[row];
    if (entry.kind == form::ControlKind::kLabel) continue;  // a label's name is its caption
    std::wstring name = platform::Wide(form::RoleText(entry, language_));
    names_->SetHwndPropStr(controls_[row], static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                           PROPID_ACC_NAME, name.data());
  }
}

void MainWindow::ForgetNames() {
  if (names_ == nullptr) return;
  // Only the name is cleared; ClearHwndProps takes an array of properties, here of one.
  MSAAPROPID name = PROPID_ACC_NAME;
  for (HWND control : controls_) {
    names_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &name, 1);
  }
}

void MainWindow::AddMapEntry() {
  HMENU menu = GetSystemMenu(window_, FALSE);
  if (menu == nullptr) return;
  const std::wstring entry = platform::Wide(form::MapText("Map…", language_));
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  // kMapCommand comes back as WM_SYSCOMMAND, which Handle tests with the low four bits masked.
  AppendMenuW(menu, MF_STRING, kMapCommand, entry.c_str());
}

void MainWindow::ShowMap() {
  // Made on first use and kept, so later calls show the same window again.
  if (map_ == nullptr) map_ = std::make_unique<MapWindow>(instance_, *this);
  map_->Show();
}

void MainWindow::PickPosition(double lon, double lat) {
  form::PickPosition(form_, *this, lon, lat);
  // The marker moves to the fields as PickPosition left them.
  if (map_ != nullptr) map_->Follow();
}

std::optional<Tenths> MainWindow::FieldsPosition() const { return form::FieldsPosition(form_); }

void MainWindow::CreateControls() {
  controls_.reserve(form::kControls.size());
  // Created in the table's order, which is the order Tab follows.
  for (std::size_t row = 0; row < form::kControls.size(); ++row) {
    const form::ControlSpec& entry = form::kControls[row];
    const wchar_t* window_class = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD ex_style = 0;
    // A label's or button's caption comes from the table; a text box starts with the model's
    // current text instead.
    std::wstring text = platform::Wide(entry.text);
    switch (entry.kind) {
      case form::ControlKind::kLabel:
        // Never wrapped, no & mnemonics: the caption shows as written.
        style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
        break;
      case form::ControlKind::kTextBox:
        window_class = L"EDIT";
        style |= WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
        ex_style = WS_EX_CLIENTEDGE;
        text = platform::Wide(form_.Text(entry.name));
        break;
      case form::ControlKind::kButton:
        window_class = L"BUTTON";
        style |= WS_TABSTOP | BS_PUSHBUTTON;
        break;
    }
    // Created with no size; ApplyDpi places and sizes them. The id carries the row.
    HWND control = CreateWindowExW(ex_style, window_class, text.c_str(), style, 0, 0, 0, 0, window_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(row))),
                                   instance_, nullptr);
    if (entry.kind == form::ControlKind::kTextBox) {
      SendMessageW(control, EM_SETLIMITTEXT, 0, 0);  // no limit on what is typed
    }
    controls_.push_back(control);
  }
}

void MainWindow::PlaceAt96Dpi(UINT dpi) {
  // A font at `dpi` used only to measure captions, and deleted afterwards.
  HFONT font = CreateDesignFont(dpi);
  HDC dc = GetDC(window_);
  HGDIOBJ old_font = SelectObject(dc, font);
  places_.clear();
  for (std::size_t row = 0; row < form::kControls.size(); ++row) {
    const form::ControlSpec& entry = form::kControls[row];
    form::Rect place = form::Pixels(entry);
    if (entry.kind == form::ControlKind::kLabel) {
      const std::wstring caption = platform::Wide(entry.text);
      SIZE extent{};
      GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
      // Text does not scale exactly with the font: the width it needs at `dpi`, in pixels at 96
      // dpi rounded up, so that scaled back it holds the caption whole.
      const int needed = (extent.cx * 96 + static_cast<int>(dpi) - 1) / static_cast<int>(dpi);
      const form::LabelFit fit = form::FitLabel(entry, needed);
      place = fit.place;
      // The left edge moves in by the inset and the width shrinks by as much, so the right edge
      // stays put.
      place.left += fit.inset;
      place.width -= fit.inset;
    }
    places_.push_back(place);
  }
  SelectObject(dc, old_font);
  ReleaseDC(window_, dc);
  DeleteObject(font);
}

void MainWindow::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  PlaceAt96Dpi(dpi);
  HFONT font = CreateDesignFont(dpi);
  // places_ was just rebuilt with one entry per table row, so it matches controls_ row for row.
  for (std::size_t row = 0; row < controls_.size(); ++row) {
    const form::Rect& place = places_[row];
    SetWindowPos(controls_[row], nullptr, Scale(place.left, dpi), Scale(place.top, dpi),
                 Scale(place.width, dpi), Scale(place.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(controls_[row], WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  // The old font is deleted only after every control has been given the new one, as a control
  // keeps using the handle it was given.
  if (font_ != nullptr) DeleteObject(font_);
  font_ = font;
  SetClientSize(window_, {Scale(form::kClientWidth, dpi), Scale(form::kClientHeight, dpi)}, kStyle,
                kExStyle, dpi);
}

void MainWindow::Show(int show_command) {
  ShowWindow(window_, show_command);
  UpdateWindow(window_);
  // shown_ is set first, so the pending failure is shown and not queued again.
  shown_ = true;
  SetFocus(controls_.front());  // Text3(0), the first of the tab order
  if (pending_) {
    const form::Failure failure = std::move(*pending_);
    // Emptied before the message box, so it is never shown twice.
    pending_.reset();
    ShowFailure(failure);
  }
}

HWND MainWindow::Control(std::string_view name) const {
  const auto row = form::ControlRow(name);
  return row ? controls_[*row] : nullptr;
}

void MainWindow::ShowText(std::string_view control, const std::string& text) {
  HWND box = Control(control);
  if (box == nullptr) return;
  // SetWindowTextW makes the box send EN_CHANGE at once; the flag keeps Handle from forwarding the
  // model's own text back to it as typing.
  writing_ = true;
  SetWindowTextW(box, platform::Wide(text).c_str());
  writing_ = false;
}

void MainWindow::ShowFailure(const form::Failure& failure) {
  if (!shown_) {
    // Before Show only one failure is kept: a later one replaces an earlier one.
    pending_ = failure;
    return;
  }
  const std::wstring text = platform::Wide(form::FailureText(failure, language_));
  MessageBoxW(window_, text.c_str(), kCaption, MB_OK | MB_ICONERROR);
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
    // `this` comes in with WM_NCCREATE; messages before it, and after WM_NCDESTROY clears it, go
    // to DefWindowProcW.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, w, l);
  return self->Handle(window, message, w, l);
}

LRESULT MainWindow::Handle(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(w);
      // Ids outside the table's rows, such as IDOK and IDCANCEL from the dialog keys, go on to
      // DefWindowProcW.
      if (id < kFirstControlId || id >= ControlId(form::kControls.size())) break;
      const form::ControlSpec& entry =
          form::kControls[static_cast<std::size_t>(id - kFirstControlId)];
      const int code = HIWORD(w);
      if (entry.kind == form::ControlKind::kButton && code == BN_CLICKED) {
        // The handler is a member of Form1; a button with none is still followed by the map.
        if (const form::ClickHandler click = form::HandlerOf(entry.name)) (form_.*click)();
        // The marker follows the fields as the handler left them.
        if (map_ != nullptr) map_->Follow();
      } else if (entry.kind == form::ControlKind::kTextBox && code == EN_CHANGE && !writing_) {
        // A notification's lParam is the control that sent it.
        form_.SetText(entry.name, platform::Utf8(WindowText(reinterpret_cast<HWND>(l))));
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of a system command, so they are masked off.
      if ((w & 0xFFF0) == kMapCommand) {
        ShowMap();
        return 0;
      }
      break;
    case WM_KEYDOWN:
      if (w == VK_F2) {
        ShowMap();
        return 0;
      }
      break;
    case WM_DPICHANGED: {
      // Windows suggests where the window goes; its size follows from the client area.
      const auto* suggested = reinterpret_cast<const RECT*>(l);
      // Only the suggested position is used; the size comes from ApplyDpi's client area. The DPI's
      // x and y are equal, so HIWORD serves.
      SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      ApplyDpi(HIWORD(w));
      return 0;
    }
    case WM_ACTIVATE:
      // As a dialog does: the focused control is kept while another window (a message box) is
      // active, and gets the focus back through WM_SETFOCUS below.
      if (LOWORD(w) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window, focus)) focus_ = focus;
      }
      break;
    case WM_SETFOCUS:
      // The window itself takes no keys: they would go nowhere.
      if (focus_ != nullptr && IsChild(window, focus_)) {
        SetFocus(focus_);
      } else if (!controls_.empty()) {
        SetFocus(controls_.front());
      }
      return 0;
    case WM_DESTROY:
      ForgetNames();  // the controls still exist
      break;
    case WM_NCDESTROY:
      // Later messages skip Handle, and window_ null means handle() reports the window closed and
      // the destructor leaves it alone.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_ = nullptr;
      focus_ = nullptr;
      controls_.clear();
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, w, l);
}

bool PreTranslate(HWND window, MSG& message) {
  // F2 opens the map wherever the focus is in the window, as the system menu's entry does.
  if (message.message == WM_KEYDOWN && message.wParam == VK_F2 &&
      (message.hwnd == window || IsChild(window, message.hwnd))) {
    // Sent as the system menu's command, so F2 and "Map…" take the same path through Handle.
    SendMessageW(window, WM_SYSCOMMAND, kMapCommand, 0);
    return true;
  }
  // Enter presses the focused button; no button is pressed by Enter from elsewhere.
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
    HWND focus = GetFocus();
    // Only a focused push button of this window takes Enter; BM_CLICK makes it send BN_CLICKED as
    // a mouse click does.
    if (focus != nullptr && IsChild(window, focus) &&
        (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) !=
            0) {
      SendMessageW(focus, BM_CLICK, 0, 0);
      return true;
    }
  }
  // The remaining dialog keys (Tab, Shift+Tab and Space) are handled here.
  return IsDialogMessageW(window, &message) != FALSE;
}

int RunMessageLoop(HWND window) {
  MSG message{};
  while (IsWindow(window)) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // WM_QUIT ends the loop with its exit code; a failed GetMessageW ends it with 1, and a
    // destroyed window with 0.
    if (got == 0) return static_cast<int>(message.wParam);
    if (got < 0) return 1;
    if (PreTranslate(window, message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace miralto::win32
