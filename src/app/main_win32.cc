// kestrin.exe: the window program on Windows. It creates the form, lets it
// read its settings and runs the message loop until the window is closed or
// the form asks the application to end. No argument or environment variable
// is read.
#include <windows.h>

#include <exception>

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
    ui.SetClickHandler([&form](kestrin::ButtonId button) {
      switch (button) {
        case kestrin::ButtonId::kButton1:
          form.Button1Click();
          break;
        case kestrin::ButtonId::kButton2:
          form.Button2Click();
          break;
        case kestrin::ButtonId::kButton3:
          form.Button3Click();
          break;
        case kestrin::ButtonId::kButton4:
          form.Button4Click();
          break;
      }
    });
    form.FormCreate();
    if (!ui.terminated()) {
      ui.Show();
      ui.Run();
    }
    form.FormDestroy();
  } catch (const std::exception& e) {
    MessageBoxA(nullptr, e.what(), "Kestrin", MB_OK | MB_ICONSTOP);
  }
  return 0;
}
