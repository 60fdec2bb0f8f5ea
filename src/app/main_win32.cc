// kestrin.exe: the window program on Windows. It creates the form and the
// edit road, lets them read their settings and runs the message loop until
// the window is closed or the form asks the application to end. No argument
// or environment variable is read.
#include <windows.h>

#include <exception>
#include <string>
#include <vector>

#include "app/edit_road.h"
#include "app/form.h"
#include "app/ui_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  try {
    kestrin::Win32Ui ui(instance);
    if (!ui.ok()) {
      MessageBoxA(nullptr, "The window could not be created", "Kestrin", MB_OK | MB_ICONSTOP);
      return 0;
    }
    kestrin::TForm1 form(&ui);
    kestrin::EditRoad road(&form, &ui);
    ui.SetClickHandler([&form](kestrin::ButtonId button) { form.Click(button); });
    ui.SetRoadClickHandler([&road](kestrin::RoadButton button) { road.Click(button); });
    ui.SetDropHandler([&road](const std::vector<std::string>& paths) { road.DropFiles(paths); });
    form.FormCreate();
    if (!ui.terminated()) {
      road.Start();
      ui.Show();
      ui.Run();
    }
    form.FormDestroy();
  } catch (const std::exception& e) {
    MessageBoxA(nullptr, e.what(), "Kestrin", MB_OK | MB_ICONSTOP);
  }
  return 0;
}
