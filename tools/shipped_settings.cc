// shipped_settings: writes the settings file shipped with the program, whose
// row lengths come from the category tables.
//
//   shipped_settings OUTPUT          write it
//   shipped_settings --check FILE    exit 1 when FILE differs from it
//
// The file is kept with "\n" line ends; the Windows package turns them into
// CR LF.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "settings/shipped_settings.h"

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (!check && argc != 2) {
    std::fprintf(stderr, "usage: shipped_settings OUTPUT | shipped_settings --check FILE\n");
    return 2;
  }
  const std::string text = kestrin::ShippedSettingsText();
  const char* path = argv[argc - 1];
  if (check) {
    std::ifstream in(path, std::ios::binary);
    std::string current((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A checkout with Windows line ends is the same file.
    std::string lf;
    for (size_t i = 0; i < current.size(); ++i) {
      if (!(current[i] == '\r' && i + 1 < current.size() && current[i + 1] == '\n')) lf += current[i];
    }
    if (lf == text) return 0;
    std::fprintf(stderr, "%s differs from the category tables: write it anew with the target settings_file\n", path);
    return 1;
  }
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s - File Write Error\n", path);
    return 1;
  }
  return 0;
}
