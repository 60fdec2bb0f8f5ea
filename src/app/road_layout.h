// The edit road's controls: a second group of buttons in the band between
// the construct button and the dev texts, and the working folder with the
// status line in the band below the dev texts. The four original buttons
// and their labels (app/form_layout.h) keep their places; nothing here
// overlaps them.
#ifndef KESTRIN_APP_ROAD_LAYOUT_H
#define KESTRIN_APP_ROAD_LAYOUT_H

#include "app/form_layout.h"
#include "app/ui.h"

namespace kestrin {

struct RoadControlLayout {
  const char* name;
  ControlKind kind;  // kLabel, kButton or kStatus
  int x, y, width, height;
  const char* caption;  // the status line's is its text at start-up
  const char* tooltip;  // empty for labels
  int tab_order;        // after the four buttons'; -1 for labels
  RoadButton button;    // which button, for kButton only
};

inline constexpr RoadControlLayout kRoadControls[] = {
    {"Label8", ControlKind::kLabel, 0, 206, 203, 17, "tables: edit, pack, compare", "", -1, RoadButton::kExport},
    {"ExportButton", ControlKind::kButton, 17, 226, 84, 25, "Export",
     "Write the category splits as a workbook and CSV tables into the working folder", 6, RoadButton::kExport},
    {"ImportButton", ControlKind::kButton, 104, 226, 84, 25, "Import",
     "Put edited tables back into their splits: every change is shown before anything is written", 7,
     RoadButton::kImport},
    {"PackButton", ControlKind::kButton, 17, 256, 84, 25, "Pack",
     "Pack edited splits, or an edited string list, into a file shaped like the original", 8, RoadButton::kPack},
    {"CompareButton", ControlKind::kButton, 104, 256, 84, 25, "Compare",
     "Compare two containers, folders of splits or string databases, field by field", 9, RoadButton::kCompare},
    {"Label9", ControlKind::kLabel, 0, 352, 203, 17, "working folder", "", -1, RoadButton::kFolder},
    {"StatusLine", ControlKind::kStatus, 0, 368, 203, 17, "(none picked yet)", "", -1, RoadButton::kFolder},
    {"FolderButton", ControlKind::kButton, 17, 388, 171, 25, "Pick Working Folder",
     "The folder that takes the exported tables (remembered between starts)", 10, RoadButton::kFolder},
};

}  // namespace kestrin

#endif  // KESTRIN_APP_ROAD_LAYOUT_H
