// The look of the window, shared by every Ui implementation: its title and
// client size, and every control with its position, size and caption, top to
// bottom. Labels span the whole width and centre their text; the two memos
// are line lists that are never shown.
#ifndef KESTRIN_APP_FORM_LAYOUT_H
#define KESTRIN_APP_FORM_LAYOUT_H

#include "app/ui.h"

namespace kestrin {

inline constexpr char kWindowTitle[] = " Kestrin";
inline constexpr int kClientWidth = 203;
inline constexpr int kClientHeight = 453;
// Pixel height of the sans-serif font of every label and button.
inline constexpr int kFontHeight = 11;

// kStatus: a label whose text the program sets (the status line).
enum class ControlKind { kLabel, kButton, kHiddenMemo, kStatus };

struct ControlLayout {
  const char* name;
  ControlKind kind;
  int x, y, width, height;
  const char* caption;  // empty for the memos
  int tab_order;        // -1 for controls that take no focus
  ButtonId button;      // which button, for kButton only
};

inline constexpr ControlLayout kFormControls[] = {
    {"Label2", ControlKind::kLabel, 0, 4, 203, 17, "GTDTl splitter", -1, ButtonId::kButton1},
    {"Button1", ControlKind::kButton, 17, 24, 171, 25, "Pick Source and extrct", 0, ButtonId::kButton1},
    {"Memo1", ControlKind::kHiddenMemo, 9, 24, 185, 33, "", 1, ButtonId::kButton1},
    {"Label3", ControlKind::kLabel, 0, 60, 203, 17, "WSDB writer", -1, ButtonId::kButton1},
    {"Button2", ControlKind::kButton, 17, 80, 171, 25, "Pick Source and extrct", 2, ButtonId::kButton2},
    {"Memo2", ControlKind::kHiddenMemo, 9, 80, 185, 33, "", 5, ButtonId::kButton1},
    {"Label5", ControlKind::kLabel, 0, 116, 203, 17, "partcode lists", -1, ButtonId::kButton1},
    {"Label6", ControlKind::kLabel, 0, 132, 203, 17, "(uses prev. extracted WSDB)", -1, ButtonId::kButton1},
    {"Label7", ControlKind::kLabel, 0, 148, 203, 17, "(expexts that other splits are with base)", -1,
     ButtonId::kButton1},
    {"Button4", ControlKind::kButton, 17, 168, 171, 25, "Pick Base Split and Construct", 4, ButtonId::kButton4},
    {"Label4", ControlKind::kLabel, 0, 300, 203, 17, "dev texts", -1, ButtonId::kButton1},
    {"Button3", ControlKind::kButton, 17, 320, 171, 25, "Pick Source and extrct", 3, ButtonId::kButton3},
    {"Label1", ControlKind::kLabel, 0, 432, 203, 17, "Kestrin - free tools for game data", -1,
     ButtonId::kButton1},
};

}  // namespace kestrin

#endif  // KESTRIN_APP_FORM_LAYOUT_H
