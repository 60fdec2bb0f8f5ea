// kestrin: the window program on X11. It creates the form and the edit
// road, lets them read their settings and runs the message loop until the
// window is closed or the form asks the application to end. No argument or
// environment variable is read.
#include <FL/Fl.H>

#include <exception>

#include "app/edit_road.h"
#include "app/form.h"
#include "app/message_box_fltk.h"
#include "app/ui_fltk.h"

int main() {
  try {
    kestrin::FltkUi ui;
    kestrin::TForm1 form(&ui);
    kestrin::EditRoad road(&form, &ui);
    ui.SetClickHandler([&form](kestrin::ButtonId button) { form.Click(button); });
    ui.SetRoadClickHandler([&road](kestrin::RoadButton button) { road.Click(button); });
    ui.SetDropHandler([&road](const std::vector<std::string>& paths) { road.DropFiles(paths); });
    form.FormCreate();
    if (!ui.terminated()) {
      road.Start();
      ui.Show();
      Fl::run();
    }
    form.FormDestroy();
  } catch (const std::exception& e) {
    kestrin::RunFltkMessageBox("Kestrin", e.what(), kestrin::MessageKind::kError);
  }
  return 0;
}
