/*
 * Shows a report in a modal Win32 window and returns the index of the button chosen.
 * RunWin32ReportWindow keeps a Report on its stack and hands its address to CreateWindowExA;
 * ReportProc gets at it through CreationState. Answer records the index and sets done, the flag
 * given to RunModal. The text goes to a rich text control as RTF streamed through ReadRtf, or to
 * an EDIT control as plain lines. Layout places the controls once they are made and again on
 * WM_SIZE.
 */
#include "app/report_window_win32.h"

#include <richedit.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/modal_win32.h"
#include "app/report_layout.h"
#include "app/report_rtf.h"
#include "app/report_style.h"

namespace kestrin {

namespace {

constexpr char kClass[] = "KestrinReport";
constexpr int kHeadingHeight = 20;
// Control ids of the buttons: kFirstButtonId + the button's index.
constexpr int kFirstButtonId = 1000;
// Below the buttons' ids, so the text control's own WM_COMMAND notifications match no button.
constexpr int kTextId = 999;
// The text's face: 9 points, 12 pixels at the usual 96 dots per inch.
constexpr int kTextHeight = 12;

// Must outlive the window, whose procedure reads and writes it. Handles are null until their
// control is made, and stay null when that fails.
struct Report {
  HWND heading = nullptr;
  HWND text = nullptr;
  std::vector<HWND> buttons;
  int chosen = 0;
  bool done = false;
};

void Answer(Report* report, int index) {
  report->chosen = index;
  report->done = true;
}

// Places the controls in a client area of width x height.
void Layout(const Report& report, int width, int height) {
  // At the smallest client size, 360 x 200, buttons_y is 165 and the text gets 165 - 10 - 34 = 121
  // pixels; three buttons, 346 wide, start at x = 4. Before there are buttons n is 0 and row_w is
  // -8, but the loop that uses it doesn't run.
  const int buttons_y = height - kReportMargin - kReportButtonHeight;
  const int text_y = kReportMargin + kHeadingHeight + 4;
  if (report.heading) MoveWindow(report.heading, kReportMargin, kReportMargin, width - 2 * kReportMargin, kHeadingHeight, TRUE);
  if (report.text) {
    MoveWindow(report.text, kReportMargin, text_y, width - 2 * kReportMargin,
               std::max(0, buttons_y - kReportMargin - text_y), TRUE);
  }
  const int n = static_cast<int>(report.buttons.size());
  const int row_w = n * kReportButtonWidth + (n - 1) * kReportButtonGap;
  for (int i = 0; i < n; ++i) {
    HWND button = report.buttons[static_cast<size_t>(i)];
    if (button) {
      MoveWindow(button, width - kReportMargin - row_w + i * (kReportButtonWidth + kReportButtonGap), buttons_y,
                 kReportButtonWidth, kReportButtonHeight, TRUE);
    }
  }
}

LRESULT CALLBACK ReportProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Report* report = static_cast<Report*>(CreationState(window, message, lparam));
  // A window with a sizing frame gets WM_GETMINMAXINFO before WM_NCCREATE, the first message that
  // carries the creation parameter, so there may be no Report yet.
  if (!report) return DefWindowProcA(window, message, wparam, lparam);
  const int count = static_cast<int>(report->buttons.size());
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      if (id >= kFirstButtonId && id < kFirstButtonId + count) {
        Answer(report, id - kFirstButtonId);
      } else if (id == IDOK) {
        // Enter on a button: that button. Enter elsewhere does nothing: the
        // first button may write files.
        const int focused = GetDlgCtrlID(GetFocus());
        if (focused >= kFirstButtonId && focused < kFirstButtonId + count) Answer(report, focused - kFirstButtonId);
      } else if (id == IDCANCEL) {
        Answer(report, count - 1);
      }
      return 0;
    }
    case WM_SIZE:
      Layout(*report, LOWORD(lparam), HIWORD(lparam));
      return 0;
    case WM_GETMINMAXINFO: {
      // The limits are for the whole window, the constants for its client area, so the frame and
      // caption are added first.
      RECT rect = {0, 0, kReportMinWidth, kReportMinHeight};
      AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
      MINMAXINFO* limits = reinterpret_cast<MINMAXINFO*>(lparam);
      limits->ptMinTrackSize.x = rect.right - rect.left;
      limits->ptMinTrackSize.y = rect.bottom - rect.top;
      return 0;
    }
    case WM_CLOSE:
      // DefWindowProcA would destroy the window here; RunWin32ReportWindow does that itself once
      // RunModal has returned.
      Answer(report, count - 1);
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

// The rich text control's class, once its library is loaded; empty where
// there is none.
const char* RichTextClass() {
  // Loaded at the first call and never freed, since the control's class lives in the library; a
  // failure is remembered too.
  static const bool loaded = LoadLibraryA("riched20.dll") != nullptr;
  return loaded ? RICHEDIT_CLASSA : "";
}

// Borrows the document and keeps the read position between calls of ReadRtf.
struct RtfSource {
  const std::string* rtf;
  size_t at;
};

// The control calls this until it gives no bytes; returning nonzero would stop the stream as an
// error. With room for 4096, a document of 10000 bytes goes out as 4096, 4096, 1808 and then 0.
DWORD CALLBACK ReadRtf(DWORD_PTR cookie, LPBYTE buffer, LONG room, LONG* given) {
  RtfSource* source = reinterpret_cast<RtfSource*>(cookie);
  const size_t left = source->rtf->size() - source->at;
  const size_t n = std::min(left, static_cast<size_t>(room > 0 ? room : 0));
  source->rtf->copy(reinterpret_cast<char*>(buffer), n, source->at);
  source->at += n;
  *given = static_cast<LONG>(n);
  return 0;
}

// The report's lines for a plain text control: CR LF line ends, no escapes.
std::string PlainLines(const std::string& text) {
  std::string lines;
  for (const StyledLine& line : StyledLines(text)) lines += line.text + "\r\n";
  return lines;
}

// Tries rich text first and falls through to EDIT when the library or the control can't be had.
// The 10 x 10 size lasts only until Layout runs.
HWND MakeText(HWND window, HINSTANCE instance, const std::string& text) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                      ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
  const char* rich = RichTextClass();
  HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId));
  if (*rich) {
    HWND view = CreateWindowExA(WS_EX_CLIENTEDGE, rich, "", style, 0, 0, 10, 10, window, id, instance, nullptr);
    if (view) {
      // No limit but memory's on the text's length.
      SendMessageA(view, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
      const std::string rtf = ReportRtf(text);
      RtfSource source{&rtf, 0};
      EDITSTREAM stream = {};
      stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
      stream.pfnCallback = ReadRtf;
      // SendMessageA returns only when the reading is over, so rtf and source may be locals.
      SendMessageA(view, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
      return view;
    }
  }
  HWND view = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", style, 0, 0, 10, 10, window, id, instance, nullptr);
  if (!view) return nullptr;
  HFONT font = CreateFontA(-kTextHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
  if (font) SendMessageA(view, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageA(view, EM_SETLIMITTEXT, 0, 0);
  SetWindowTextA(view, PlainLines(text).c_str());
  return view;
}

}  // namespace

int RunWin32ReportWindow(HWND owner, const ReportWindowSettings& settings) {
  if (settings.buttons.empty()) return -1;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!RegisterWindowClass(kClass, ReportProc, instance)) return -1;
  Report report;
  report.chosen = static_cast<int>(settings.buttons.size()) - 1;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
  RECT rect = {0, 0, kReportWidth, kReportHeight};
  AdjustWindowRectEx(&rect, style, FALSE, 0);
  HWND window = CreateWindowExA(0, kClass, settings.title.c_str(), style, 0, 0, rect.right - rect.left,
                                rect.bottom - rect.top, owner, nullptr, instance, &report);
  if (!window) return -1;

  HFONT font = MessageFont();
  report.heading = CreateWindowExA(0, "STATIC", settings.heading.c_str(),
                                   WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, 0, 10, 10, window,
                                   nullptr, instance, nullptr);
  if (report.heading) SendMessageA(report.heading, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  report.text = MakeText(window, instance, settings.text);
  for (size_t i = 0; i < settings.buttons.size(); ++i) {
    HWND button = CreateWindowExA(0, "BUTTON", settings.buttons[i].c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                  0, 0, 10, 10, window,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstButtonId + static_cast<int>(i))),
                                  instance, nullptr);
    if (button) SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // A failed button goes in as null, so that places in the vector still match the ids; Layout
    // skips it.
    report.buttons.push_back(button);
  }
  RECT client;
  GetClientRect(window, &client);
  // The controls were made after the window got its size, so they are placed here once.
  Layout(report, client.right - client.left, client.bottom - client.top);
  ShowCentred(window);
  // The text has the focus, so that the keys scroll it at once.
  if (report.text) SetFocus(report.text);
  RunModal(owner, window, &report.done);
  // Destroyed while report still exists: the messages of destruction go through ReportProc as
  // well.
  DestroyWindow(window);
  return report.chosen;
}

}  // namespace kestrin
