// EditRoad: the window's actions beyond the four, the whole edit road
// without a console: export the category splits as a workbook and CSV
// tables, import edited tables after a preview of every change, pack
// edited splits or an edited string list like the original, compare two
// versions, and run the action that fits a file dropped on the window.
//
// Each action calls the same core functions as the command line. It picks
// what it needs in dialogs (a cancel changes nothing), then works in the
// busy look: every button disabled, its own reading "Doing", the status line
// telling how far it is. A failure is shown whole and the window returns to
// idle; the four original buttons keep the state they had (a failure of
// theirs leaves them disabled for good).
//
// The road works in a working folder the user picks (remembered between
// starts, see app/window_memory.h). Files that its import changed are
// remembered too: an action of the window that would replace one of them,
// or tables of an earlier export, asks first.
#ifndef KESTRIN_APP_EDIT_ROAD_H
#define KESTRIN_APP_EDIT_ROAD_H

#include <array>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/ui.h"
#include "app/window_memory.h"
#include "platform/progress.h"

namespace kestrin {

class EditRoad {
 public:
  // form and ui must outlive the road. Hooks itself into the form's four
  // actions (ConfirmWrite, Done).
  EditRoad(TForm1* form, Ui* ui);
  EditRoad(const EditRoad&) = delete;
  EditRoad& operator=(const EditRoad&) = delete;

  // After the form's FormCreate: reads what the window remembers (beside the
  // program) and shows the working folder.
  void Start();

  void ExportClick();
  void ImportClick();
  void PackClick();
  void CompareClick();
  void FolderClick();
  void Click(RoadButton button);

  // Files dropped on the window: one container, string database or dev
  // text container runs its button's action; tables (a workbook, CSV or
  // JSON files) go to the import's preview.
  void DropFiles(const std::vector<std::string>& paths);

  const WindowMemory& memory() const { return memory_; }

 private:
  struct Busy {
    RoadButton button;
    std::string caption;
    std::array<bool, kButtonCount> originals{};
  };
  Busy EnterBusy(RoadButton button);
  void LeaveBusy(const Busy& busy);
  ProgressCallback ShowProgress(const std::string& what);
  void ShowFolderStatus();
  void Remember();

  bool PickFile(const std::string& title, const std::string& file_name, const std::string& filter,
                std::string* path);
  // The folder of a split the user picks (or the folder itself when a
  // folder's path is typed), with its trailing separator.
  bool PickSplitsFolder(const std::string& title, std::string* folder);
  // The working folder, asked for when none is picked yet.
  bool EnsureWorkingFolder();
  // The string list for tables: the one the string database button loaded,
  // else one the user picks. path is empty when it comes from the button's
  // list only in memory (never: the button writes it).
  bool PickStringList(std::string* path);
  // A version to compare: a container, string database or list, or a split
  // NN.d standing for its folder.
  bool PickVersion(const std::string& title, std::string* path);
  // Asks whether files may be replaced; true when there are none.
  bool MayReplace(const std::string& what, const std::vector<std::string>& paths);

  void ImportTables(const std::vector<std::string>& tables);
  // Runs the comparison of old and new into text (with the report's colour
  // escapes when colours) or JSON.
  Status Compare(const std::string& old_path, const std::string& new_path, bool json, bool colours,
                 std::string* text, bool* differences);
  void SaveComparison(const std::string& old_path, const std::string& new_path, bool json);

  bool ConfirmOriginal(ButtonId button, const std::string& source);
  void OriginalDone(ButtonId button, const std::string& source);

  TForm1* form_;
  Ui* ui_;
  WindowMemory memory_;
};

}  // namespace kestrin

#endif  // KESTRIN_APP_EDIT_ROAD_H
