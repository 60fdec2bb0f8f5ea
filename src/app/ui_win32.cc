#include "app/ui_win32.h"

#include <commdlg.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "app/caption_fit.h"
#include "app/form_layout.h"

namespace kestrin {

namespace {

constexpr char kWindowClass[] = "KestrinForm";
constexpr char kMessageTitle[] = "Kestrin";
constexpr char kFontFace[] = "MS Sans Serif";
// Room for the chosen path: far more than the system's usual limit, as
// longer paths can be typed.
constexpr size_t kPathRoom = 4096;
// Control ids of the buttons: kFirstButtonId + the button's index.
constexpr int kFirstButtonId = 100;
// Pixels of a control's width that its caption can't take: a label keeps
// one at each side; a push button has its frame and the system's space
// around the text.
constexpr int kLabelMargin = 2;
constexpr int kButtonMargin = 12;

// A fixed dialog frame: caption with the system menu and the close box, no
// minimise or maximise box, no sizing border.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_DLGMODALFRAME;

// "Description|pattern|..." as the dialog wants it: each part ended by a
// zero, the whole ended by one more.
std::vector<char> DialogFilter(const std::string& filter) {
  std::vector<char> out(filter.begin(), filter.end());
  std::replace(out.begin(), out.end(), '|', '\0');
  out.push_back('\0');
  out.push_back('\0');
  return out;
}

}  // namespace

Win32Ui::Win32Ui(HINSTANCE instance) : instance_(instance) {
  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance_;
  window_class.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  if (!RegisterClassA(&window_class)) return;

  // The outer size that gives the client area its size.
  RECT rect = {0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&rect, kWindowStyle, FALSE, kWindowExStyle);
  window_ = CreateWindowExA(kWindowExStyle, kWindowClass, kWindowTitle, kWindowStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                            instance_, this);
  if (!window_) return;
  // The system menu of a window that can't be sized or minimised.
  HMENU menu = GetSystemMenu(window_, FALSE);
  if (menu) {
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
  }
  CreateControls();
}

Win32Ui::~Win32Ui() {
  if (window_) DestroyWindow(window_);
  for (const auto& entry : fonts_) DeleteObject(entry.second);
}

HFONT Win32Ui::Font(int height, int char_width) {
  HFONT& font = fonts_[{height, char_width}];
  if (!font) {
    font = CreateFontA(-height, char_width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, kFontFace);
  }
  return font;
}

SIZE Win32Ui::TextExtent(HFONT font, const std::string& text) const {
  SIZE size = {0, 0};
  HDC dc = GetDC(window_);
  if (!dc) return size;
  HGDIOBJ old_font = SelectObject(dc, font);
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old_font);
  ReleaseDC(window_, dc);
  return size;
}

HFONT Win32Ui::FittingFont(const std::string& caption, int room) {
  const CaptionFont fit = FitCaption(caption, room, kFontHeight, [this](const std::string& text, const CaptionFont& f) {
    HFONT font = Font(f.height, f.char_width);
    return font ? static_cast<int>(TextExtent(font, text).cx) : 0;
  });
  return Font(fit.height, fit.char_width);
}

void Win32Ui::FitButtonCaption(HWND button, const std::string& caption) {
  RECT rect;
  if (!GetClientRect(button, &rect)) return;
  HFONT font = FittingFont(caption, rect.right - rect.left - kButtonMargin);
  if (font) SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void Win32Ui::CreateControls() {
  // 8 points: 11 pixels of character height at the usual 96 dots per inch.
  // Each caption gets that font, or a smaller one where the face in use
  // draws it wider than its control (FitCaption).
  HFONT font = Font(kFontHeight, 0);
  if (font) caption_height_ = TextExtent(font, "Ag").cy;
  // Buttons first, in tab order, so that Tab moves through them as listed;
  // then the labels, which take no focus. The memos are line lists of the
  // form and have no control.
  std::vector<const ControlLayout*> buttons;
  for (const ControlLayout& c : kFormControls) {
    if (c.kind == ControlKind::kButton) buttons.push_back(&c);
  }
  std::sort(buttons.begin(), buttons.end(),
            [](const ControlLayout* a, const ControlLayout* b) { return a->tab_order < b->tab_order; });
  std::vector<HWND> controls;
  for (const ControlLayout* c : buttons) {
    const int index = static_cast<int>(c->button);
    HWND button = CreateWindowExA(0, "BUTTON", c->caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                  c->x, c->y, c->width, c->height, window_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstButtonId + index)),
                                  instance_, nullptr);
    buttons_[static_cast<size_t>(index)] = button;
    if (button) FitButtonCaption(button, c->caption);
  }
  for (const ControlLayout& c : kFormControls) {
    if (c.kind != ControlKind::kLabel) continue;
    // Drawn by the window itself: one line, centred (a centred static would
    // wrap a text that is too wide).
    HWND label = CreateWindowExA(0, "STATIC", c.caption, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, c.x, c.y, c.width,
                                 c.height, window_, nullptr, instance_, nullptr);
    HFONT label_font = FittingFont(c.caption, c.width - 2 * kLabelMargin);
    if (label && label_font) SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(label_font), FALSE);
  }
}

void Win32Ui::DrawLabel(const DRAWITEMSTRUCT* item) {
  char text[256];
  const int length = GetWindowTextA(item->hwndItem, text, static_cast<int>(sizeof(text)));
  RECT rect = item->rcItem;
  FillRect(item->hDC, &rect, GetSysColorBrush(COLOR_BTNFACE));
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(item->hwndItem, WM_GETFONT, 0, 0));
  HGDIOBJ old_font = font ? SelectObject(item->hDC, font) : nullptr;
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, GetSysColor(COLOR_BTNTEXT));
  // A smaller font stands in the middle of the line that the full-size
  // font takes at the label's top.
  if (caption_height_ > 0) rect.bottom = std::min(rect.bottom, rect.top + static_cast<LONG>(caption_height_));
  DrawTextA(item->hDC, text, length, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (old_font) SelectObject(item->hDC, old_font);
}

void Win32Ui::Show() {
  if (!window_) return;
  RECT rect;
  GetWindowRect(window_, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  if (buttons_[0]) SetFocus(buttons_[0]);
}

void Win32Ui::Run() {
  MSG message;
  while (!terminated_ && GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Tab, the arrow keys, Enter and Space work the buttons as in a dialog.
    if (window_ && IsDialogMessageA(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

LRESULT CALLBACK Win32Ui::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  Win32Ui* ui = reinterpret_cast<Win32Ui*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (ui && ui->window_ == window) return ui->HandleMessage(message, wparam, lparam);
  return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT Win32Ui::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND: {
      const int index = LOWORD(wparam) - kFirstButtonId;
      if (HIWORD(wparam) == BN_CLICKED && index >= 0 && index < kButtonCount) {
        // The action runs here, to its end, before the next message. An
        // exception must not cross the system's frames: it ends the action
        // and is shown.
        try {
          if (on_click_) on_click_(static_cast<ButtonId>(index));
        } catch (const std::exception& e) {
          ShowException(e.what());
        }
        return 0;
      }
      break;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (item->CtlType != ODT_STATIC) break;
      DrawLabel(item);
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wparam, lparam);
}

void Win32Ui::SetButtonEnabled(ButtonId button, bool enabled) {
  HWND b = buttons_[static_cast<size_t>(button)];
  if (b) EnableWindow(b, enabled ? TRUE : FALSE);
}

void Win32Ui::SetButtonCaption(ButtonId button, const std::string& caption) {
  HWND b = buttons_[static_cast<size_t>(button)];
  if (!b) return;
  FitButtonCaption(b, caption);
  SetWindowTextA(b, caption.c_str());
}

std::string Win32Ui::ButtonCaption(ButtonId button) const {
  HWND b = buttons_[static_cast<size_t>(button)];
  if (!b) return std::string();
  std::string caption(static_cast<size_t>(GetWindowTextLengthA(b)) + 1, '\0');
  caption.resize(static_cast<size_t>(GetWindowTextA(b, caption.data(), static_cast<int>(caption.size()))));
  return caption;
}

void Win32Ui::Flush() {
  if (window_) RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

bool Win32Ui::RunOpenDialog(const OpenDialogSettings& settings, std::string* path) {
  std::vector<char> filter = DialogFilter(settings.filter);
  std::vector<char> file(kPathRoom, '\0');
  settings.file_name.copy(file.data(), std::min(settings.file_name.size(), file.size() - 1));

  OPENFILENAMEA dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = filter.data();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = settings.title.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  // Cancel, and a dialog that fails to open, leave everything as it was.
  if (!GetOpenFileNameA(&dialog)) return false;
  *path = file.data();
  return true;
}

void Win32Ui::ShowMessage(const std::string& text) {
  MessageBoxA(window_, text.c_str(), kMessageTitle, MB_OK);
}

void Win32Ui::ShowException(const std::string& text) {
  MessageBoxA(window_, text.c_str(), kMessageTitle, MB_OK | MB_ICONSTOP);
}

void Win32Ui::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

}  // namespace kestrin
