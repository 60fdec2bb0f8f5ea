// drag_source PATH...: a small window that drags the files named on its
// command line, as a file manager does: pressing the mouse in it starts a
// drag of their file URIs (text/uri-list lines), dropped where the mouse is
// let go; it stays to hand over the data until it is ended. It writes "ready" on its standard output once its
// window is up. The window test of the drop uses it with xdotool.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>

#include <cstdio>
#include <string>

namespace {

std::string g_uris;

class Source : public Fl_Box {
 public:
  Source(int x, int y, int w, int h) : Fl_Box(x, y, w, h, "drag me") {}
  int handle(int event) override {
    if (event == FL_PUSH) {
      Fl::copy(g_uris.c_str(), static_cast<int>(g_uris.size()), 0);
      Fl::dnd();
      return 1;
    }
    return Fl_Box::handle(event);
  }
};

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) g_uris += std::string("file://") + argv[i] + "\r\n";
  Fl_Window window(120, 60, "drag source");
  Source source(0, 0, 120, 60);
  window.end();
  window.position(0, 0);
  window.show();
  while (!window.visible()) Fl::wait();
  Fl::check();
  std::puts("ready");
  std::fflush(stdout);
  return Fl::run();
}
