#include "app/ui_win32.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "app/caption_fit.h"
#include "app/choice_box_win32.h"
#include "app/form_layout.h"
#include "app/modal_win32.h"
#include "app/open_dialog_win32.h"
#include "app/report_window_win32.h"
#include "app/road_layout.h"
#include "app/tab_order.h"

namespace kestrin {

namespace {

constexpr char kWindowClass[] = "KestrinForm";
constexpr char kMessageTitle[] = "Kestrin";
constexpr char kFontFace[] = "MS Sans Serif";
// Control ids of the buttons: kFirstButtonId + the button's index; of the
// road's buttons, kFirstRoadButtonId + theirs.
constexpr int kFirstButtonId = 100;
constexpr int kFirstRoadButtonId = 200;
// Posted once files were dropped: their action runs from the message loop,
// after the drop has ended.
constexpr UINT kDeliverDrop = WM_APP + 1;
// A tooltip's text wraps at this width.
constexpr int kTooltipWidth = 300;
// Pixels of a control's width that its caption can't take: a label keeps
// one at each side; a push button has its frame and the system's space
// around the text.
constexpr int kLabelMargin = 2;
constexpr int kButtonMargin = 12;

// A fixed dialog frame: caption with the system menu and the close box, no
// minimise or maximise box, no sizing border.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_DLGMODALFRAME;

}  // namespace

Win32Ui::Win32Ui(HINSTANCE instance) : instance_(instance) {
  if (!RegisterWindowClass(kWindowClass, WindowProc, instance_)) return;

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
  CreateRoadControls();
  DragAcceptFiles(window_, TRUE);
  StartWin32Dialogs();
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
  const std::vector<const ControlLayout*> buttons = ButtonsInTabOrder(kFormControls);
  for (const ControlLayout* c : buttons) {
    const int index = static_cast<int>(c->button);
    buttons_[static_cast<size_t>(index)] =
        MakeButton(c->caption, c->x, c->y, c->width, c->height, kFirstButtonId + index);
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

HWND Win32Ui::MakeButton(const char* caption, int x, int y, int width, int height, int id) {
  HWND button = CreateWindowExA(0, "BUTTON", caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, x, y,
                                width, height, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_,
                                nullptr);
  if (button) FitButtonCaption(button, caption);
  return button;
}

void Win32Ui::SetCaption(HWND button, const std::string& caption) {
  if (!button) return;
  FitButtonCaption(button, caption);
  SetWindowTextA(button, caption.c_str());
}

void Win32Ui::CreateRoadControls() {
  INITCOMMONCONTROLSEX common = {sizeof(common), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&common);
  tooltips_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_,
                              nullptr);
  if (tooltips_) SendMessageA(tooltips_, TTM_SETMAXTIPWIDTH, 0, kTooltipWidth);
  // The road's buttons come after the four in tab order.
  const std::vector<const RoadControlLayout*> buttons = ButtonsInTabOrder(kRoadControls);
  for (const RoadControlLayout* c : buttons) {
    const int index = static_cast<int>(c->button);
    HWND button = MakeButton(c->caption, c->x, c->y, c->width, c->height, kFirstRoadButtonId + index);
    road_buttons_[static_cast<size_t>(index)] = button;
    AddTooltip(button, c->tooltip);
  }
  for (const RoadControlLayout& c : kRoadControls) {
    if (c.kind == ControlKind::kButton) continue;
    // SS_NOTIFY: the status line takes the mouse, for its tooltip.
    const DWORD notify = c.kind == ControlKind::kStatus ? SS_NOTIFY : 0;
    HWND label = CreateWindowExA(0, "STATIC", c.caption, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW | notify, c.x, c.y,
                                 c.width, c.height, window_, nullptr, instance_, nullptr);
    if (!label) continue;
    // The status line's text changes: the full-size font, its text cut
    // to fit (SetStatus).
    HFONT font = c.kind == ControlKind::kStatus ? Font(kFontHeight, 0) : FittingFont(c.caption, c.width - 2 * kLabelMargin);
    if (font) SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (c.kind == ControlKind::kStatus) {
      status_ = label;
      AddTooltip(label, c.caption);
    }
  }
}

void Win32Ui::AddTooltip(HWND control, const std::string& text) {
  if (!tooltips_ || !control) return;
  // The size every version of the common controls knows.
  TOOLINFOA tool = {};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<char*>(text.c_str());
  SendMessageA(tooltips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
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
  Win32Ui* ui = static_cast<Win32Ui*>(CreationState(window, message, lparam));
  if (ui && ui->window_ == window) return ui->HandleMessage(message, wparam, lparam);
  return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT Win32Ui::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND: {
      if (HIWORD(wparam) != BN_CLICKED) break;
      // The action runs here, to its end, before the next message.
      const int index = LOWORD(wparam) - kFirstButtonId;
      if (index >= 0 && index < kButtonCount) {
        RunAction([this, index] {
          if (on_click_) on_click_(static_cast<ButtonId>(index));
        });
        return 0;
      }
      const int road = LOWORD(wparam) - kFirstRoadButtonId;
      if (road >= 0 && road < kRoadButtonCount) {
        RunAction([this, road] {
          if (on_road_click_) on_road_click_(static_cast<RoadButton>(road));
        });
        return 0;
      }
      break;
    }
    case WM_DROPFILES:
      TakeDrop(reinterpret_cast<HDROP>(wparam));
      return 0;
    case kDeliverDrop: {
      std::vector<std::string> paths = std::move(dropped_);
      dropped_.clear();
      if (!paths.empty()) {
        RunAction([this, &paths] {
          if (on_drop_) on_drop_(paths);
        });
      }
      return 0;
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

void Win32Ui::RunAction(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    ShowException(e.what());
  }
}

void Win32Ui::TakeDrop(HDROP drop) {
  std::vector<std::string> paths;
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileA(drop, i, nullptr, 0);
    std::string path(static_cast<size_t>(length) + 1, '\0');
    path.resize(DragQueryFileA(drop, i, path.data(), length + 1));
    if (!path.empty()) paths.push_back(path);
  }
  DragFinish(drop);
  // A drop while the last one waits for its turn is left alone.
  if (paths.empty() || !dropped_.empty()) return;
  dropped_ = std::move(paths);
  PostMessageA(window_, kDeliverDrop, 0, 0);
}

void Win32Ui::SetButtonEnabled(ButtonId button, bool enabled) {
  HWND b = buttons_[static_cast<size_t>(button)];
  if (b) EnableWindow(b, enabled ? TRUE : FALSE);
}

void Win32Ui::SetButtonCaption(ButtonId button, const std::string& caption) {
  SetCaption(buttons_[static_cast<size_t>(button)], caption);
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
  // A look at the queue, taking nothing from it: the system then doesn't
  // take a window that shows an action's progress for one that hangs (and
  // draw it as "Not Responding" over the status line). No click is served
  // before the action ends.
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
}

bool Win32Ui::RunOpenDialog(const OpenDialogSettings& settings, std::string* path) {
  return RunWin32OpenDialog(window_, settings, path);
}

void Win32Ui::ShowMessage(const std::string& text) {
  MessageBoxA(window_, text.c_str(), kMessageTitle, MB_OK);
}

void Win32Ui::ShowException(const std::string& text) {
  MessageBoxA(window_, text.c_str(), kMessageTitle, MB_OK | MB_ICONSTOP);
}

void Win32Ui::SetRoadButtonEnabled(RoadButton button, bool enabled) {
  HWND b = road_buttons_[static_cast<size_t>(button)];
  if (b) EnableWindow(b, enabled ? TRUE : FALSE);
}

void Win32Ui::SetRoadButtonCaption(RoadButton button, const std::string& caption) {
  SetCaption(road_buttons_[static_cast<size_t>(button)], caption);
}

bool Win32Ui::ButtonEnabled(ButtonId button) const {
  HWND b = buttons_[static_cast<size_t>(button)];
  return b && IsWindowEnabled(b);
}

void Win32Ui::SetStatus(const std::string& text) {
  if (!status_) return;
  // A text too wide for the line loses its start, where a path has the
  // folders least telling.
  RECT rect;
  GetClientRect(status_, &rect);
  const int room = static_cast<int>(rect.right - rect.left) - 2 * kLabelMargin;
  HFONT font = Font(kFontHeight, 0);
  std::string shown = text;
  if (font && TextExtent(font, shown).cx > room) {
    shown = "...";
    for (size_t cut = 1; cut < text.size(); ++cut) {
      const std::string tail = "..." + text.substr(cut);
      if (TextExtent(font, tail).cx <= room) {
        shown = tail;
        break;
      }
    }
  }
  SetWindowTextA(status_, shown.c_str());
  InvalidateRect(status_, nullptr, TRUE);
  if (tooltips_) {
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(status_);
    tool.lpszText = const_cast<char*>(text.c_str());
    SendMessageA(tooltips_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

bool Win32Ui::RunFolderDialog(const std::string& title, const std::string& start, std::string* path) {
  return RunWin32FolderDialog(window_, title, start, path);
}

bool Win32Ui::RunOpenFilesDialog(const OpenDialogSettings& settings, std::vector<std::string>* paths) {
  return RunWin32OpenFilesDialog(window_, settings, paths);
}

bool Win32Ui::RunSaveDialog(const OpenDialogSettings& settings, std::string* path) {
  return RunWin32SaveDialog(window_, settings, path);
}

int Win32Ui::Choose(const std::string& text, const std::vector<std::string>& answers) {
  return RunWin32Choice(window_, kMessageTitle, text, answers);
}

int Win32Ui::ShowReport(const ReportWindowSettings& report) { return RunWin32ReportWindow(window_, report); }

void Win32Ui::OpenFolder(const std::string& folder) {
  // The system's file manager; nothing happens where none opens.
  ShellExecuteA(window_, "open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void Win32Ui::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

}  // namespace kestrin
