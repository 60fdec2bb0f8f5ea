/*
 * Shows a modal question and returns the index of the chosen answer. RunWin32Choice keeps a Choice
 * on its stack and hands its address to the window at creation; ChoiceProc gets it back for each
 * message and records the answer there through Answer. Setting done is what ends RunModal, after
 * which the window is destroyed and chosen is read. The window is created at a placeholder size
 * first, because measuring the texts needs a window, and gets its real size and controls before it
 * is shown.
 */
#include "app/choice_box_win32.h"

#include <algorithm>

#include "app/modal_win32.h"

namespace kestrin {

namespace {

constexpr char kClass[] = "KestrinChoice";
constexpr int kMargin = 14;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 8;
constexpr int kMinTextWidth = 120;
constexpr int kMaxTextWidth = 480;
// Control ids of the answers: kFirstAnswerId + the answer's index.
constexpr int kFirstAnswerId = 1000;

// Shared by RunWin32Choice and ChoiceProc. It must outlive the window, which holds because
// DestroyWindow runs before the function returns.
struct Choice {
  int count = 0;
  int chosen = 0;
  bool done = false;
};

void Answer(Choice* choice, int index) {
  choice->chosen = index;
  choice->done = true;
}

LRESULT CALLBACK ChoiceProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Choice* choice = static_cast<Choice*>(CreationState(window, message, lparam));
  // Without a state there is nothing to record an answer in, so the message takes the default
  // path.
  if (!choice) return DefWindowProcA(window, message, wparam, lparam);
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      // With three answers the ids 1000 to 1002 pass, and 1001 gives index 1. Starting at 1000
      // keeps the buttons apart from IDOK and IDCANCEL, which are 1 and 2.
      if (id >= kFirstAnswerId && id < kFirstAnswerId + choice->count) {
        Answer(choice, id - kFirstAnswerId);
      } else if (id == IDOK) {
        // Enter on a button that isn't the default one: that button.
        const int focused = GetDlgCtrlID(GetFocus());
        // The focus may be on no answer button, or nowhere; the first answer is taken then.
        const bool ours = focused >= kFirstAnswerId && focused < kFirstAnswerId + choice->count;
        Answer(choice, ours ? focused - kFirstAnswerId : 0);
      } else if (id == IDCANCEL) {
        Answer(choice, choice->count - 1);
      }
      return 0;
    }
    case WM_CLOSE:
      // The default handling of WM_CLOSE would destroy the window here. Recording the last answer
      // instead leaves that to RunWin32Choice once its loop has ended.
      Answer(choice, choice->count - 1);
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

// The size of a text in the font, wrapped at `width` pixels when width > 0.
SIZE Measure(HWND window, HFONT font, const std::string& text, int width) {
  RECT rect = {0, 0, width > 0 ? width : 0, 0};
  HDC dc = GetDC(window);
  if (!dc) return SIZE{width, 0};
  HGDIOBJ old = SelectObject(dc, font);
  // With DT_CALCRECT nothing is drawn: the rectangle is changed to the size the text needs.
  // DT_NOPREFIX counts an ampersand as a character, as the label's SS_NOPREFIX draws it.
  const UINT flags = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (width > 0 ? DT_WORDBREAK : 0);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, flags);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

int RunWin32Choice(HWND owner, const std::string& title, const std::string& text,
                   const std::vector<std::string>& answers) {
  if (answers.empty()) return -1;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!RegisterWindowClass(kClass, ChoiceProc, instance)) return -1;
  Choice choice;
  choice.count = static_cast<int>(answers.size());
  // The last answer stands from the start, so a loop that ends without one gives the same result
  // as Escape.
  choice.chosen = choice.count - 1;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD ex_style = WS_EX_DLGMODALFRAME;
  HWND window = CreateWindowExA(ex_style, kClass, title.c_str(), style, 0, 0, 100, 100, owner, nullptr, instance,
                                &choice);
  if (!window) return -1;

  HFONT font = MessageFont();
  // The text as wide as it needs, within limits; longer lines wrap.
  SIZE text_size = Measure(window, font, text, 0);
  if (text_size.cx > kMaxTextWidth) text_size = Measure(window, font, text, kMaxTextWidth);
  const int text_w = std::max(static_cast<int>(text_size.cx), kMinTextWidth) + 4;
  const int text_h = static_cast<int>(text_size.cy);
  std::vector<int> widths;
  int buttons_w = 0;
  for (const std::string& answer : answers) {
    widths.push_back(std::max(kButtonWidth, static_cast<int>(Measure(window, font, answer, 0).cx) + 24));
    buttons_w += widths.back() + (buttons_w > 0 ? kButtonGap : 0);
  }
  // Two buttons of 75 make buttons_w 158; over a text_w of 124 the client is max(152, 186) = 186
  // wide, and the first button starts at x = 14.
  const int client_w = std::max(kMargin + text_w + kMargin, kMargin + buttons_w + kMargin);
  const int client_h = kMargin + text_h + kMargin + kButtonHeight + kMargin;
  RECT rect = {0, 0, client_w, client_h};
  AdjustWindowRectEx(&rect, style, FALSE, ex_style);
  SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);

  HWND label = CreateWindowExA(0, "STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, kMargin,
                               kMargin, text_w, text_h, window, nullptr, instance, nullptr);
  // The label must draw with the font its text was measured in, or the text may not fit.
  if (label) SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  HWND first = nullptr;
  int x = (client_w - buttons_w) / 2;
  for (size_t i = 0; i < answers.size(); ++i) {
    const DWORD button_style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND button = CreateWindowExA(0, "BUTTON", answers[i].c_str(), button_style, x, client_h - kMargin - kButtonHeight,
                                  widths[i], kButtonHeight, window,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstAnswerId + static_cast<int>(i))),
                                  instance, nullptr);
    if (button) SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (i == 0) first = button;
    x += widths[i] + kButtonGap;
  }
  ShowCentred(window);
  if (first) SetFocus(first);
  RunModal(owner, window, &choice.done);
  DestroyWindow(window);
  return choice.chosen;
}

}  // namespace kestrin
