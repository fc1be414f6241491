/*
 * Works out, from the command-line argument, the directory the module is loaded from, and for a
 * drive-letter argument a base directory to move to. A drive-letter argument is used as it stands
 * and climbed five backslashes up; any other is joined under the start directory and gets no base
 * directory.
 */
#include "driver/module_directory.h"

#include "text/split.h"

// The third byte is not checked, so "C:mod" counts as a drive-letter path.
bool IsDriveLetterPath(ByteView argument) {
  if (argument.size() <= 2) return false;
  const char first = argument[0];
  const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
  return letter && argument[1] == ':';
}

std::optional<ByteString> FindBaseDirectory(ByteView argument, const LeadBytes& lead) {
  // Each cut drops the last backslash and all after it: "C:\a\b\c\d\" gives "C:\a\b\c\d",
  // "C:\a\b\c", "C:\a\b", "C:\a", then "C:".
  constexpr int kCuts = 5;
  // An argument too long for the path buffer gets no base directory.
  if (argument.size() >= kPathBufferSize) return std::nullopt;
  ByteView rest = argument;
  for (int cuts = 0; cuts < kCuts; ++cuts) {
    const std::size_t backslash = LastBackslash(rest, lead);
    if (backslash == ByteView::npos) return std::nullopt;
    rest = rest.substr(0, backslash);
  }
  return ByteString(rest);
}

ModuleDirectoryPlan PlanModuleDirectory(ByteView argument, ByteView startDirectory,
                                        const LeadBytes& lead) {
  if (IsDriveLetterPath(argument)) {
    return {ByteString(argument), FindBaseDirectory(argument, lead)};
  }
  ByteString moduleDirectory;
  moduleDirectory.reserve(startDirectory.size() + argument.size() + 2);
  // Start directory "C:\w" and argument "ghost\m" give "C:\w\ghost\m\".
  moduleDirectory.append(startDirectory).append(1, '\\').append(argument).append(1, '\\');
  return {std::move(moduleDirectory), std::nullopt};
}
