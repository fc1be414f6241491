// Stands in for a Unix tool found before Windows' own on PATH, as Git's
// usr\bin is on hosted runners: GNU find given find.exe's arguments prints
// nothing on standard output and fails. Built as find.exe and xcopy.exe, so a
// script that reaches either by its bare name fails.

#include <cstdio>

int main(int argc, char** argv) {
  std::fputs("decoy (not Windows' own tool) was given:", stderr);
  for (int i = 1; i < argc; ++i) std::fprintf(stderr, " [%s]", argv[i]);
  std::fputs("\n", stderr);
  return 1;
}
